#pragma once
// The paged level map of "MapScene": six pages of world-space level buttons with next, previous and back
// buttons and a page indicator. It reads presses itself: an action happens only when a press ends on
// the object where it began. Pressable objects are told apart by name: level buttons contain "xing"
// (and carry a MapInf), the page buttons are "ButtonNext" and "ButtonReview", the back button "back".
#include <array>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer {

class selectMapMove : public engine::Component {
public:
    static constexpr int kPages = 6;

    std::array<engine::Ref<engine::GameObject>, kPages> Group;
    int group = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> stick;     // one mark a page
    std::array<engine::Sprite, 2> stickrsprite;                 // [0] a page not shown, [1] the page shown
    std::array<engine::Ref<engine::GameObject>, 2> BackButton;  // [1] the back button's pressed look
    engine::Ref<engine::AudioSource> buttonClickAudio;
    bool isHold = false;
    bool select = false;
    std::string nameobj;

    void Start() override;
    void Update() override;

    /// The object whose collider holds the world point under the screen position, or null.
    engine::GameObject* checkTouch(engine::Vec2 screenPosition) const;
    void addaction(engine::GameObject& object);
    void holdeffect(const std::string& name);
    void unSelect();
    void setStick(int page);
    void EnableGroup(int page);
    void PlayAudioClip();
    void PlayAudioClipAndLoadLevel(std::string sceneName);

private:
    bool leaving_ = false;  // a scene load is on its way; further presses start nothing
};

}  // namespace glimmer
