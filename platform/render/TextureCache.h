#pragma once
// TextureCache: the textures of sprites on one SDL renderer. An SVG sprite is rasterised at exactly the
// pixel size it is drawn, width and height apart, so the renderer copies it without scaling; while a
// sprite's size keeps changing (a zoom, a pulse) it is drawn from a raster of the next size bucket up
// instead, and rasterised exactly once it holds still for a frame. A decoded picture gets one texture.
// Entries not used for a while are dropped, so a sprite shown once at many sizes does not hold them all.
// A raster the scene is about to need (art just off screen) is asked for ahead with preload(): it is
// made on the raster worker meanwhile, and the frame that first shows it only turns it into a texture.
// What a scene had rasterised as it played (its effects, popups and bursts at the sizes they stepped
// through) is remembered by the scene's name and made again on the worker as soon as the scene loads
// again, so a level played after the first makes no raster while it plays. With the raster disk cache on
// (a window), the list is kept beside the rasters, so a later start makes them ahead from disk too.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/Sprite.h"

namespace engine {

/// A sprite's picture on the renderer.
struct Raster {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel fully covers: drawn without blending
};

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The picture to draw `sprite` at `pixelWidth` x `pixelHeight` on screen, or nullptr when it has no
    /// pixels. Valid until the next sweep.
    const Raster* get(const Sprite& sprite, float pixelWidth, float pixelHeight, std::uint64_t frame);
    /// The raster of an SVG sprite at exactly `pixelWidth` x `pixelHeight`, for a size the caller knows to
    /// hold (or a stepped size, SizeSteps.h); other pictures as get() gives them.
    const Raster* getExact(const Sprite& sprite, float pixelWidth, float pixelHeight, std::uint64_t frame);
    /// Between these, get() hands out rasters still to be made, their texture null and their size and
    /// opacity unknown; endBatch() makes them all at once, the rasterising spread over threads, after
    /// which they read as if get() had made each itself (a texture still null: nothing to draw).
    void beginBatch() {
        batching_ = true;
        adoptPreloads();
    }
    void endBatch();
    /// Starts making the exact raster of an SVG sprite at `pixelWidth` x `pixelHeight` in the
    /// background (Sprite::rasteriseLater), unless it is held or under way already; getExact() at that
    /// size then takes it, waiting for it if it is not done. Other pictures are left alone, and so is
    /// everything once the cache holds kPreloadCeiling bytes: the level map's scenery at 1080 x 2340
    /// (about 130 MB, with the menu's art about 180 MB held) fits; a 4K tablet's (about 600 MB) does
    /// not, and what is past the ceiling is made on sight.
    void preload(const Sprite& sprite, float pixelWidth, float pixelHeight, std::uint64_t frame);
    static constexpr std::size_t kPreloadCeiling = 192u << 20;
    /// Preloads every raster a picture shown `rest` pixels wide and high at scale 1 can be drawn from
    /// (see Renderer::spriteRaster): its exact size at each scale of `rests`, where it holds for a frame
    /// or more, and the stepped size (SizeSteps.h) of every scale between `smallest` and `largest`, the
    /// sizes it passes through as it animates. So a burst, a popup or a star granted makes nothing as it
    /// plays, at whatever pace frames come.
    void preloadShown(const Sprite& sprite, Vec2 rest, std::span<const float> rests, float smallest,
                      float largest, std::uint64_t frame);
    /// Bytes of every raster held or being made.
    std::size_t heldBytes() const { return heldBytes_; }
    /// The scene now drawn is `name`: what was rasterised while a scene of that name was drawn before
    /// is preloaded, and what is rasterised from now on is remembered for it.
    void beginScene(const std::string& name, std::uint64_t frame);
    /// Rasters asked for with preload() and not taken yet.
    std::size_t preloading() const;

    /// Drops entries unused since `olderThan`.
    void sweep(std::uint64_t olderThan);
    /// Lets go of every texture now, while the renderer they were made on lives (it is being replaced):
    /// each raster is made again when next asked for; those being made ahead are kept for the new one.
    void dropTextures();
    /// The renderer textures are made on from now on.
    void useRenderer(SDL_Renderer* renderer) { renderer_ = renderer; }
    /// Drops, least recently used first, the rasters not drawn in `frame` until those left take no
    /// more than `unusedBytes`: a panel zooming in leaves a raster behind at each size bucket it passes.
    void trim(std::uint64_t frame, std::size_t unusedBytes);

