#include "board/touchSceen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "board/BoardRules.h"
#include "board/Fruit.h"
#include "board/GlobalValues.h"
#include "board/Scores.h"
#include "board/fruitSpawn.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"
#include "platform/runtime/ColliderPointer.h"
#include "platform/store/Preferences.h"
#include "platform/ui/UI.h"

namespace glimmer {

namespace {

GridPos gridOf(const engine::GameObject& piece) {
    const Fruit* f = piece.get<Fruit>();
    return f ? f->positionMap : GridPos{};
}

engine::GameObject* colliderObjectAt(engine::Vec2 pos) {
    engine::Collider2D* hit = engine::ColliderPointer::colliderAt(pos);
    return hit ? &hit->gameObject() : nullptr;
}

// Whether a screen point lies where the board shows its pieces: a piece still falling in above the
// frame is not drawn, so it is not there to link either.
bool insideBoard(const fruitSpawn* board, engine::Vec2 pos) {
    engine::Camera* camera = engine::Camera::main();
    if (!board || !board->boardClip || !camera) return true;
    const engine::Vec3 world = camera->screenToWorld(pos);
    const engine::Rect& clip = *board->boardClip;
    return world.x >= clip.x && world.x <= clip.x + clip.w && world.y >= clip.y && world.y <= clip.y + clip.h;
}

}  // namespace

void touchSceen::Awake() {
    audio_ = gameObject().get<engine::AudioSource>();
}

void touchSceen::Start() {
    const bool on = TraverseScreenScript::isMusic;
    if (auto* b = soundButton[0].get()) b->setActive(on);
    if (auto* b = soundButton[1].get()) b->setActive(!on);
    if (auto* player = TraverseScreenScript::traverScreen.get()) player->playMusic(1);
}

engine::GameObject* touchSceen::pieceAt(engine::Vec2 pos) const {
    if (!insideBoard(board.get(), pos)) return nullptr;
    engine::GameObject* object = colliderObjectAt(pos);
    if (!object || object->name().find("fruit") == std::string::npos) return nullptr;
    // A cleared piece stays for half a second, hidden, holding up the pieces above it; it is no longer
    // the player's to link.
    const Fruit* piece = object->get<Fruit>();
    if (!piece || piece->isDestroy) return nullptr;
    return object;
}

void touchSceen::Update() {
    soundedThisFrame_ = false;
    // Presses over the HUD's buttons belong to them, not to the board.
    const bool overUI = engine::UI::pointerOverUI();
    const auto& samples = engine::Input::pointerSamples();
    bool followed = false;  // the rules ran for a held finger this frame
    bool released = false;  // the finger lifted after its last press of this frame
    if (samples.empty() && isHold) {
        // The finger rests: the rules still run where it is (the select sound follows a new piece).
        checkTouch(engine::Input::pointerPosition());
        followed = true;
    }
    // The frame's events in order: a swipe keeps every place it passed, and a lift and a new press
    // within one frame make two drags, not one.
    for (const engine::PointerSample& sample : samples) {
        switch (sample.phase) {
            case engine::PointerSample::Phase::Down:
                if (!GlobalValues::cdstart || overUI) break;
                // A chain still waiting for its hand-over is judged on its own, not merged into this one.
                if (!GlobalValues::FruitSelect.empty()) handOver();
                ms = false;
                ObjStart.reset();
                typeF = -1;
                isHold = true;
                start = false;
                released = false;
                checkPause(sample.position);
                lastPoint_ = sample.position;
                checkTouch(sample.position);
                followed = true;
                break;
            case engine::PointerSample::Phase::Move:
                if (isHold) {
                    followPath(sample.position);
                    followed = true;
                }
                break;
            case engine::PointerSample::Phase::Up:
                if (isHold) followPath(sample.position);  // the path up to the lift still counts
                if (GlobalValues::cdstart) {
                    isHold = false;
                    released = true;
                }
                break;
        }
    }
    // Released: handed over now. Broken off on the way: handed over next frame.
    if (!isHold && (released || !followed)) handOver();
    // The back key pauses a level in play. While the pause screen shows, it resumes (the pause screen's
    // own step); under a tutorial, an offer or an end screen it does nothing.
    if (engine::Input::backPressed() && !GlobalValues::isPause && !GlobalValues::isGameoverUI &&
        !GlobalValues::isWinUI)
        pauseButton();
}

float touchSceen::pathStepPixels() const {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || pathStep <= 0) return 0;
    const engine::Vec2 a = camera->worldToScreen({0, 0, 0});
    const engine::Vec2 b = camera->worldToScreen({pathStep, 0, 0});
    return (b - a).length();
}

void touchSceen::followPath(engine::Vec2 to) {
    const float step = pathStepPixels();
    const engine::Vec2 from = lastPoint_;
    const engine::Vec2 delta = to - from;
    const int parts = step > 0 ? std::max(1, static_cast<int>(std::ceil(delta.length() / step))) : 1;
    for (int k = 1; k <= parts && isHold; ++k)
        checkTouch(from + delta * (static_cast<float>(k) / static_cast<float>(parts)));
    lastPoint_ = to;
}

bool touchSceen::mayPause(const LevelControllerLink& level) {
    return !level.ended() && !GlobalValues::isWinUI && !GlobalValues::isGameoverUI;
}

