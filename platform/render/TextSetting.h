#pragma once
// Setting a string in type: the fonts (DejaVu for body text, a rounded display face for bold titles and
// buttons) and the white pictures of a string's glyphs, its outline's too. No renderer is involved, so
// a start can set its first frame's strings on a thread of its own (TextsAhead.h) while the window
// opens; a FontTable is used by one thread at a time.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

struct TextStyle {
    int pixelSize = 32;
    bool bold = false;
    int outline = 0;    // outline width in pixels
    int wrapWidth = 0;  // pixels; 0 breaks only at '\n'
    int align = 0;      // 0 left, 1 centre, 2 right (for lines of different widths)
    bool operator==(const TextStyle&) const = default;
};

/// The largest pixel size a string is set at; TextStyle values past the limits are clamped to them.
inline constexpr int kMaxTextPixelSize = 512;
/// `style` within its limits: the size 1 to kMaxTextPixelSize, the outline 0 to the size.
TextStyle clampedTextStyle(TextStyle style);

/// The fonts opened so far, by size, face and outline; closed with the table. Needs TTF_Init.
///
/// A string of several lines is set line by line from the pictures of its lines, the lines it showed
/// lately held per font: the font library keeps a font's glyphs in 256 slots by glyph index, and letters
/// and digits share slots (in the display face 'S' and '3' do), so "SCORE\n320" set whole loads both
/// glyphs again at every setting, a millisecond for a number that changed. The lines are put together as
/// the library puts them (each line's own picture, its alpha or'd in, at the library's offsets); the
/// first such string of each font is set both ways and compared, and a font whose library lays lines out
/// otherwise is set whole from then on.
class FontTable {
public:
    FontTable() = default;
    ~FontTable();
    FontTable(const FontTable&) = delete;
    FontTable& operator=(const FontTable&) = delete;
    /// Closes every font opened so far (before the font library is let go).
    void close();
    /// `text` (no wrapping) set in white in `font`, lines aligned by `align` (TextStyle::align).
    SDL_Surface* setLines(TTF_Font* font, std::string_view text, int align);
    /// Whether `font`'s strings of several lines are now put together from their lines (see the top).
    bool setsByLines(TTF_Font* font) const;
    /// Line pictures held per font, at most.
    static constexpr std::size_t kLinesHeld = 24;
    /// The font of `face` (0 DejaVu, 1 DejaVu Bold, 2 the display face) at that size; nullptr when it
    /// cannot be opened (logged once a run, a missing display face not at all).
    TTF_Font* font(int pixelSize, int face, int outline);
    /// The face a string is set in: regular text DejaVu; bold text the display face when it has every
    /// character, else DejaVu Bold.
    int faceFor(std::string_view text, const TextStyle& style);

private:
    struct Line {
        std::string text;
        SDL_Surface* picture;  // nullptr: the library set nothing for it
        std::uint64_t used;
    };
    struct Lines {
        std::vector<Line> held;
        int newlineHeight = -1;  // the line break's own glyph counts in the height of the whole
        enum { Unchecked, Same, Different } layout = Unchecked;
    };
    /// The picture of one line, from those held or set now (and held).
    const Line& line(TTF_Font* font, Lines& lines, std::string_view text);
    SDL_Surface* composeLines(TTF_Font* font, Lines& lines, std::string_view text, int align);

    std::unordered_map<std::uint64_t, TTF_Font*> fonts_;
    std::unordered_map<TTF_Font*, Lines> lines_;
    std::uint64_t uses_ = 0;
};

/// A string's white glyphs and, for an outlined style, the glyphs grown by the outline; the owner frees
/// them.
struct TextPixels {
    SDL_Surface* fill = nullptr;
    SDL_Surface* outline = nullptr;
};
/// Sets non-empty `text` in a clamped `style`; wrapped text is broken here, so that no paragraph ends in
/// a lonely word. No fill when the font cannot be opened.
TextPixels setText(FontTable& fonts, std::string_view text, const TextStyle& style);

}  // namespace engine
