#include "platform/render/TextCache.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/CacheBudget.h"
#include "platform/render/LineBreak.h"
#include "platform/render/TintedCopies.h"

namespace engine {
namespace {

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Titles and buttons (bold text) are set in a rounded display face; body text stays DejaVu. A string
// with a character the display face lacks (the close cross, arrows) is set in DejaVu Bold instead, and
// so is every bold string on a machine without the display face.
constexpr const char* kDisplay = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
enum Face : int { kRegularFace = 0, kBoldFace = 1, kDisplayFace = 2 };
constexpr const char* kFacePaths[] = {kRegular, kBold, kDisplay};

// Each code point of UTF-8 `text`, in order; a broken sequence gives U+FFFD.
template <class F>
void forEachCodePoint(std::string_view text, F f) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > text.size()) {
            f(0xFFFDu);
            ++i;
            continue;
        }
        std::uint32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        f(cp);
        i += static_cast<std::size_t>(length);
    }
}
constexpr int kMaxPixelSize = 512;

}  // namespace

TextTexture::~TextTexture() {
    if (fill) dropTexture(fill);
    if (outline) dropTexture(outline);
    if (fillPixels) SDL_FreeSurface(fillPixels);
    if (outlinePixels) SDL_FreeSurface(outlinePixels);
}

std::size_t TextTexture::bytes() const {
    auto area = [](const SDL_Surface* s) { return s ? static_cast<std::size_t>(s->w) * s->h * 4 : 0; };
    return area(fillPixels) * (2 + fillTints.size()) + area(outlinePixels) * (2 + outlineTints.size());
}

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    for (int v : {k.style.pixelSize, k.style.bold ? 1 : 0, k.style.outline, k.style.wrapWidth, k.style.align})
        h = h * 1099511628211u ^ static_cast<std::size_t>(v);
    return h;
}

TextCache::TextCache() {
    ready_ = TTF_Init() == 0;
    if (!ready_) logError(std::string("text cannot be drawn: ") + TTF_GetError());
}

TextCache::~TextCache() {
    entries_.clear();
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* TextCache::font(int pixelSize, int face, int outline) {
    const std::uint64_t key = static_cast<std::uint64_t>(pixelSize) << 20 |
                              static_cast<std::uint64_t>(outline) << 2 | static_cast<std::uint64_t>(face);
    auto [it, inserted] = fonts_.try_emplace(key, nullptr);
    if (!inserted) return it->second;
    const char* path = kFacePaths[face];
    it->second = TTF_OpenFont(path, pixelSize);
    if (!it->second) {
        static bool logged[3] = {false, false, false};
        // A missing display face is no error: bold text is set in DejaVu Bold instead.
        if (!logged[face] && face != kDisplayFace)
            logError(std::string("font ") + path + " cannot be opened: " + TTF_GetError());
        logged[face] = true;
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(it->second, outline);
    return it->second;
}

int TextCache::faceFor(std::string_view text, const TextStyle& style) {
    if (!style.bold) return kRegularFace;
    TTF_Font* display = font(style.pixelSize, kDisplayFace, 0);
    if (!display) return kBoldFace;
    bool provided = true;
    forEachCodePoint(text, [&](std::uint32_t cp) {
        if (cp != '\n' && !TTF_GlyphIsProvided32(display, cp)) provided = false;
    });
    return provided ? kDisplayFace : kBoldFace;
}

SDL_Texture* TextCache::render(SDL_Renderer* renderer, TTF_Font* f, std::string_view text,
                               const TextStyle& style, int& w, int& h, SDL_Surface*& pixels) {
    static constexpr int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                      TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(f, kAlign[std::clamp(style.align, 0, 2)]);
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended_Wrapped(f, std::string(text).c_str(), SDL_Color{255, 255, 255, 255},
                                       static_cast<Uint32>(std::max(0, style.wrapWidth)));
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    w = surface->w;
    h = surface->h;
    if (!texture) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    pixels = surface;
    ++created_;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return texture;
}

std::shared_ptr<TextTexture> TextCache::get(SDL_Renderer* renderer, std::string_view text,
                                            const TextStyle& requested, std::uint64_t frame) {
    if (!ready_ || text.empty()) return nullptr;
    TextStyle style = requested;
    style.pixelSize = std::clamp(style.pixelSize, 1, kMaxPixelSize);
    style.outline = std::clamp(style.outline, 0, style.pixelSize);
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
    const int face = faceFor(text, style);
    TTF_Font* fillFont = font(style.pixelSize, face, 0);
    // Wrapped text is broken here, so that no paragraph ends in a lonely word; the outline follows the
    // same lines.
    std::string broken;
    TextStyle drawn = style;
    if (fillFont && style.wrapWidth > 0 && text.find(' ') != std::string_view::npos) {
        broken = withLineBreaks(text, style.wrapWidth, [fillFont](std::string_view line) {
            int w = 0, h = 0;
            return TTF_SizeUTF8(fillFont, std::string(line).c_str(), &w, &h) == 0 ? w : 0;
        });
        text = broken;
        drawn.wrapWidth = 0;  // the lines are set; the font library only honours them
    }
    if (fillFont)
        entry->fill = render(renderer, fillFont, text, drawn, entry->width, entry->height, entry->fillPixels);
    if (style.outline > 0 && entry->fill) {
        int w = 0, h = 0;
        TextStyle grown = drawn;
        grown.wrapWidth = drawn.wrapWidth > 0 ? drawn.wrapWidth + 2 * drawn.outline : 0;
        if (TTF_Font* f = font(style.pixelSize, face, style.outline))
            entry->outline = render(renderer, f, text, grown, w, h, entry->outlinePixels);
    }
    entries_.emplace(std::move(key), entry);
    return entry;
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
        return item.second.use_count() == 1 && item.second->lastUsed < olderThan;
    });
}

}  // namespace engine
