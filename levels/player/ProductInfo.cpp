// ProductInfo's texts and settings are class-wide constants defined in its header; the identity is
// defined here, where the build passes the asset folder.
#include "levels/player/ProductInfo.h"

namespace glimmer {

engine::AppIdentity ProductInfo::identity() {
    return {.name = "Glimmerdrop",
            .settingPrefix = "GLIMMERDROP_",
            .dataFolderName = "glimmerdrop",
            .assetFolder = GLIMMER_ASSET_DIR};
}

}  // namespace glimmer
