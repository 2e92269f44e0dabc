// ProductInfo's texts and settings are class-wide constants defined in its header; the identity is
// defined here, where the build passes the program's desktop id.
#include "levels/player/ProductInfo.h"

#include "platform/services/AssetFolder.h"

namespace glimmer {

engine::AppIdentity ProductInfo::identity() {
    engine::AppIdentity identity{.name = "Glimmerdrop",
                                 .settingPrefix = "GLIMMERDROP_",
                                 .dataFolderName = "glimmerdrop",
                                 .windowIcon = "ui/app-icon.svg",
                                 .windowClass = GLIMMER_APP_ID};
    // Found beside the program wherever it was installed; whether it is complete is checked at start.
    identity.assetFolder = engine::searchAssetFolder(identity).folder;
    return identity;
}

}  // namespace glimmer
