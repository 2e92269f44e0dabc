#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <system_error>
#include <vector>

#include "platform/core/AppIdentity.h"
#include "platform/core/Decimal.h"
#include "platform/core/Log.h"
#include "platform/render/CacheBudget.h"
#include "platform/render/RasterDiskCache.h"
#include "platform/render/SizeSteps.h"
#include "platform/render/TintedCopies.h"

namespace engine {
namespace {

// Effects, popups and bursts; a screen-wide picture (the map's scenery) is made ahead as it nears the
// view instead, rather than held in memory from the scene's start.
bool smallEnoughToRemember(float width, float height) {
    constexpr float kRememberedBytes = 3 << 20;
    const float side = std::max(width, height);
    return side * side * 4 <= kRememberedBytes;
}

int pixelSide(float v) {
    const float a = std::fabs(v);
    if (!(a >= 1)) return 1;  // also catches NaN
    return std::min(kMaxRasterSide, static_cast<int>(std::lround(a)));
}

}  // namespace

TextureCache::~TextureCache() {
    if (scene_) keepOnDisk(*scene_);
    for (auto& [key, entry] : entries_)
        if (entry.raster.texture) dropTexture(entry.raster.texture);
}

std::size_t TextureCache::size() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& item) { return item.second.made; }));
}

