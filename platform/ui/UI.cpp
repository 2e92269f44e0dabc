/*
 * Turns the canvas trees into one flat back-to-front list of graphics, and finds in that list what
 * a press landed on. layout sorts the root canvases and visit walks each tree, handing box, map
 * and clip down; hitTest refills the list and searches it from the end. route, called through the
 * engine module, moves the shared pointer state along: down picks the targets, movement may turn
 * the press into a scroll, up may end in a click. The state is kept at file level, so there is one
 * press at a time.
 */
#include "platform/ui/UI.h"

#include <algorithm>
#include <exception>

#include "platform/core/Engine.h"
#include "platform/core/EngineModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace engine {
namespace {

// A press moves this far (reference units) before it becomes a scroll drag.
constexpr float kDragThreshold = 20;

// Targets are picked when the press lands and kept until endPress. They are fetched with get() at
// each use, because a handler run during the press may remove them.
struct PointerState {
    bool over = false;
    bool pressing = false;  // the current press began on the UI
    bool dragging = false;
    float scale = 1;
    Vec2 downAt;
    Ref<GameObject> pressed;
    Ref<Button> button;
    Ref<ScrollRect> scroll;
    Ref<Slider> slider;
};

PointerState pointer;
std::vector<UIItem> items;
std::vector<Canvas*> canvasOrder;

// Rectangles that do not meet give size zero, not a negative one: x spans 0..10 and 20..30 yield
// x0 20, x1 10, width 0.
Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool below(const GameObject* object, const GameObject& ancestor) {
    for (; object; object = object->parent())
        if (object == &ancestor) return true;
    return false;
}

// Starts at the object itself; a disabled component is passed over and the search goes on above
// it.
template <class T>
T* nearestUp(GameObject* object) {
    for (; object; object = object->parent()) {
        if (T* t = object->get<T>(); t && t->isActiveAndEnabled()) return t;
        if (object->get<Canvas>() && !object->parent()) break;
    }
    return nullptr;
}

// A parent is recorded before its children, and earlier children before later ones, so the end of
// the list is the front. The root canvas object takes the whole screen box and its own UIRect is
// ignored, as in placementOf.
void visit(GameObject& object, const UIBox& parentBox, const Affine& parentMap, const Rect& clip, float scale,
           bool root) {
    if (!object.activeInHierarchy()) return;
    UIBox box = parentBox;
    Affine map = parentMap;
    const UIRect* rect = root ? nullptr : object.get<UIRect>();
    if (rect) {
        box = rect->layoutIn(parentBox);
        const Transform& t = object.transform();
        const Vec3 s = t.localScale();
        const float angle = t.localEulerAngles().z;
        if (angle != 0 || s.x != 1 || s.y != 1) {
            const Vec2 pivot{box.min.x + rect->pivot.x * box.width(),
                             box.min.y + rect->pivot.y * box.height()};
            // The turn happens in reference units, before parentMap leads to pixels. Children
            // receive this map too, so they turn and scale with the element.
            map = Affine::about(pivot, angle, {s.x, s.y}).then(parentMap);
        }
    }
    Rect childClip = clip;
    const Rect bounds = boundsOf(box, map);
    for (const auto& component : object.components()) {
        Component* c = component.get();
        if (!c->isActiveAndEnabled()) continue;
        if (auto* graphic = dynamic_cast<Graphic*>(c)) {
            // Tested against the clip from above, not childClip: a scroll view cuts off its
            // children but not its own background.
            if (overlaps(bounds, clip)) items.push_back({&object, graphic, box, map, clip, scale});
        } else if (auto* button = dynamic_cast<Button*>(c)) {
            if (Graphic* target = button->target()) target->setTint(button->currentTint());
        } else if (auto* scroll = dynamic_cast<ScrollRect*>(c); scroll && scroll->clipContent) {
            // Intersected with the incoming clip, so a nested scroll view shows nothing that the
            // outer one hides.
            childClip = intersect(clip, bounds);
        }
    }
    for (GameObject* child : object.children()) visit(*child, box, map, childClip, scale, false);
}

}  // namespace

// The UI's part of the frame: presses go to the front-most graphic under the pointer.
class UIPointerModule final : public EngineModule {
public:
    void routePointer(Engine& engine) override { UI::route(engine); }
};

// This state outlasts an engine, and items holds raw pointers to the earlier engine's objects, so
// both are emptied.
void UI::install(Engine& engine) {
    pointer = {};
    items.clear();
    engine.install(std::make_unique<UIPointerModule>());
}

void UI::endPress() {
    if (Button* b = pointer.button.get()) b->pressed_ = false;
    pointer.pressing = pointer.dragging = false;
    pointer.pressed.reset();
    pointer.button.reset();
    pointer.scroll.reset();
    pointer.slider.reset();
}

bool UI::pointerOverUI() {
    return pointer.over;
}

