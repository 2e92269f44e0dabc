/*
 * Turns a string and a style into white pixel surfaces, one for the fill and one for the outline.
 * setText() picks the face, breaks the lines with the fill font and renders both pictures from
 * that same broken text. Text with several plain lines goes through FontTable::setLines(), which
 * puts it together from held pictures of single lines once a comparison has shown that this gives
 * the library's own pixels for that font. FontTable owns the fonts and the line pictures; the
 * surfaces that setText() returns belong to the caller.
 */
#include "platform/render/TextSetting.h"

#include <algorithm>
#include <cstring>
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
// The values index kFacePaths and the logged flags, and fill the two lowest bits of the key in
// FontTable::font(), so a face above 3 would run into the outline bits.
enum Face : int { kRegularFace = 0, kBoldFace = 1, kDisplayFace = 2 };
constexpr const char* kFacePaths[] = {kRegular, kBold, kDisplay};

// Each code point of UTF-8 `text`, in order; a broken sequence gives U+FFFD.
template <class F>
void forEachCodePoint(std::string_view text, F f) {
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // Only one byte is skipped, so a sequence cut off by the end of the text gives one U+FFFD
        // for each byte left: E2 82 gives two.
        if (length == 0 || i + length > text.size()) {
            f(0xFFFDu);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9 the length is 2, C3 & 1F is 3,
        // and 3 << 6 | 29 gives E9 (all in hex).
        std::uint32_t cp = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        f(cp);
        i += static_cast<std::size_t>(length);
    }
}

constexpr SDL_Color kWhite{255, 255, 255, 255};

SDL_Surface* renderWhole(TTF_Font* f, std::string_view text, const TextStyle& style) {
    static constexpr int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                      TTF_WRAPPED_ALIGN_RIGHT};
    // The alignment is state of the font, which other styles share, so it is set before each
    // rendering.
    TTF_SetFontWrappedAlign(f, kAlign[std::clamp(style.align, 0, 2)]);
    return TTF_RenderUTF8_Blended_Wrapped(f, std::string(text).c_str(), kWhite,
                                          static_cast<Uint32>(std::max(0, style.wrapWidth)));
}

// Lines set apart only where the library would break at '\n' alone, and every line has something in it.
bool settableByLines(std::string_view text, const TextStyle& style) {
    if (style.wrapWidth > 0 || text.find('\n') == std::string_view::npos) return false;
    // The newline found above proves the text is not empty, so front() and back() are valid.
    // "a\nb" passes, while "\na", "a\n" and "a\n\nb" go to the library whole.
    if (text.find('\r') != std::string_view::npos || text.front() == '\n' || text.back() == '\n')
        return false;
    return text.find("\n\n") == std::string_view::npos;
}

// A missing surface counts as different, even from another missing one. Only the visible part of
// each row is compared, at 4 bytes a pixel, since padding may hold anything.
bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    const auto bytes = static_cast<std::size_t>(a->w) * 4;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + static_cast<std::ptrdiff_t>(y) * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + static_cast<std::ptrdiff_t>(y) * b->pitch,
                        bytes) != 0)
            return false;
    return true;
}

SDL_Surface* render(FontTable& fonts, TTF_Font* f, std::string_view text, const TextStyle& style) {
    if (settableByLines(text, style)) return fonts.setLines(f, text, style.align);
    return renderWhole(f, text, style);
}

}  // namespace

TextStyle clampedTextStyle(TextStyle style) {
    // The size comes first because it limits the outline: size 0 with outline 5 becomes size 1
    // with outline 1.
    style.pixelSize = std::clamp(style.pixelSize, 1, kMaxTextPixelSize);
    style.outline = std::clamp(style.outline, 0, style.pixelSize);
    return style;
}

FontTable::~FontTable() {
    close();
}

