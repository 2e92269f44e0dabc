#pragma once
// Text: a label in DejaVu Sans (or Sans Bold) laid out in its UIRect. Sizes are in reference pixels and
// scale with the canvas. Lines break at '\n' and, with wrap on, at the rect's width. An outline or a
// drop shadow keeps light text readable over busy art. Rendered text is cached by the renderer, so a
// label whose string does not change costs no rasterising.
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct TextTexture;  // the renderer's cached picture of a string

class Text final : public Graphic {
public:
    std::string text;
    float fontSize = 48;  // reference pixels
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;        // break lines that are wider than the rect
    float outlineWidth = 0;  // reference pixels; 0 for none
    Color outlineColor = Color::black();
    bool shadow = false;
    Vec2 shadowOffset{3, -3};  // reference pixels, y up
    Color shadowColor{0, 0, 0, 0.5f};

    Text() { raycastTarget = false; }  // labels on buttons should not swallow the button's press
    explicit Text(std::string s) : Text() { text = std::move(s); }

    /// Where the words were last drawn, in screen pixels (y down; the outline and shadow not counted):
    /// empty before the first draw. For layout checks: a string wider than its rect shows here.
    Rect drawnRect() const { return drawnRect_; }

private:
    friend class CanvasRenderer;
    std::shared_ptr<TextTexture> rendered_;  // what was drawn last, reused while nothing changes
    Rect drawnRect_;
};

}  // namespace engine
