#pragma once
// GUI: the immediate-mode overlay for OnGUI. Draws issued during OnGUI are collected and, once every
// OnGUI has run, drawn over the world and the UI: deepest first, so lower depths end up in front; equal
// depths keep the order they were issued in. Coordinates are screen pixels from the top-left. The colour
// and depth in force when a draw is issued go with it; both are reset at the start of each frame's pass.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {

class GUI {
public:
    static inline Color color = Color::white();  // tint and opacity of the next draws
    static inline int depth = 0;                 // lower is in front

    /// Draws `texture` stretched over `screenPixels`.
    static void DrawTexture(Rect screenPixels, const Sprite& texture);
    /// Draws a line of white DejaVu Sans text (tinted by `color`), `size` pixels high, at the rect's
    /// top-left corner.
    static void Label(Rect screenPixels, std::string_view text, float size = 32);

    struct Command {
        Rect rect;
        Sprite texture;
        std::string text;  // a label when not empty
        float size = 0;
        Color color;
        int depth = 0;
        std::size_t sequence = 0;
    };
    /// Starts collecting (called by the renderer before OnGUI); resets colour and depth.
    static void begin();
    /// The commands collected since begin(), sorted for drawing; collecting stops.
    static const std::vector<Command*>& end();

private:
    static Command& next();
};

}  // namespace engine