void FontTable::close() {
    for (auto& [font, lines] : lines_)
        for (const Line& l : lines.held)
            if (l.picture) SDL_FreeSurface(l.picture);
    // The lines are keyed by font pointer, so they must go together with the fonts: a font opened
    // later could get the same address. With both maps empty, a second close() does nothing.
    lines_.clear();
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

const FontTable::Line& FontTable::line(TTF_Font* font, Lines& lines, std::string_view text) {
    ++uses_;
    for (Line& l : lines.held)
        if (l.text == text) {
            l.used = uses_;
            return l;
        }
    // The line unused for longest goes. composeLines() keeps bare pointers to these pictures while
    // it asks for more lines; they stay valid because setLines() turns away strings with too many
    // lines, and the lines of the current string have the newest use numbers.
    if (lines.held.size() >= kLinesHeld) {
        auto oldest = std::min_element(lines.held.begin(), lines.held.end(),
                                       [](const Line& a, const Line& b) { return a.used < b.used; });
        if (oldest->picture) SDL_FreeSurface(oldest->picture);
        lines.held.erase(oldest);
    }
    const std::string owned(text);
    // A failed rendering is held as a null picture, which makes composeLines() give up.
    lines.held.push_back({owned, TTF_RenderUTF8_Blended(font, owned.c_str(), kWhite), uses_});
    return lines.held.back();
}

SDL_Surface* FontTable::composeLines(TTF_Font* font, Lines& lines, std::string_view text, int align) {
    std::vector<const SDL_Surface*> pictures;
    int width = 0, lineHeight = lines.newlineHeight;
    // Running while start <= size takes in the last line, which has no newline: "ab\nc" gives 0 to
    // 2, then 3 to 4, and start becomes 5 and ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const SDL_Surface* picture = line(font, lines, text.substr(start, end - start)).picture;
        if (!picture) return nullptr;
        pictures.push_back(picture);
        width = std::max(width, picture->w);
        lineHeight = std::max(lineHeight, picture->h);
        start = end + 1;
    }
    // As the library lays out lines broken at '\n' only: as wide as the widest line, each line a line
    // skip below the last, centred by halves taken apart.
    const int skip = TTF_FontLineSkip(font);
    // With a skip of 20, a tallest line of 24 and three lines, the height is 24 + 20 * 2 = 64.
    const int height = std::max(lineHeight, skip) + skip * (static_cast<int>(pictures.size()) - 1);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                              static_cast<std::ptrdiff_t>(y) * out->pitch);
        std::fill(row, row + width, 0x00FFFFFFu);  // white, clear
    }
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const SDL_Surface& p = *pictures[i];
        // Halving each width by itself matters for odd sizes: 100 / 2 - 51 / 2 is 25, while (100 -
        // 51) / 2 would be 24 and shift the line by a pixel.
        const int x0 = align == 2 ? width - p.w : align == 1 ? width / 2 - p.w / 2 : 0;
        const int y0 = static_cast<int>(i) * skip;
        for (int y = 0; y < p.h && y0 + y < height; ++y) {
            const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(p.pixels) +
                                                               static_cast<std::ptrdiff_t>(y) * p.pitch);
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) +
                                                 static_cast<std::ptrdiff_t>(y0 + y) * out->pitch) +
                       x0;
            // Only alpha is merged, as the colour is already white. Or-ing it in keeps what the
            // line above left where lines taller than the skip overlap.
            for (int x = 0; x < p.w; ++x) to[x] |= from[x] & 0xFF000000u;
        }
    }
    return out;
}

// True only after setLines() has compared a string in this font and found it equal. Using find()
// avoids adding an entry for a font that was only asked about.
bool FontTable::setsByLines(TTF_Font* font) const {
    const auto it = lines_.find(font);
    return it != lines_.end() && it->second.layout == Lines::Same;
}

SDL_Surface* FontTable::setLines(TTF_Font* font, std::string_view text, int align) {
    TextStyle whole;
    whole.align = std::clamp(align, 0, 2);
    whole.wrapWidth = 0;
    Lines& lines = lines_[font];
    const auto breaks = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    // A string's own lines are all held while it is put together.
    if (lines.layout == Lines::Different || breaks >= kLinesHeld / 2) return renderWhole(font, text, whole);
    // A negative height means not measured yet. A failed measurement is stored as 0, which is not
    // tried again and leaves the line height to the pictures.
    if (lines.newlineHeight < 0) {
        int w = 0, h = 0;
        lines.newlineHeight = TTF_SizeUTF8(font, "\n", &w, &h) == 0 ? h : 0;
    }
    SDL_Surface* composed = composeLines(font, lines, text, whole.align);
    if (lines.layout == Lines::Same && composed) return composed;
    SDL_Surface* reference = renderWhole(font, text, whole);
    // The first string set in a font decides for the later ones. If either surface is missing the
    // answer is Different, and the font is rendered whole from then on. A font already marked Same
    // gets here only when composing failed.
    lines.layout = samePixels(composed, reference) ? Lines::Same : Lines::Different;
    if (composed) SDL_FreeSurface(composed);
    return reference;
}

TTF_Font* FontTable::font(int pixelSize, int face, int outline) {
    // Size 24, outline 3 and face 2 pack into 24 << 20 | 3 << 2 | 2 = 25165838. Each outline width
    // has a font of its own, so the fill's font never has its outline changed, and held lines
    // never mix widths.
    const std::uint64_t key = static_cast<std::uint64_t>(pixelSize) << 20 |
                              static_cast<std::uint64_t>(outline) << 2 | static_cast<std::uint64_t>(face);
    auto [it, inserted] = fonts_.try_emplace(key, nullptr);
    // A font that failed to open is kept as null, so it is not tried again before close().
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
        // One missing character moves the whole string to the other bold face, so faces do not mix
        // within it. A newline is a line break, not a glyph, and is not looked up.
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
        // From here text is a view into broken, which therefore has to live until both pictures
        // are rendered.
        text = broken;
        drawn.wrapWidth = 0;  // the lines are set; the font library only honours them
    }
    pixels.fill = render(fonts, fillFont, text, drawn);
    if (style.outline > 0 && pixels.fill) {
        TextStyle grown = drawn;
        // Still above 0 only when the text has no space and so was not broken here. Outlined
        // glyphs are wider by the outline on either side, so a width of 200 with outline 2 becomes
        // 204.
        grown.wrapWidth = drawn.wrapWidth > 0 ? drawn.wrapWidth + 2 * drawn.outline : 0;
        // When this font or its rendering fails, the outline stays null and the fill is returned
        // alone.
        if (TTF_Font* f = fonts.font(style.pixelSize, face, style.outline))
            pixels.outline = render(fonts, f, text, grown);
    }
    return pixels;
}

}  // namespace engine
