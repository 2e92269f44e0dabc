#pragma once
// Sprite: a picture the game draws, shared by every renderer, image and overlay that shows it. A Sprite
// is a cheap handle; copies name the same picture. SVG art keeps its source and is rasterised by the
// renderer at the size it is shown; PNG/JPEG pictures are decoded once. A sprite that failed to load is
// still a valid handle with no pixels: it draws nothing, and the failure is logged once per path.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Surface;

namespace engine {

struct SpriteDef {
    float pixelsPerUnit = 100;  // sprite pixels per world unit
    Vec2 pivot{0.5f, 0.5f};     // 0..1 of the picture, from its bottom-left corner
};

struct RasterRequest;
class PendingRaster;

class Sprite {
public:
    /// No sprite: draws nothing.
    Sprite() = default;

    /// A file under the program's asset folder (AppIdentity::assetFolder), e.g. "pieces/star1.svg". Sprites
    /// of the same path and definition share one picture.
    static Sprite load(std::string_view assetPath, SpriteDef def = {});
    /// A file at an absolute or working-directory path.
    static Sprite loadFile(const std::string& path, SpriteDef def = {});
    /// A PNG or JPEG picture held in memory, decoded here within the bounds downloads get
    /// (platform/render/PictureDecode.h); any other format or a picture past a bound is refused and logged.
    static Sprite fromImageBytes(std::span<const std::uint8_t> bytes, std::string name, SpriteDef def = {});
    /// A picture decoded already (PictureDecoder): the sprite owns `surface` (ARGB8888) from now on and
    /// gives `budgetBytes` back to the PictureBudget when its last copy goes.
    static Sprite fromDecodedPicture(SDL_Surface* surface, std::string name, SpriteDef def,
                                     std::size_t budgetBytes = 0);

    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const Sprite& other) const { return data_ == other.data_; }

    /// The picture loaded and has pixels to draw.
    bool loaded() const;
    /// Natural size in sprite pixels (an SVG's width/height or viewBox); zero when not loaded.
    Vec2 size() const;
    float width() const { return size().x; }
    float height() const { return size().y; }
    float pixelsPerUnit() const;
    Vec2 pivot() const;
    const std::string& name() const;

    /// Stable identity of the picture for texture caches; 0 for no sprite.
    std::uint64_t id() const;
    bool isVector() const;
    /// The decoded picture (PNG/JPEG only); owned by the sprite.
    SDL_Surface* surface() const;
    /// A new surface of the SVG rasterised `pixelWidth` wide (height follows its proportions); the
    /// caller frees it. nullptr for pictures that are not SVG or on failure (logged once).
    SDL_Surface* rasterise(int pixelWidth) const;
    /// A new surface of the SVG rasterised exactly `pixelWidth` x `pixelHeight`, stretched when that is
    /// not its own shape; the caller frees it. nullptr as above.
    SDL_Surface* rasterise(int pixelWidth, int pixelHeight) const;

    /// Makes every request as rasterise() would, side by side with the raster worker (RasterWorker.h):
    /// rasterising is most of the work of a screen's first frame.
    static void rasteriseAll(std::span<RasterRequest> requests);
    /// Starts making `request` on the raster worker, behind what it has queued; the raster is the one
    /// rasterise() would give. Without a worker thread it is made when first taken.
    static std::unique_ptr<PendingRaster> rasteriseLater(const RasterRequest& request);
    /// SVG rasters a frame waited for since the start (made in rasteriseAll, or taken from the worker
    /// before it was done): what drawing pays for itself. Main thread.
    static std::uint64_t rastersMadeByDrawing();

    struct Data;

private:
    friend class PendingRaster;
    struct RasterWork;
    RasterWork planRaster(int pixelWidth, int pixelHeight) const;
    static void decodeRaster(RasterWork& work);
    static void finishRaster(RasterWork& work);

    explicit Sprite(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
    std::shared_ptr<const Data> data_;
};

/// One raster wanted of Sprite::rasteriseAll: `height` 0 keeps the picture's proportions, as
/// rasterise(width) does.
struct RasterRequest {
    Sprite sprite;
    int width = 0, height = 0;
    SDL_Surface* surface = nullptr;  // the result, as rasterise() gives it; the caller frees it
};

/// A raster being made in the background (Sprite::rasteriseLater). Main thread.
class PendingRaster {
public:
    struct State;
    explicit PendingRaster(std::shared_ptr<State> state) : state_(std::move(state)) {}
    ~PendingRaster();
    PendingRaster(const PendingRaster&) = delete;
    PendingRaster& operator=(const PendingRaster&) = delete;

    /// The raster is made: take() will not wait.
    bool ready() const;
    /// The raster, waited for (or made here when the worker has not begun it), as rasterise() gives it:
    /// the caller frees it. Once; nullptr after.
    SDL_Surface* take();
    /// Every pixel of the raster covers (looked at on the worker); valid once ready().
    bool opaque() const;

private:
    std::shared_ptr<State> state_;
};

/// Every pixel of `surface` is fully opaque; false for formats other than ARGB8888.
bool everyPixelCovers(const SDL_Surface& surface);

/// Dimensions of an SVG document from its root element: width/height when given in pixels (or
/// unitless), otherwise the viewBox size. Zero when neither can be read.
Vec2 svgNaturalSize(std::string_view document);

/// The SVG document with its root element sized `width` x `height` pixels and its viewBox stretched to
/// fill that, so a rasteriser draws it at exactly that size. Empty when there is no root element.
std::string svgSizedTo(std::string_view document, int width, int height);

/// The width at which an SVG shown `pixelWidth` wide is rasterised: rounded up to a step that grows with
/// the size (about 1/16 of it, at least 8), so a picture that scales smoothly is rasterised only a few
/// times. Capped at `kMaxRasterSide`.
int rasterBucket(float pixelWidth);
inline constexpr int kMaxRasterSide = 4096;

}  // namespace engine