void touchSceen::handOver() {
    if (GlobalValues::FruitSelect.empty() && GlobalValues::Lines.empty()) {
        currItem = 0;
        return;
    }
    GlobalValues::DestroyLines();
    GlobalValues::Lines.clear();
    Scores::ScoreBonusSpawn(bonusScoreEffect, static_cast<int>(GlobalValues::FruitSelect.size()), soundeff,
                            clearItemSoundFiles);
    static const SceneTemplate none;
    GlobalValues::DestroyFruit(soundeff.size() > 2 ? soundeff[2] : none);
    GlobalValues::FruitSelect.clear();
    currItem = 0;
}

void touchSceen::checkTouch(engine::Vec2 pos) {
    engine::GameObject* p = pieceAt(pos);
    if (!p) return;
    Fruit* piece = p->get<Fruit>();
    ObjectList& chain = GlobalValues::FruitSelect;
    if (!start) {
        typeF = piece->type;
        chain.push_back(*p);
        piece->isSelected = true;
        start = true;
        ObjStart = *p;
        currItem = 0;
    }
    if (!ms && !soundedThisFrame_ && TraverseScreenScript::isMusic && !selectItemSoundFiles.empty()) {
        if (auto* source = audio_.get())
            source->PlayOneShot(
                selectItemSoundFiles[static_cast<std::size_t>(currItem) % selectItemSoundFiles.size()]);
        ms = true;
        soundedThisFrame_ = true;
    }
    engine::GameObject* anchor = ObjStart.get();
    if (p == anchor) return;
    if (piece->type == typeF && distanceCheck(anchor, *p)) {
        ms = false;
        if (GlobalValues::CheckFruitSelect(*p)) {
            engine::GameObject* last = chain.empty() ? nullptr : chain.back().get();
            if (last && anchor != last) anchor = last;
            if (!chain.empty() && chain.front().get() == p) isHold = false;
            if (anchor && distanceCheck(anchor, *p)) {
                LineSpawn(*anchor, *p);
                piece->isSelected = true;
                chain.push_back(*p);
                currItem = nextSelectSound(currItem, static_cast<int>(selectItemSoundFiles.size()));
            } else {
                isHold = false;
            }
        } else if (chain.size() >= 2 && chain[chain.size() - 2].get() == p) {
            if (!GlobalValues::Lines.empty()) {
                if (engine::GameObject* line = GlobalValues::Lines.back().get()) engine::Destroy(*line);
                GlobalValues::Lines.pop_back();
            }
            if (Fruit* dropped = fruitOf(chain.back())) dropped->isSelected = false;
            chain.pop_back();
            currItem = previousSelectSound(currItem);
        }
        ObjStart = *p;
    } else if (!distanceCheck(anchor, *p)) {
        isHold = false;
    }
}

void touchSceen::checkPause(engine::Vec2 pos) {
    engine::GameObject* object = colliderObjectAt(pos);
    if (object && object->name() == "pause") pauseButton();
}

bool touchSceen::distanceCheck(const engine::GameObject* obj, const engine::GameObject& selected) {
    if (!obj) return false;
    return isNeighbour(gridOf(*obj), gridOf(selected));
}

float touchSceen::rotationz(const engine::GameObject& obj, const engine::GameObject& selected) {
    return lineAngle(gridOf(obj), gridOf(selected));
}

void touchSceen::LineSpawn(engine::GameObject& obj1, engine::GameObject& obj2) {
    const engine::Vec3 a = obj1.transform().position();
    const engine::Vec3 b = obj2.transform().position();
    engine::GameObject* line = lines.instantiate({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, 0.005f});
    if (!line) return;
    const float angle = rotationz(obj1, obj2);
    line->transform().setLocalEulerAngles({0, 0, angle});
    // The template spans a straight step; a diagonal one is longer by the square root of two. Its
    // drawn segment (the first child, when it has one) is stretched along its own length.
    if (angle == 45 || angle == -45) {
        engine::GameObject& segment = line->children().empty() ? *line : *line->children().front();
        engine::Vec3 scale = segment.transform().localScale();
        segment.transform().setLocalScale({scale.x * std::numbers::sqrt2_v<float>, scale.y, scale.z});
    }
    GlobalValues::Lines.push_back(*line);
}

void touchSceen::pauseButton() {
    // Once the target is reached the win screen is one second away; a pause screen opened now would
    // end up over it and hide it. Under a tutorial or an offer the level is paused already, and the
    // pause screen's resume would let the clock run under them.
    if (mayPause(level) && !GlobalValues::isPause) StartCoroutine(PlayAudioClipAndPause());
}

void touchSceen::SoundOnButton() {
    if (auto* b = soundButton[1].get()) b->setActive(true);
    if (auto* b = soundButton[0].get()) b->setActive(false);
    TraverseScreenScript::switchSound(false);
}

void touchSceen::SoundOffButton() {
    if (auto* b = soundButton[0].get()) b->setActive(true);
    if (auto* b = soundButton[1].get()) b->setActive(false);
    TraverseScreenScript::switchSound(true);
}

void touchSceen::playButtonAudio() {
    playClick(buttonClickAudio.get());
}

engine::Routine touchSceen::PlayAudioClipAndPause() {
    ads.beforePause();
    return PlayClickThen(buttonClickAudio, [panel = PauseUI, level = level] {
        if (!mayPause(level)) return;  // the level's end came during the click
        if (auto* p = panel.get()) p->setActive(true);
        GlobalValues::isPause = true;
    });
}

engine::Routine touchSceen::PlayAudioClipAndResume() {
    return PlayClickThen(buttonClickAudio, [panel = PauseUI] {
        if (auto* p = panel.get()) p->setActive(false);
        GlobalValues::isPause = false;
    });
}

}  // namespace glimmer
