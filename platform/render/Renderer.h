#pragma once
// Renderer: draws one frame: the clear colour of the main camera, the world's sprite renderers through
// that camera (by sorting order, then creation order), the screen-space canvases, then the OnGUI overlay.
// It owns the caches of sprite textures and text pictures for its SDL renderer; steady frames create no
// textures and allocate nothing.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Texture;

namespace engine {

class Engine;
class Display;
struct UIItem;

class Renderer {
public:
    explicit Renderer(Display& display);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Clears the frame and draws sprites and UI of the active and surviving scenes.
    void drawScene(Engine& engine);
    /// OnGUI draws issued between these two calls are drawn, deepest first, over everything.
    void beginGUI();
    void endGUI();

    Display& display() { return display_; }

    struct Stats {
        std::uint64_t texturesCreated = 0;  // sprite and text textures made since the start
        std::size_t cachedTextures = 0;     // sprite textures held now
        std::size_t cachedTexts = 0;        // text pictures held now
        int drawCalls = 0;                  // in the last frame
    };
    Stats stats() const;

private:
    struct Caches;
    void drawWorld();
    void drawUI();
    void drawImage(const UIItem& item);
    void drawText(const UIItem& item);
    void drawGUI();
    void setClip(const Rect& clip);
    /// Draws the part [uvMin, uvMax] (0..1 of a picture, y up) of a texture, or plain colour when `texture`
    /// is null, with that part's bottom-left, bottom-right and top-left corners at `corners` (screen pixels).
    void drawQuad(SDL_Texture* texture, const Vec2 (&corners)[3], Vec2 uvMin, Vec2 uvMax, Color color,
                  bool flipX = false, bool flipY = false);
    /// Draws the polygon `shape`, in 0..1 coordinates of a picture (y up) fanned from its first point, with
    /// the picture's bottom-left, bottom-right and top-left corners at `corners` (screen pixels). A null
    /// texture draws plain colour.
    void drawFan(SDL_Texture* texture, const std::vector<Vec2>& shape, const Vec2 (&corners)[3], Color color,
                 bool flipX = false, bool flipY = false);

    Display& display_;
    std::unique_ptr<Caches> caches_;
    std::uint64_t frame_ = 0;
    int drawCalls_ = 0;
    bool clipped_ = false;
    Rect clip_;
};

}  // namespace engine
