#pragma once
// TextureCache: the textures of sprites on one SDL renderer. An SVG sprite gets one texture per raster
// size bucket it is shown at; a decoded picture gets one texture. Entries not used for a while are
// dropped, so a sprite that was shown once at many sizes does not hold them all.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "platform/render/Sprite.h"

namespace engine {

class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture to draw `sprite` at `pixelWidth` x `pixelHeight` on screen, or nullptr when it has no
    /// pixels. Valid until the next sweep.
    SDL_Texture* get(const Sprite& sprite, float pixelWidth, float pixelHeight, std::uint64_t frame);
    /// Drops entries unused since `olderThan`.
    void sweep(std::uint64_t olderThan);

    std::size_t size() const { return entries_.size(); }
    std::uint64_t created() const { return created_; }

private:
    struct Key {
        std::uint64_t sprite;
        int bucket;  // raster width of an SVG; 0 for a decoded picture
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>()(k.sprite * 8191u + k.bucket);
        }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    SDL_Texture* make(SDL_Surface* surface);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::uint64_t created_ = 0;
};

}  // namespace engine
