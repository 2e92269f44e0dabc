#pragma once
// A persistent controller whose operations are bound to the buttons of "HomeScene" and the menu's entry
// to the paged map: scene changes, a level start and two preference toggles. The first one made
// survives every scene load; copies in later scenes remove themselves.
#include <array>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace glimmer {

class ButtonActionController : public engine::Component {
public:
    static inline engine::Ref<ButtonActionController> Click;

    std::array<engine::Sprite, 4> ButtonSprite;  // [2] and [3] the sound toggle's looks

    void Awake() override;

    void ClassicScene(int level);
    void ArcadeScene(int level);
    void SelectMap(int mode);
    void HomeScene();
    /// Flips the "MUSIC" preference (0 unless set) between 1 and 0.
    void BMusic(engine::Ref<engine::GameObject> button);
    /// Flips the "SOUND" preference and shows the matching look on `image`.
    void BSound(engine::Ref<engine::Image> image);
};

}  // namespace glimmer
