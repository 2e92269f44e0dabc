#pragma once
// Line breaking for wrapped text. Lines are filled greedily at blanks, as the font library would, and
// then a paragraph that would end in one lonely word takes the word before it along, when both fit:
// "Use power-ups to get quick / scores." reads better as "Use power-ups to get / quick scores.".
// Breaks the caller wrote ('\n') are kept. Plain arithmetic over a measuring function, so it is tested
// without a font.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Width of a piece of text in pixels.
using MeasureText = std::function<int(std::string_view)>;

/// The lines of `text` no wider than `width` (a word wider than that gets a line of its own).
std::vector<std::string> breakLines(std::string_view text, int width, const MeasureText& measure);

/// The same lines joined by '\n'.
std::string withLineBreaks(std::string_view text, int width, const MeasureText& measure);

}  // namespace engine
