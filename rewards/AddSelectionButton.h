#pragma once
// A cross-promotion tile of the theme list: a picture of another game that opens its store page.
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace glimmer {

class AddSelectionButton : public engine::Component {
public:
    int adId = 0;
    std::string adUrl;
    engine::Ref<engine::Image> themeImage;
    engine::Ref<engine::AudioSource> buttonClickAudioSource;

    /// The click, then the tile's store page (refused addresses are logged by the opener).
    void openStoreUrl();
};

}  // namespace glimmer
