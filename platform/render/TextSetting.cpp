#include "platform/render/TextSetting.h"

#include <algorithm>
#include <string>

#include "platform/core/Log.h"
#include "platform/render/LineBreak.h"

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

SDL_Surface* render(TTF_Font* f, std::string_view text, const TextStyle& style) {
    static constexpr int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                      TTF_WRAPPED_ALIGN_RIGHT};
    TTF_SetFontWrappedAlign(f, kAlign[std::clamp(style.align, 0, 2)]);
    return TTF_RenderUTF8_Blended_Wrapped(f, std::string(text).c_str(), SDL_Color{255, 255, 255, 255},
                                          static_cast<Uint32>(std::max(0, style.wrapWidth)));
}

}  // namespace

TextStyle clampedTextStyle(TextStyle style) {
    style.pixelSize = std::clamp(style.pixelSize, 1, kMaxTextPixelSize);
    style.outline = std::clamp(style.outline, 0, style.pixelSize);
    return style;
}

FontTable::~FontTable() {
    close();
}

void FontTable::close() {
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

TTF_Font* FontTable::font(int pixelSize, int face, int outline) {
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

int FontTable::faceFor(std::string_view text, const TextStyle& style) {
    if (!style.bold) return kRegularFace;
    TTF_Font* display = font(style.pixelSize, kDisplayFace, 0);
    if (!display) return kBoldFace;
    bool provided = true;
    forEachCodePoint(text, [&](std::uint32_t cp) {
        if (cp != '\n' && !TTF_GlyphIsProvided32(display, cp)) provided = false;
    });
    return provided ? kDisplayFace : kBoldFace;
}

TextPixels setText(FontTable& fonts, std::string_view text, const TextStyle& style) {
    TextPixels pixels;
    const int face = fonts.faceFor(text, style);
    TTF_Font* fillFont = fonts.font(style.pixelSize, face, 0);
    if (!fillFont) return pixels;
    // The outline follows the fill's lines.
    std::string broken;
    TextStyle drawn = style;
    if (style.wrapWidth > 0 && text.find(' ') != std::string_view::npos) {
        broken = withLineBreaks(text, style.wrapWidth, [fillFont](std::string_view line) {
            int w = 0, h = 0;
            return TTF_SizeUTF8(fillFont, std::string(line).c_str(), &w, &h) == 0 ? w : 0;
        });
        text = broken;
        drawn.wrapWidth = 0;  // the lines are set; the font library only honours them
    }
    pixels.fill = render(fillFont, text, drawn);
    if (style.outline > 0 && pixels.fill) {
        TextStyle grown = drawn;
        grown.wrapWidth = drawn.wrapWidth > 0 ? drawn.wrapWidth + 2 * drawn.outline : 0;
        if (TTF_Font* f = fonts.font(style.pixelSize, face, style.outline))
            pixels.outline = render(f, text, grown);
    }
    return pixels;
}

}  // namespace engine
