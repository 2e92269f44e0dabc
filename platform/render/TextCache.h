#pragma once
// TextCache: the fonts (TextSetting.h) and the rendered pictures of strings on one SDL renderer. Text is
// rendered in white and tinted when drawn, so a label that changes colour (a blinking timer) keeps its
// texture; a colour that holds is drawn from a tinted copy. Pictures no label holds any more are dropped
// after a while.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/TextSetting.h"
#include "platform/render/TintedCopies.h"

namespace engine {

struct TextTexture {
    std::string text;
    TextStyle style;
    SDL_Texture* fill = nullptr;        // white glyphs
    SDL_Texture* outline = nullptr;     // white glyphs grown by the outline width, or nullptr
    SDL_Surface* fillPixels = nullptr;  // the white glyphs' pixels, for tinted copies
    SDL_Surface* outlinePixels = nullptr;
    TintedCopies fillTints, outlineTints;  // the glyphs in the colours they are shown in
    int width = 0, height = 0;             // of the fill picture
    std::uint64_t lastUsed = 0;
    ~TextTexture();
    bool matches(std::string_view s, const TextStyle& st) const { return style == st && text == s; }
    /// About what its pictures take: each surface kept for tinting, its texture and its tinted copies.
    std::size_t bytes() const;
};

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// The picture of `text` in `style`, rendered on first use; nullptr for empty text or when the font
    /// cannot be opened (logged once).
    std::shared_ptr<TextTexture> get(SDL_Renderer* renderer, std::string_view text, const TextStyle& style,
                                     std::uint64_t frame);
    /// Drops the pictures that nobody holds and that were not used since `olderThan`.
    void sweep(std::uint64_t olderThan);
    /// Drops, oldest first, the pictures that nobody holds and that were not used in `frame` until
    /// those left take no more than `unusedBytes`: text that keeps changing (a percentage, a clock)
    /// leaves a picture behind at each change.
    void trim(std::uint64_t frame, std::size_t unusedBytes);

    /// Lets go of every picture's textures now, while the renderer they were made on lives (it is being
    /// replaced); the pictures keep their pixels, and makeTextures() makes them again on the new one, so
    /// a label holding a picture draws on with it.
    void dropTextures();
    void makeTextures(SDL_Renderer* renderer);

    std::size_t size() const { return entries_.size(); }
    std::uint64_t created() const { return created_; }
    /// Bytes of the pictures used in `frame` or later.
    std::size_t bytesUsedSince(std::uint64_t frame) const;

private:
    struct Key {
        std::string text;
        TextStyle style;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    /// The texture of white glyphs `pixels`, whose size it gives; nullptr when none could be made.
    SDL_Texture* texture(SDL_Renderer* renderer, SDL_Surface* pixels, int& w, int& h);

    std::unordered_map<Key, std::shared_ptr<TextTexture>, KeyHash> entries_;
    FontTable fonts_;
    Key probe_;  // lookup key, reused
    std::uint64_t created_ = 0;
    bool ready_ = false;
    bool joinedAhead_ = false;  // the strings set ahead are done with the fonts (TextsAhead.h)
};

}  // namespace engine