const std::vector<UIItem>& UI::layout() {
    items.clear();
    canvasOrder.clear();
    for (Canvas* canvas : Canvas::enabledCanvases()) {
        bool nested = false;
        // A canvas below another is no root: visit reaches it from the outer one, and listing it
        // here would lay it out twice.
        for (const GameObject* p = canvas->gameObject().parent(); p && !nested; p = p->parent())
            nested = p->get<Canvas>() != nullptr;
        if (!nested) canvasOrder.push_back(canvas);
    }
    std::sort(canvasOrder.begin(), canvasOrder.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder
                                                  : a->creationOrder() < b->creationOrder();
    });
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const Rect screen{0, 0, w, h};
    for (Canvas* canvas : canvasOrder) {
        const float s = canvas->scaleFactor();
        const UIBox box{{0, 0}, {w / s, h / s}};
        // Flips y: with h 960 and s 0.5, reference y 0 maps to pixel 960 and y 1920 to pixel 0.
        visit(canvas->gameObject(), box, Affine{s, 0, 0, -s, 0, h}, screen, s, true);
    }
    return items;
}

const UIItem* UI::hitTest(Vec2 pixels) {
    const std::vector<UIItem>& all = layout();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->clip.contains(pixels)) continue;
        Affine back;
        if (!it->toScreen.inverse(back)) continue;
        // Taking the point back into the element's own units lets a rotated element be hit on its
        // true shape, not on its bounds.
        const Vec2 p = back.apply(pixels);
        if (p.x >= it->box.min.x && p.x < it->box.max.x && p.y >= it->box.min.y && p.y < it->box.max.y)
            return &*it;
    }
    return nullptr;
}

void UI::route(Engine& engine) {
    const InputState& in = engine.input();
    // With no pointer activity the layout and hit test are skipped, so a pointer merely resting on
    // an element does not count as over the UI.
    if (!in.down && !in.up && !in.held && !pointer.pressing) {
        pointer.over = false;
        return;
    }
    const UIItem* hit = hitTest(in.position);
    pointer.over = hit != nullptr;
    GameObject* hitObject = hit ? hit->object : nullptr;
    if (in.down) {
        endPress();
        if (hitObject) {
            pointer.pressing = true;
            pointer.scale = hit->scale;
            pointer.downAt = in.position;
            pointer.pressed = hitObject;
            pointer.button = nearestUp<Button>(hitObject);
            pointer.scroll = nearestUp<ScrollRect>(hitObject);
            Slider* slider = nearestUp<Slider>(hitObject);
            if (slider && slider->interactable) pointer.slider = slider;
            if (Button* b = pointer.button.get(); b && b->interactable) b->pressed_ = true;
            hitObject->sendPointer(true);
            if (Slider* s = pointer.slider.get()) s->setFromScreen(in.position);
        }
    }
    if (!pointer.pressing) return;
    if (ScrollRect* scroll = pointer.scroll.get()) {
        // The distance is in pixels, so the threshold is scaled: at 0.5 pixels per unit, 20 units
        // become 10 pixels.
        if (!pointer.dragging && (in.position - pointer.downAt).length() > kDragThreshold * pointer.scale &&
            (scroll->horizontal || scroll->vertical)) {
            pointer.dragging = true;
            scroll->beginDrag(pointer.downAt);
            if (Button* b = pointer.button.get()) b->pressed_ = false;
            pointer.button.reset();  // a press that scrolls is no click
            pointer.slider.reset();
        }
        if (pointer.dragging) scroll->dragTo(in.position);
    }
    Button* button = pointer.button.get();
    const bool overButton = button && hitObject && below(hitObject, button->gameObject());
    // Sliding off the button lifts it and sliding back presses it again; the position at release
    // decides the click.
    if (button) button->pressed_ = button->interactable && overButton && !in.up;
    if (Slider* s = pointer.slider.get(); s && !in.down) s->setFromScreen(in.position);
    if (!in.up) return;
    if (GameObject* pressed = pointer.pressed.get()) pressed->sendPointer(false);
    if (ScrollRect* scroll = pointer.scroll.get(); scroll && pointer.dragging) scroll->endDrag();
    button = pointer.button.get();  // the up handler may have removed it
    const bool click = button && overButton && button->interactable;
    // The press is cleared before click runs, so whatever the click does starts with no press
    // pending.
    endPress();
    if (click) button->click();
}

void UI::activeTexts(std::vector<TextInfo>& out) {
    std::vector<Text*> texts;
    Engine& engine = Engine::current();
    engine.activeScene().findObjectsOfType(texts);
    engine.persistentScene().findObjectsOfType(texts);
    for (Text* t : texts)
        if (t->isActiveAndEnabled()) out.push_back({t->gameObject().name(), t->text});
}

// A button of that name that is disabled or not interactable is passed over, and the search goes
// on to the next one.
bool UI::clickButton(std::string_view objectName) {
    std::vector<Button*> buttons;
    Engine& engine = Engine::current();
    engine.activeScene().findObjectsOfType(buttons);
    engine.persistentScene().findObjectsOfType(buttons);
    for (Button* b : buttons)
        if (b->gameObject().name() == objectName && b->interactable && b->isActiveAndEnabled())
            return b->click();
    return false;
}

void UI::activePanels(std::vector<std::string>& out) {
    Engine& engine = Engine::current();
    for (Scene* scene : {&engine.activeScene(), &engine.persistentScene()}) {
        for (const auto& object : scene->objects()) {
            if (object->destroyed() || !object->activeInHierarchy()) continue;
            if (object->get<Image>() || object->get<Canvas>()) out.push_back(object->name());
        }
    }
}

}  // namespace engine
