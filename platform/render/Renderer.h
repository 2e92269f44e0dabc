#pragma once
// Renderer: draws one frame: the clear colour of the main camera and the world's sprite renderers
// through that camera (by sorting order, then creation order) at the engine's drawing point; the layers
// installed after it (the screen-space canvases, ui/CanvasRenderer) draw over that with its primitives;
// the OnGUI overlay goes over everything. It owns the caches of sprite textures and text pictures for
// its SDL renderer; steady frames create no textures and allocate nothing. A frame is recorded first and
// put on the target at the end of the overlay: on a target that keeps its pixels only where it differs
// from the last frame, object by object (FrameDamage), and nowhere when it is the same, so a still
// screen costs no pixels and a cleared piece costs its own place. What the scene marks as still is
// composed once into a layer (StillLayer) that each repaint copies from before drawing what moves.
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"

struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;

namespace engine {

class Engine;
class Display;
class Sprite;
class TintedCopies;
struct Raster;
struct TextStyle;
struct TextTexture;
struct DrawOp;
struct DrawnSize;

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
    /// `sprite` rasterised for `width` x `height` screen pixels, from the cache, with its size and
    /// whether it is opaque; nullptr when it has none.
    const Raster* spriteRaster(const Sprite& sprite, float width, float height);
    /// The raster to show `sprite` at `corners` (bottom-left, bottom-right, top-left, screen pixels) for an
    /// object that keeps `drawn`: while its size moves, `corners` are moved to the nearest stepped size
    /// about `pivot` and the raster is of that size (SizeSteps.h).
    const Raster* spriteRaster(const Sprite& sprite, Vec2 (&corners)[3], Vec2 pivot, DrawnSize& drawn);
    /// Makes ahead on the raster worker what `sprite` can be drawn from when shown `rest` pixels wide and
    /// high at scale 1, resting at each of `rests` and animating between `smallest` and `largest`
    /// (TextureCache::preloadShown): the art a scene can show, made before it is shown.
    void preloadShown(const Sprite& sprite, Vec2 rest, std::span<const float> rests, float smallest,
                      float largest);
    /// Rasters asked for between these are made together at the end, side by side (see
    /// TextureCache::beginBatch): until then their texture is null and their size unknown.
    void beginRasterBatch();
    void endRasterBatch();
    /// The texture to draw white `pixels` (shown by `white`) in `color`: a copy with the colour in it
    /// once that colour has held for a frame (then `color` becomes white), else `white` itself.
    SDL_Texture* tinted(SDL_Texture* white, SDL_Surface* pixels, TintedCopies& tints, Color& color);
    /// The picture of `text` in `style`, from the cache; nullptr for empty text or without a font.
    std::shared_ptr<TextTexture> textPicture(std::string_view text, const TextStyle& style);
    /// Frames drawn so far; a cached picture used in a frame is stamped with it.
    std::uint64_t frame() const { return frame_; }
    /// Limits the following draws to `clip` (screen pixels); the whole screen lifts the limit.
    void setClip(const Rect& clip);
    /// The following draws are `owner`'s (a sprite renderer, a canvas element): a frame is compared with
    /// the last one owner by owner, so what one object changes repaints only where it was and is.
    /// `still`: the owner holds still while its scene plays, and its draws go into the still layer.
    void setOwner(const void* owner, bool still = false);
    /// Draws the part [uvMin, uvMax] (0..1 of a picture, y up) of a texture, or plain colour when `texture`
    /// is null, with that part's bottom-left, bottom-right and top-left corners at `corners` (screen pixels).
    /// `opaque`: every pixel of the texture covers, so it is copied without blending when untinted by alpha.
    void drawQuad(SDL_Texture* texture, const Vec2 (&corners)[3], Vec2 uvMin, Vec2 uvMax, Color color,
                  bool flipX = false, bool flipY = false, bool opaque = false);
    /// Draws the polygon `shape`, in 0..1 coordinates of a picture (y up) fanned from its first point, with
    /// the picture's bottom-left, bottom-right and top-left corners at `corners` (screen pixels). A null
    /// texture draws plain colour.
    void drawFan(SDL_Texture* texture, const std::vector<Vec2>& shape, const Vec2 (&corners)[3], Color color,
                 bool flipX = false, bool flipY = false);

