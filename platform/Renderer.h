#pragma once
// Renderer: draws the world (sprites through the camera), the screen-space UI, then the OnGUI overlay.
#include "platform/Math.h"

namespace engine {

class Engine;
class Display;

class Renderer {
public:
    explicit Renderer(Display& display);
    ~Renderer();

    /// Clears the frame and draws sprites and UI of the active and surviving scenes.
    void drawScene(Engine& engine);
    /// OnGUI draws issued between these two calls are drawn, deepest first, over everything.
    void beginGUI();
    void endGUI();

    Display& display() { return display_; }

private:
    Display& display_;
};

}  // namespace engine
