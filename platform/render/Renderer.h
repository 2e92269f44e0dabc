#pragma once
// Renderer: draws one frame: the clear colour of the main camera and the world's sprite renderers
// through that camera (by sorting order, then creation order) at the engine's drawing point; the layers
// installed after it (the screen-space canvases, ui/CanvasRenderer) draw over that with its primitives;
// the OnGUI overlay goes over everything. It owns the caches of sprite textures and text pictures for
// its SDL renderer; steady frames create no textures and allocate nothing.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"

struct SDL_Texture;

namespace engine {

class Engine;
class Display;
class Sprite;
struct TextStyle;
struct TextTexture;

class Renderer final : public EngineModule {
public:
    explicit Renderer(Display& display);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// The renderer installed in `engine`, or nullptr when it draws nothing.
    static Renderer* of(const Engine& engine);

    /// Clears the frame and draws the sprite renderers of the active and surviving scenes.
    void draw(Engine& engine) override;
    /// OnGUI draws issued between these two calls are drawn, deepest first, over everything.
    void beginGUI(Engine& engine) override;
    void endGUI(Engine& engine) override;

    // --- for the layers drawn over the world, within the drawing point of a frame ---
    /// `sprite` rasterised for `width` x `height` screen pixels, from the cache; nullptr when it has none.
    SDL_Texture* spriteTexture(const Sprite& sprite, float width, float height);
    /// The picture of `text` in `style`, from the cache; nullptr for empty text or without a font.
    std::shared_ptr<TextTexture> textPicture(std::string_view text, const TextStyle& style);
    /// Frames drawn so far; a cached picture used in a frame is stamped with it.
    std::uint64_t frame() const { return frame_; }
    /// Limits the following draws to `clip` (screen pixels); the whole screen lifts the limit.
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

    Display& display_;
    std::unique_ptr<Caches> caches_;
    std::uint64_t frame_ = 0;
    int drawCalls_ = 0;
    bool clipped_ = false;
    Rect clip_;
};

}  // namespace engine
