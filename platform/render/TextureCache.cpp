#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace engine {

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TextureCache::make(SDL_Surface* surface) {
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
        logError(std::string("cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    ++created_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

SDL_Texture* TextureCache::get(const Sprite& sprite, float pixelWidth, float pixelHeight,
                               std::uint64_t frame) {
    if (!sprite.loaded()) return nullptr;
    Key key{sprite.id(), 0};
    if (sprite.isVector()) {
        // Rasterise wide enough that neither axis is magnified.
        const Vec2 natural = sprite.size();
        const float wide = std::max(std::fabs(pixelWidth), std::fabs(pixelHeight) * natural.x / natural.y);
        key.bucket = rasterBucket(wide);
    }
    auto [it, inserted] = entries_.try_emplace(key);
    it->second.lastUsed = frame;
    if (!inserted) return it->second.texture;
    if (sprite.isVector()) {
        if (SDL_Surface* surface = sprite.rasterise(key.bucket)) {
            it->second.texture = make(surface);
            SDL_FreeSurface(surface);
        }
    } else if (SDL_Surface* surface = sprite.surface()) {
        it->second.texture = make(surface);
    }
    return it->second.texture;
}

void TextureCache::sweep(std::uint64_t olderThan) {
    std::erase_if(entries_, [olderThan](auto& item) {
        if (item.second.lastUsed >= olderThan) return false;
        if (item.second.texture) SDL_DestroyTexture(item.second.texture);
        return true;
    });
}

}  // namespace engine