const Raster* TextureCache::make(Entry& entry, SDL_Surface* surface, int opaque) {
    entry.made = true;
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
        logError(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    ++created_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    entry.raster = {texture, surface->w, surface->h, opaque < 0 ? everyPixelCovers(*surface) : opaque == 1};
    charge(entry, surface->w, surface->h);
    return &entry.raster;
}

void TextureCache::charge(Entry& entry, int width, int height) {
    heldBytes_ -= entry.charged;
    entry.charged = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    heldBytes_ += entry.charged;
}

const Raster* TextureCache::get(const Sprite& sprite, float pixelWidth, float pixelHeight,
                                std::uint64_t frame) {
    if (!sprite.loaded()) return nullptr;
    const std::uint64_t id = sprite.id();
    if (!sprite.isVector()) {
        auto [it, inserted] = entries_.try_emplace(Key{id, 0, 0});
        it->second.lastUsed = frame;
        if (!inserted) return found(sprite, it->first, it->second);
        ++madePerSprite_[id];
        it->second.counted = true;
        return make(it->second, sprite.surface());
    }
    const int w = pixelSide(pixelWidth), h = pixelSide(pixelHeight);
    auto [it, inserted] = entries_.try_emplace(Key{id, w, h});
    Entry& exact = it->second;
    const bool steady = !inserted && exact.lastUsed + 1 >= frame;  // this size last frame or this one
    exact.lastUsed = frame;
    if (exact.made) return found(sprite, it->first, exact);
    int& held = madePerSprite_[id];
    // Art seen for the first time, or at a size that held still, is worth its own raster.
    if (held == 0 || steady) {
        ++held;
        exact.counted = true;
        return rasterise(exact, sprite, w, h, it->first);
    }
    // A size in motion: the bucket raster wide enough that neither axis is magnified.
    const Vec2 natural = sprite.size();
    const float wide = std::max(static_cast<float>(w), static_cast<float>(h) * natural.x / natural.y);
    auto [bucketIt, newBucket] = entries_.try_emplace(Key{id, rasterBucket(wide), -1});
    bucketIt->second.lastUsed = frame;
    if (!newBucket) return found(sprite, bucketIt->first, bucketIt->second);
    ++held;
    bucketIt->second.counted = true;
    return rasterise(bucketIt->second, sprite, bucketIt->first.width, 0, bucketIt->first);
}

const Raster* TextureCache::getExact(const Sprite& sprite, float pixelWidth, float pixelHeight,
                                     std::uint64_t frame) {
    if (!sprite.loaded() || !sprite.isVector()) return get(sprite, pixelWidth, pixelHeight, frame);
    const int w = pixelSide(pixelWidth), h = pixelSide(pixelHeight);
    auto [it, inserted] = entries_.try_emplace(Key{sprite.id(), w, h});
    Entry& exact = it->second;
    exact.lastUsed = frame;
    if (exact.made) return found(sprite, it->first, exact);
    ++madePerSprite_[sprite.id()];
    exact.counted = true;
    return rasterise(exact, sprite, w, h, it->first);
}

void TextureCache::preloadOtherRounding(const Sprite& sprite, float pixelWidth, float pixelHeight,
                                        std::uint64_t frame) {
    constexpr float kHair = 0.02f;
    // The whole side it rounds to, and the other one when it is that close to half a pixel.
    auto sides = [](float v) {
        const float a = std::fabs(v), below = std::floor(a);
        const float rounded = static_cast<float>(pixelSide(a));
        if (std::fabs(a - below - 0.5f) >= kHair) return std::pair{rounded, rounded};
        return std::pair{rounded, rounded == below ? below + 1 : below};
    };
    const auto [width, otherWidth] = sides(pixelWidth);
    const auto [height, otherHeight] = sides(pixelHeight);
    if ((width == otherWidth && height == otherHeight) || !smallEnoughToRemember(otherWidth, otherHeight))
        return;
    for (float w : {width, otherWidth})
        for (float h : {height, otherHeight})
            if (w != width || h != height) preload(sprite, w, h, frame);
}

void TextureCache::preloadShown(const Sprite& sprite, Vec2 rest, std::span<const float> rests, float smallest,
                                float largest, std::uint64_t frame) {
    if (!sprite.loaded() || !sprite.isVector() || !(rest.x > 0) || !(rest.y > 0)) return;
    // The frame a size arrives at a rest it is still drawn stepped: the walk below meets that size.
    for (float scale : rests) {
        const Vec2 held = rest * scale;
        preload(sprite, held.x, held.y, frame);
        preloadOtherRounding(sprite, held.x, held.y, frame);
    }
    if (!(largest > smallest)) return;
    // Scales a quarter of a pixel apart on the longer side meet every stepped size on the way.
    const float longer = std::max(rest.x, rest.y);
    const int samples = static_cast<int>(std::ceil((largest - smallest) * longer * 4)) + 1;
    // Either side of a picture measured between its corners is off by a hair, each its own way: near
    // the middle between two steps, each side may land on either. Those mixed sizes are made ahead
    // while small (steps of 2 and 4 pixels), where a sparkle's sides cross a step every frame or two;
    // larger ones are rare and would double what a burst holds.
    constexpr float kHair = 0.002f, kMixedUpTo = 64;
    float lastLow = -1, lastHigh = -1;
    for (int i = 0; i <= samples; ++i) {
        const float scale =
            smallest + (largest - smallest) * static_cast<float>(i) / static_cast<float>(samples);
        const float low = scale * (1 - kHair), high = scale * (1 + kHair);
        if (low == lastLow && high == lastHigh) continue;
        lastLow = low, lastHigh = high;
        const float w = steppedSide(rest.x * scale), h = steppedSide(rest.y * scale);
        preload(sprite, w, h, frame);
        if (std::max(w, h) > kMixedUpTo) continue;
        for (float mixedW : {steppedSide(rest.x * low), steppedSide(rest.x * high)})
            for (float mixedH : {steppedSide(rest.y * low), steppedSide(rest.y * high)})
                preload(sprite, mixedW, mixedH, frame);
    }
}

void TextureCache::preload(const Sprite& sprite, float pixelWidth, float pixelHeight, std::uint64_t frame) {
    if (!sprite.loaded() || !sprite.isVector()) return;
    const Key key{sprite.id(), pixelSide(pixelWidth), pixelSide(pixelHeight)};
    const std::size_t bytes = static_cast<std::size_t>(key.width) * static_cast<std::size_t>(key.height) * 4;
    if (heldBytes_ + bytes > kPreloadCeiling && roomMadeAt_ != frame) makeRoom(bytes, frame);
    if (heldBytes_ + bytes > kPreloadCeiling) {
        if (auto it = entries_.find(key); it != entries_.end()) it->second.lastUsed = frame;
        return;
    }
    preloadKey(sprite, key, frame);
}

void TextureCache::makeRoom(std::size_t bytes, std::uint64_t frame) {
    roomMadeAt_ = frame;
    // Rasters nothing showed this frame or the last (sizes a view passed through as it opened, panels
    // closed, earlier scenes) go first, oldest first; what is in view or near it is stamped every frame.
    auto idle = [frame](const auto& item) {
        return item.second.raster.texture && item.second.lastUsed + 1 < frame && item.first.width != 0;
    };
    std::size_t idleBytes = 0;
    for (const auto& item : entries_)
        if (idle(item)) idleBytes += item.second.charged;
    const std::size_t over = heldBytes_ + bytes - kPreloadCeiling;
    trimToBudget(
        entries_, idleBytes > over ? idleBytes - over : 0, idle,
        [](const auto& item) { return item.second.lastUsed; },
        [](const auto& item) { return item.second.charged; },
        [this](const auto& item) { release(item.first.sprite, item.second); });
}

void TextureCache::preloadKey(const Sprite& sprite, const Key& key, std::uint64_t frame) {
    auto [it, inserted] = entries_.try_emplace(key);
    Entry& entry = it->second;
    // Stamped as used now, held already or not: the scene's own budget holds it until it is shown.
    entry.lastUsed = std::max(entry.lastUsed, frame);
    if (entry.made) return;
    entry.made = true;
    const bool bucket = key.height < 0;  // a bucket raster keeps the picture's proportions
    const Vec2 natural = sprite.size();
    entry.raster.width = key.width;
    entry.raster.height =
        bucket ? std::max(
                     1, static_cast<int>(std::lround(static_cast<float>(key.width) * natural.y / natural.x)))
               : key.height;
    charge(entry, entry.raster.width, entry.raster.height);
    entry.pending = Sprite::rasteriseLater({sprite, key.width, bucket ? 0 : key.height});
    entry.preloaded = true;
    ++preloads_;
}

void TextureCache::beginScene(const std::string& name, std::uint64_t frame) {
    if (scene_) keepOnDisk(*scene_);
    scene_ = &sceneArt_[name];
    scene_->name = name;
    if (!scene_->read) readFromDisk(*scene_);
    for (const Remembered& r : scene_->rasters) preloadKey(r.sprite, r.key, frame);
}

void TextureCache::remember(const Sprite& sprite, const Key& key) {
    if (!smallEnoughToRemember(static_cast<float>(key.width), static_cast<float>(key.height))) return;
    if (!scene_ || scene_->rasters.size() >= kSceneArtLines || !scene_->known.insert(key).second) return;
    scene_->rasters.push_back({sprite, key});
    scene_->dirty = true;
}

// A line a raster: width, height (-1: a bucket raster, proportional), the sprite's pixels per unit and
// pivot, and its path under the asset folder. Art from elsewhere (downloads, test files) is not kept.
void TextureCache::keepOnDisk(SceneArt& art) {
    if (!art.dirty || rasterDiskFolder().empty()) return;
    art.dirty = false;
    const std::string prefix = appIdentity().assetFolder + "/";
    std::vector<std::string> lines;
    for (const Remembered& r : art.rasters) {
        const std::string& path = r.sprite.name();
        if (path.compare(0, prefix.size(), prefix) != 0) continue;
        char numbers[128];
        std::snprintf(numbers, sizeof numbers, "%d %d %.9g %.9g %.9g ", r.key.width, r.key.height,
                      static_cast<double>(r.sprite.pixelsPerUnit()), static_cast<double>(r.sprite.pivot().x),
                      static_cast<double>(r.sprite.pivot().y));
        lines.push_back(numbers + path.substr(prefix.size()));
    }
    keepSceneArt(art.name, lines);
}

void TextureCache::readFromDisk(SceneArt& art) {
    art.read = true;
    for (const std::string& line : sceneArt(art.name)) {
        std::istringstream in(line);
        int width = 0, height = 0;
        std::string numbers[3], path;
        if (!(in >> width >> height >> numbers[0] >> numbers[1] >> numbers[2]) ||
            !std::getline(in >> std::ws, path))
            continue;
        float values[3] = {};
        bool readable = true;
        for (int i = 0; i < 3; ++i) {
            const auto [end, error] =
                decimalFromChars(numbers[i].data(), numbers[i].data() + numbers[i].size(), values[i]);
            readable = readable && error == std::errc() && end == numbers[i].data() + numbers[i].size();
        }
        // Only the game's own art, at sizes a raster can have: the file is outside input.
        const bool ownArt = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0 &&
                            path.front() != '/' && path.find("..") == std::string::npos;
        if (!readable || !ownArt || !(values[0] > 0) || width < 1 || height < -1 || height == 0 ||
            !smallEnoughToRemember(static_cast<float>(width), static_cast<float>(height)))
            continue;
        SpriteDef def;
        def.pixelsPerUnit = values[0];
        def.pivot = {values[1], values[2]};
        const Sprite sprite = Sprite::load(path, def);
        if (!sprite.loaded() || !sprite.isVector()) continue;
        const Key key{sprite.id(), width, height};
        if (art.rasters.size() < kSceneArtLines && art.known.insert(key).second)
            art.rasters.push_back({sprite, key});
    }
}

std::size_t TextureCache::preloading() const {
    return preloads_;
}

void TextureCache::adopt(Entry& entry) {
    SDL_Surface* surface = entry.pending->take();
    const bool opaque = entry.pending->opaque();
    entry.pending.reset();
    --preloads_;
    entry.raster = {};
    charge(entry, 0, 0);
    make(entry, surface, opaque ? 1 : 0);
    if (surface) SDL_FreeSurface(surface);
}

void TextureCache::adoptPreloads() {
    if (preloads_ == 0) return;
    std::size_t adopted = 0;
    for (auto& [key, entry] : entries_) {
        if (!entry.pending || !entry.pending->ready()) continue;
        if (adopted > 0 && adopted + entry.charged > kAdoptedBytesPerFrame) continue;
        adopted += entry.charged;
        adopt(entry);
        if (preloads_ == 0) return;
    }
}

const Raster* TextureCache::found(const Sprite& sprite, const Key& key, Entry& entry) {
    if (entry.pending) adopt(entry);
    if (entry.preloaded) {
        // Shown by the scene: made ahead when it loads again, as what it rasterised itself is.
        entry.preloaded = false;
        remember(sprite, key);
    }
    if (!entry.counted) {
        ++madePerSprite_[sprite.id()];
        entry.counted = true;
    }
    return entry.raster.texture || entry.queued ? &entry.raster : nullptr;
}

const Raster* TextureCache::rasterise(Entry& entry, const Sprite& sprite, int width, int height,
                                      const Key& key) {
    remember(sprite, key);
    if (batching_) {
        entry.made = entry.queued = true;
        queued_.push_back({&entry, {sprite, width, height}});
        return &entry.raster;
    }
    SDL_Surface* surface = height > 0 ? sprite.rasterise(width, height) : sprite.rasterise(width);
    const Raster* raster = make(entry, surface);
    if (surface) SDL_FreeSurface(surface);
    return raster;
}

void TextureCache::endBatch() {
    batching_ = false;
    if (queued_.empty()) return;
    std::vector<RasterRequest> requests;
    requests.reserve(queued_.size());
    for (const Queued& q : queued_) requests.push_back(q.request);
    Sprite::rasteriseAll(requests);
    for (std::size_t i = 0; i < queued_.size(); ++i) {
        queued_[i].entry->queued = false;
        make(*queued_[i].entry, requests[i].surface);
        if (requests[i].surface) SDL_FreeSurface(requests[i].surface);
    }
    queued_.clear();
}

void TextureCache::release(std::uint64_t sprite, const Entry& entry) {
    if (entry.pending) --preloads_;
    heldBytes_ -= entry.charged;
    if (entry.counted) {
        auto held = madePerSprite_.find(sprite);
        if (held != madePerSprite_.end() && --held->second <= 0) madePerSprite_.erase(held);
    }
    if (entry.raster.texture) dropTexture(entry.raster.texture);
}

void TextureCache::trim(std::uint64_t frame, std::size_t unusedBytes) {
    trimToBudget(
        entries_, unusedBytes,
        // Decoded pictures (width 0) are the sprite's only copy on the renderer: they stay.
        [frame](const auto& item) {
            return item.second.raster.texture && item.second.lastUsed < frame && item.first.width != 0;
        },
        [](const auto& item) { return item.second.lastUsed; },
        [](const auto& item) {
            return static_cast<std::size_t>(item.second.raster.width) * item.second.raster.height * 4;
        },
        [this](const auto& item) { release(item.first.sprite, item.second); });
}

std::size_t TextureCache::bytesUsedSince(std::uint64_t frame) const {
    std::size_t sum = 0;
    for (const auto& [key, entry] : entries_)
        if (entry.lastUsed >= frame)
            sum += static_cast<std::size_t>(entry.raster.width) * entry.raster.height * 4;
    return sum;
}

void TextureCache::dropTextures() {
    std::erase_if(entries_, [this](auto& item) {
        if (item.second.pending && !item.second.raster.texture) return false;
        release(item.first.sprite, item.second);
        return true;
    });
}

void TextureCache::sweep(std::uint64_t olderThan) {
    std::erase_if(entries_, [this, olderThan](auto& item) {
        if (item.second.lastUsed >= olderThan) return false;
        release(item.first.sprite, item.second);
        return true;
    });
}

}  // namespace engine