    /// Off: blended copies and fills go through SDL's own blitters, as everything else, and the still
    /// layer is a texture (for comparisons: FadedCopies and PixelBlend.h draw the same pixels, faster).
    /// On by default; it works on the head-less frame.
    void drawFadedCopiesOurselves(bool on) { fadedCopiesOurselves_ = on; }
    /// The next frame is drawn in full, changed or not.
    void invalidate();
    /// The display's SDL renderer is replaced (Display::replaceRenderer()): every texture made on the old
    /// one is let go first, while it lives; the caches make theirs again on the new one, and the next
    /// frame is drawn in full. False when the display kept its renderer (nothing was let go then but
    /// what the caches make again as they are asked).
    bool replaceRenderer();
    /// The last frame put pixels on the target (else there is nothing new to present).
    bool drewLastFrame() const { return drewLastFrame_; }
    /// The rectangles the last painted frame was limited to; stale when it was painted in full (then
    /// stats().lastPaintedArea is the whole screen).
    const std::vector<SDL_Rect>& lastPaintedRects() const;

    Display& display() { return display_; }

    struct Stats {
        std::uint64_t texturesCreated = 0;       // sprite and text textures made since the start
        std::size_t cachedTextures = 0;          // sprite textures held now
        std::size_t cachedTexts = 0;             // text pictures held now
        int drawCalls = 0;                       // in the last frame
        std::uint64_t framesPainted = 0;         // frames that put pixels on the target
        long long lastPaintedArea = 0;           // pixels the last painted frame covered
        std::uint64_t stillLayersComposed = 0;   // times the still layer was drawn anew (StillLayer.h)
        bool lastPaintedOverStillLayer = false;  // the last painted frame was copied from it
        std::uint64_t fadedCopiesDrawn = 0;      // copies and fills blended by our own loops since the start
        std::uint64_t framesMoved = 0;           // painted by moving the last frame's pixels (FrameMove.h)
    };
    Stats stats() const;

private:
    struct Caches;
    void drawWorld();
    void drawGUI();
    /// The clear is put off until the first draw, and skipped when that draw covers the whole frame.
    void clearUnlessCovered(const SDL_Rect* opaqueCopy);
    /// Puts the recorded frame on the target (see the top); false when nothing was drawn.
    bool finishFrame(bool force, bool visible);
    /// Which of the recorded ops execute() plays: all of them; those the still layer holds (composing
    /// it); the layer's picture and then the others; or only the others, the layer being there already.
    enum class Layering { None, Compose, Over, Rest };
    /// Plays the recorded frame, all of it or only within `part`.
    void execute(const SDL_Rect* part, Layering layering = Layering::None);
    /// Plays `part` over the still layer, with its displaced rectangles played in full; `layerThere`: the
    /// frame holds the layer's picture already (composed on it).
    void executeOverLayer(const SDL_Rect& part, bool layerThere = false);
    /// The software frame that execute() draws into itself where SDL's blitters are slow (ARGB8888 or
    /// RGB888, the renderer blending its fills); nullptr when SDL draws everything.
    SDL_Surface* ownTarget() const;
    /// Draws `op` into `target` within `clip` by our own blends (PixelBlend.h) and true; false when
    /// it is one for SDL.
    bool drawOurselves(const DrawOp& op, SDL_Surface& target, const SDL_Rect& clip);
    /// Reads back the pixels of the textures this frame copies blended (FadedCopies).
    void fetchFadedSources();
    /// How a frame uses the still layer: not at all; copied from it; or composed on the frame just now,
    /// which then holds the layer everywhere and is painted in full over it.
    enum class LayerUse { None, Copied, OnFrame };
    /// A frame that moved as a whole since the last one (a scrolled view) starts from the last one's
    /// pixels, moved on the target (FrameMove.h), and repaints only the damage then left; false when it
    /// cannot, or that damage is most of the frame.
    bool moveLastFrame(const SDL_Rect& screen);
    /// Brings the still layer up to date with the recorded frame.
    LayerUse prepareStillLayer();
    /// Adds `op` to the frame, with its owner and the clip in force.
    void record(DrawOp& op);

    Display& display_;
    std::unique_ptr<Caches> caches_;
    std::uint64_t frame_ = 0;
    int drawCalls_ = 0;
    std::uint64_t framesPainted_ = 0;
    long long lastPaintedArea_ = 0;
    bool clipped_ = false;
    bool clearPending_ = false;
    bool drewLastFrame_ = true;
    const void* scene_ = nullptr;         // the active scene when last drawn
    std::uint64_t sceneFrom_ = 0;         // the frame it was first drawn in
    std::uint64_t textsTrimmedAt_ = 0;    // the text cache's created() when last trimmed
    std::uint64_t rastersTrimmedAt_ = 0;  // and the texture cache's
    Color clearColor_;
    Rect clip_;  // in whole screen pixels, while clipped_
    const void* owner_ = nullptr;
    std::uint32_t ownerPart_ = 0;
    bool ownerStill_ = false;
    bool paintedOverLayer_ = false;
    bool fadedCopiesOurselves_ = true;
    std::uint64_t fadedCopiesDrawn_ = 0;
    std::uint64_t framesMoved_ = 0;
};

}  // namespace engine
