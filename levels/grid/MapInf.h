#pragma once
// One button of the level grid (and of the paged level map): a tap on an open level starts it after the
// click; a locked one does nothing.
#include "levels/map/NumberedButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/ui/Text.h"

namespace glimmer {

class MapInf : public engine::Component, public NumberedButton {
public:
    int Level = 0;
    bool Locked = true;
    engine::Ref<engine::AudioSource> buttonClickAudio;
    engine::Ref<engine::Text> levelText;        // shown on an open button
    engine::Ref<engine::Text> levelTextLocked;  // shown on a locked one

    void selectLevel();
    engine::Routine PlayAudioClipAndLoadLevel(std::string levelName);
    bool numberLocked() const override { return Locked; }

private:
    bool leaving_ = false;  // a second tap while the click plays starts nothing more
};

}  // namespace glimmer
