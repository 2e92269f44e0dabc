/*
 * Polls the pointer each frame and turns a press and release on the same object into a page change
 * or a scene load. Update remembers the name under the pointer when a hold begins and compares it
 * on release; addaction then picks the action from that name. The current page lives in group, and
 * setStick and EnableGroup must both be called after it changes, so that marks and pages agree.
 */
#include "levels/grid/selectMapMove.h"

#include "board/GlobalValues.h"
#include "levels/grid/Data.h"
#include "levels/grid/MapInf.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "platform/core/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/runtime/ColliderPointer.h"

namespace glimmer {

void selectMapMove::Start() {
    EnableGroup(group);
    setStick(group);
    buttonClickAudio = gameObject().get<engine::AudioSource>();
}

engine::GameObject* selectMapMove::checkTouch(engine::Vec2 screenPosition) const {
    engine::Collider2D* hit = engine::ColliderPointer::colliderAt(screenPosition);
    return hit ? &hit->gameObject() : nullptr;
}

// On the first frame of a hold, select is false, so nameobj is taken once; later frames keep it
// even if the pointer moves. Release compares names, not objects, so pressable objects need
// distinct names.
void selectMapMove::Update() {
    if (engine::Input::pointerDown()) isHold = true;
    if (engine::Input::pointerUp()) {
        isHold = false;
        select = false;
        if (engine::GameObject* under = checkTouch(engine::Input::pointerPosition());
            under && under->name() == nameobj)
            addaction(*under);
    }
    if (!isHold) {
        unSelect();
    } else {
        engine::GameObject* under = checkTouch(engine::Input::pointerPosition());
        if (!select) {
            nameobj = under ? under->name() : std::string();
            select = true;
        }
        if (under) holdeffect(under->name());
    }
    if (engine::Input::backPressed()) PlayAudioClipAndLoadLevel("welcome");
}

void selectMapMove::addaction(engine::GameObject& object) {
    const std::string& name = object.name();
    if (name.find("xing") != std::string::npos) {
        const MapInf* info = object.get<MapInf>();
        if (!info || info->Locked) return;
        PlayAudioClipAndLoadLevel("play");
        GlobalValues::level = info->Level;
        GlobalValues::Maps = Data::maps;
    } else if (name == "ButtonNext") {
        PlayAudioClip();
        // Paging wraps around: with six pages, next from 5 goes to 0, and previous from 0 goes to
        // 5.
        group = group == kPages - 1 ? 0 : group + 1;
        setStick(group);
        EnableGroup(group);
    } else if (name == "ButtonReview") {
        PlayAudioClip();
        group = group == 0 ? kPages - 1 : group - 1;
        setStick(group);
        EnableGroup(group);
    } else if (name == "back") {
        PlayAudioClipAndLoadLevel("welcome");
    }
}

// Only the back button has a pressed look. It stays on until unSelect runs in a frame without a
// hold.
void selectMapMove::holdeffect(const std::string& name) {
    if (name == "back")
        if (engine::GameObject* pressed = BackButton[1].get()) pressed->setActive(true);
}

void selectMapMove::unSelect() {
    if (engine::GameObject* pressed = BackButton[1].get(); pressed && pressed->activeSelf())
        pressed->setActive(false);
}

void selectMapMove::setStick(int page) {
    for (std::size_t k = 0; k < stick.size(); ++k)
        if (engine::SpriteRenderer* mark = stick[k].get())
            mark->sprite = stickrsprite[static_cast<int>(k) == page ? 1 : 0];
}

// All pages are hidden before one is shown, so an index outside 0 to 5 leaves none visible.
void selectMapMove::EnableGroup(int page) {
    for (auto& g : Group)
        if (engine::GameObject* p = g.get()) p->setActive(false);
    if (page >= 0 && page < kPages)
        if (engine::GameObject* p = Group[static_cast<std::size_t>(page)].get()) p->setActive(true);
}

void selectMapMove::PlayAudioClip() {
    playClick(buttonClickAudio.get());
}

void selectMapMove::PlayAudioClipAndLoadLevel(std::string sceneName) {
    if (leaving_) return;
    // Set before the coroutine starts, so another press or back key during the click cannot queue
    // a second load.
    leaving_ = true;
    StartCoroutine(glimmer::PlayAudioClipAndLoadLevel(buttonClickAudio, std::move(sceneName)));
}

}  // namespace glimmer
