/*
 * Works out where a UI element lies, from anchor fractions to screen pixels. layoutIn computes one
 * box inside its parent's, while placementOf climbs to the root and comes back down, applying
 * layoutIn and any rotation or scale at each level. Nothing is cached, so box and screenRect
 * follow the current fields at the cost of a walk through the parents.
 */
#include "platform/ui/UIRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

namespace engine {

Affine Affine::then(const Affine& o) const {
    return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
            o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

// A determinant near zero means the map flattens the plane; out is then left untouched, so callers
// must test the result.
bool Affine::inverse(Affine& out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out = {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    return true;
}

// Scales first, then turns, and picks the offset so that the pivot maps to itself. With pivot (10,
// 0), 90 degrees and scale 2, the point (11, 0) goes to (10, 2).
Affine Affine::about(Vec2 pivot, float degrees, Vec2 scale) {
    const float r = degrees * kDegToRad, cs = std::cos(r), sn = std::sin(r);
    Affine m{cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0, 0};
    m.tx = pivot.x - (m.a * pivot.x + m.c * pivot.y);
    m.ty = pivot.y - (m.b * pivot.x + m.d * pivot.y);
    return m;
}

// All four corners are needed: after a rotation or the canvas's y flip, min and max no longer map
// to the smallest and largest corner.
Rect boundsOf(const UIBox& box, const Affine& m) {
    const Vec2 p[4] = {m.apply(box.min), m.apply({box.max.x, box.min.y}), m.apply(box.max),
                       m.apply({box.min.x, box.max.y})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

bool insideCanvas(const GameObject& object) {
    for (const GameObject* p = object.parent(); p; p = p->parent())
        if (p->get<Canvas>()) return true;
    return false;
}

UIPlacement rootPlacement(const Canvas* canvas) {
    const float h = static_cast<float>(Screen::height());
    UIPlacement root;
    root.scale =
        canvas ? canvas->scaleFactor()
               : canvasScale({static_cast<float>(Screen::width()), h}, {1080, 1920}, CanvasScaling::Fit, 1);
    root.box = {{0, 0}, {static_cast<float>(Screen::width()) / root.scale, h / root.scale}};
    root.toScreen = {root.scale, 0, 0, -root.scale, 0, h};  // y up to y down
    return root;
}

}  // namespace

// Must agree with visit in UI.cpp, or a slider would read presses at a different place than it is
// drawn. Only an outermost canvas is a root; a nested one is placed like any other child.
UIPlacement placementOf(const GameObject& object) {
    const Canvas* canvas = object.get<Canvas>();
    if (canvas && !insideCanvas(object)) return rootPlacement(canvas);
    if (!object.parent()) {
        UIPlacement root = rootPlacement(nullptr);
        if (const UIRect* rect = object.get<UIRect>()) root.box = rect->layoutIn(root.box);
        return root;
    }
    UIPlacement p = placementOf(*object.parent());
    if (const UIRect* rect = object.get<UIRect>()) {
        p.box = rect->layoutIn(p.box);
        const Transform& t = object.transform();
        const Vec3 s = t.localScale();
        const float angle = t.localEulerAngles().z;
        if (angle != 0 || s.x != 1 || s.y != 1) {
            const Vec2 pivot{p.box.min.x + rect->pivot.x * p.box.width(),
                             p.box.min.y + rect->pivot.y * p.box.height()};
            p.toScreen = Affine::about(pivot, angle, {s.x, s.y}).then(p.toScreen);
        }
    }
    return p;
}

UIRect& UIRect::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
    return *this;
}

// sizeDelta stays as it was: with the default 100, anchors 0..1 in a parent 1080 wide give a width
// of 1180.
UIRect& UIRect::setAnchors(Vec2 min, Vec2 max) {
    anchorMin = min;
    anchorMax = max;
    return *this;
}

UIRect& UIRect::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    anchoredPosition = position;
    sizeDelta = size;
    return *this;
}

// In a parent 1080 wide, with pivot 0.5 and no offset, anchors 0.5/0.5 and sizeDelta 100 give x
// 490..590; anchors 0..1 and sizeDelta -40 give 20..1060.
UIBox UIRect::layoutIn(const UIBox& parent) const {
    UIBox out;
    const float w = parent.width(), h = parent.height();
    const float ax0 = parent.min.x + anchorMin.x * w, ax1 = parent.min.x + anchorMax.x * w;
    const float ay0 = parent.min.y + anchorMin.y * h, ay1 = parent.min.y + anchorMax.y * h;
    const float width = ax1 - ax0 + sizeDelta.x, height = ay1 - ay0 + sizeDelta.y;
    // The pivot sits at the same fraction of the anchor span, moved by the anchored position.
    const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    out.min = {px - width * pivot.x, py - height * pivot.y};
    out.max = {out.min.x + width, out.min.y + height};
    return out;
}

UIBox UIRect::box() const {
    return placementOf(gameObject()).box;
}

// Clipping by a scroll view is not taken into account.
Rect UIRect::screenRect() const {
    const UIPlacement p = placementOf(gameObject());
    return boundsOf(p.box, p.toScreen);
}

}  // namespace engine