    /// Textures held now.
    std::size_t size() const;
    std::uint64_t created() const { return created_; }
    /// Bytes of the rasters used in `frame` or later.
    std::size_t bytesUsedSince(std::uint64_t frame) const;

private:
    struct Key {
        std::uint64_t sprite;
        int width;  // exact raster size; a bucket raster has its width and height -1; 0 x 0 a decoded picture
        int height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()((k.sprite * 8191u + static_cast<std::uint64_t>(k.width)) *
                                                  8191u +
                                              static_cast<std::uint64_t>(k.height));
        }
    };
    struct Entry {
        Raster raster;
        std::uint64_t lastUsed = 0;
        bool made = false;     // false: only a size seen once, not rasterised yet
        bool queued = false;   // made in the batch under way
        bool counted = false;  // counted among the sprite's rasters (a preload is not, until drawn)
        std::unique_ptr<PendingRaster> pending;  // preloaded, not taken yet
        bool preloaded = false;                  // made ahead, not drawn yet
        std::size_t charged = 0;                 // its bytes in heldBytes_
    };
    void charge(Entry& entry, int width, int height);
    /// Drops idle rasters until `bytes` more fit under kPreloadCeiling, or none is left to drop.
    void makeRoom(std::size_t bytes, std::uint64_t frame);
    /// A raster a scene had made, to be made again ahead when it loads again.
    struct Remembered {
        Sprite sprite;
        Key key;
    };
    struct SceneArt {
        std::string name;
        std::vector<Remembered> rasters;
        std::unordered_set<Key, KeyHash> known;
        bool read = false;   // what the disk cache kept of it is in
        bool dirty = false;  // grown since it was last kept
    };
    void remember(const Sprite& sprite, const Key& key);
    /// The disk cache's record of a scene's art, and its reading back.
    static void keepOnDisk(SceneArt& art);
    void readFromDisk(SceneArt& art);
    void preloadKey(const Sprite& sprite, const Key& key, std::uint64_t frame);
    /// An exact size within a hair of half a pixel rounds either way as the picture or the camera moves
    /// (a shake): the other roundings are made ahead too, for art the scene says it shows.
    void preloadOtherRounding(const Sprite& sprite, float pixelWidth, float pixelHeight, std::uint64_t frame);
    struct Queued {
        Entry* entry;
        RasterRequest request;
    };
    /// `opaque`: 1 or 0 when known, -1 to look at the pixels.
    const Raster* make(Entry& entry, SDL_Surface* surface, int opaque = -1);
    /// What an entry held goes with it: its texture and its count among the sprite's rasters.
    void release(std::uint64_t sprite, const Entry& entry);
    /// Turns finished preloads into their textures, so a frame that shows one only draws it: up to
    /// kAdoptedBytesPerFrame of them a frame, or one larger, since a screen-wide raster costs
    /// milliseconds to copy in while a level's few hundred small effects cost a fraction of that each.
    void adoptPreloads();
    static constexpr std::size_t kAdoptedBytesPerFrame = 1u << 20;
    void adopt(Entry& entry);
    /// The raster of an entry made already (a preload is taken now, counted as the sprite's and
    /// remembered as the scene's).
    const Raster* found(const Sprite& sprite, const Key& key, Entry& entry);
    /// The raster of `entry` from the SVG at `width` x `height` (0: proportional), now or in the batch.
    const Raster* rasterise(Entry& entry, const Sprite& sprite, int width, int height, const Key& key);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::unordered_map<std::uint64_t, int> madePerSprite_;  // rasters held per sprite
    std::uint64_t created_ = 0;
    bool batching_ = false;
    std::vector<Queued> queued_;
    std::size_t preloads_ = 0;  // entries with a pending raster
    std::size_t heldBytes_ = 0;
    std::uint64_t roomMadeAt_ = 0;  // the frame makeRoom last ran in: once a frame at most
    std::unordered_map<std::string, SceneArt> sceneArt_;
    SceneArt* scene_ = nullptr;  // the art of the scene drawn now
};

}  // namespace engine
