/*
 * Hands out shared pictures of strings, one for each pair of text and clamped style. get() looks
 * the pair up and, on a miss, takes pixels set ahead or sets them now, turns them into textures
 * and stores the entry. Labels share ownership with the map, so a use count of 1 means that nobody
 * else holds a picture; trim() and sweep() remove only such entries. Hence each picture still held
 * is also in the map, where dropTextures() and makeTextures() reach it when the renderer is
 * replaced.
 */
#include "platform/render/TextCache.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/CacheBudget.h"
#include "platform/render/TextsAhead.h"
#include "platform/render/TintedCopies.h"

namespace engine {

TextTexture::~TextTexture() {
    if (fill) dropTexture(fill);
    if (outline) dropTexture(outline);
    if (fillPixels) SDL_FreeSurface(fillPixels);
    if (outlinePixels) SDL_FreeSurface(outlinePixels);
}

std::size_t TextTexture::bytes() const {
    auto area = [](const SDL_Surface* s) { return s ? static_cast<std::size_t>(s->w) * s->h * 4 : 0; };
    // Each surface counts once for itself, once for its texture and once for each tinted copy: a
    // 100 by 20 fill with three tints is 8000 * 5 = 40000 bytes. A missing surface counts as 0.
    return area(fillPixels) * (2 + fillTints.size()) + area(outlinePixels) * (2 + outlineTints.size());
}

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    for (int v : {k.style.pixelSize, k.style.bold ? 1 : 0, k.style.outline, k.style.wrapWidth, k.style.align})
        h = h * static_cast<std::size_t>(1099511628211u) ^
            static_cast<std::size_t>(v);  // 32 bits on the page
    return h;
}

TextCache::TextCache() {
    // While a window's first strings are being set, the font library is the setting thread's: the count
    // the start took for it becomes ours, and the fonts are touched only from the first get on.
    ready_ = adoptFontLibrary();
    if (!ready_) {
        finishTextsAhead();  // another cache took the count: the setting thread must be done first
        ready_ = TTF_Init() == 0;
    }
    if (!ready_) logError(std::string("text cannot be drawn: ") + TTF_GetError());
}

TextCache::~TextCache() {
    // The order matters: the setting thread must be done with the fonts before they are closed,
    // and they must be closed before TTF_Quit. The fonts_ member is destroyed only after this
    // body, too late for that, so it is closed by hand.
    finishTextsAhead();
    entries_.clear();
    fonts_.close();
    if (ready_) TTF_Quit();
}

SDL_Texture* TextCache::texture(SDL_Renderer* renderer, SDL_Surface* pixels, int& w, int& h) {
    if (!pixels) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, pixels);
    // The size is given even when the texture cannot be made.
    w = pixels->w;
    h = pixels->h;
    if (!texture) return nullptr;
    ++created_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

std::shared_ptr<TextTexture> TextCache::get(SDL_Renderer* renderer, std::string_view text,
                                            const TextStyle& requested, std::uint64_t frame) {
    if (!ready_ || text.empty()) return nullptr;
    if (!joinedAhead_) finishTextsAhead();
    joinedAhead_ = true;
    const TextStyle style = clampedTextStyle(requested);
    probe_.text.assign(text);  // reused, so a lookup that hits allocates nothing
    probe_.style = style;
    if (auto it = entries_.find(probe_); it != entries_.end()) {
        it->second->lastUsed = frame;
        return it->second;
    }
    Key key{probe_.text, style};
    auto entry = std::make_shared<TextTexture>();
    entry->text = key.text;
    entry->style = style;
    entry->lastUsed = frame;
    firstFrameSetText(text, style);
    std::optional<TextPixels> ahead = takeTextAhead(text, style);
    TextPixels pixels = ahead ? *ahead : setText(fonts_, text, style);
    entry->fill = texture(renderer, pixels.fill, entry->width, entry->height);
    if (entry->fill) {
        // Taking the surface out of pixels moves its ownership to the entry. What is left there,
        // because a texture failed, is freed below.
        entry->fillPixels = std::exchange(pixels.fill, nullptr);
        int w = 0, h = 0;
        entry->outline = texture(renderer, pixels.outline, w, h);
        if (entry->outline) entry->outlinePixels = std::exchange(pixels.outline, nullptr);
    }
    if (pixels.fill) SDL_FreeSurface(pixels.fill);
    if (pixels.outline) SDL_FreeSurface(pixels.outline);
    // Stored even when no fill could be made, so a string that fails is not set again on each
    // frame; its entry has a null fill.
    entries_.emplace(std::move(key), entry);
    return entry;
}

void TextCache::dropTextures() {
    for (auto& [key, picture] : entries_) {
        picture->fillTints.dropTextures();
        picture->outlineTints.dropTextures();
        // The null left behind tells makeTextures() what to make again and keeps ~TextTexture()
        // from dropping the texture twice. Tinted copies are dropped too, but makeTextures() does
        // not bring them back.
        if (picture->fill) dropTexture(std::exchange(picture->fill, nullptr));
        if (picture->outline) dropTexture(std::exchange(picture->outline, nullptr));
    }
}

void TextCache::makeTextures(SDL_Renderer* renderer) {
    for (auto& [key, picture] : entries_) {
        // The size is thrown away: the pixels are the same, so the entry's width and height still
        // hold.
        int w = 0, h = 0;
        if (picture->fillPixels && !picture->fill)
            picture->fill = texture(renderer, picture->fillPixels, w, h);
        if (picture->outlinePixels && !picture->outline)
            picture->outline = texture(renderer, picture->outlinePixels, w, h);
    }
}

void TextCache::trim(std::uint64_t frame, std::size_t unusedBytes) {
    trimToBudget(
        entries_, unusedBytes,
        [frame](const auto& item) { return item.second.use_count() == 1 && item.second->lastUsed < frame; },
        [](const auto& item) { return item.second->lastUsed; },
        [](const auto& item) { return item.second->bytes(); }, [](const auto&) {});
}

std::size_t TextCache::bytesUsedSince(std::uint64_t frame) const {
    std::size_t sum = 0;
    for (const auto& [key, picture] : entries_)
        if (picture->lastUsed >= frame) sum += picture->bytes();
    return sum;
}

void TextCache::sweep(std::uint64_t olderThan) {
    std::erase_if(entries_, [olderThan](const auto& item) {
        // The bound is strict: with olderThan 100, a picture last used in frame 100 stays.
        return item.second.use_count() == 1 && item.second->lastUsed < olderThan;
    });
}

}  // namespace engine
