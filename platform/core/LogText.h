#pragma once
// What a log line may carry to the player's terminal. Lines hold outside text (addresses from feeds and
// ad servers, file names, server errors), and a terminal acts on escape sequences and reorders text
// around bidi controls, so every line is made safe once, where the log writes it: control characters
// (C0, DEL, C1), bidi controls and line separators are written as escapes, as are bytes that are not
// valid UTF-8. Printable text, ASCII or not, is kept as it is.
#include <string>
#include <string_view>

namespace engine {

/// Whether `text` can be written as it is.
bool isSafeLogText(std::string_view text);
/// `text` with each unsafe character written as "\n", "\r", "\t", "\e", "\xHH" (a byte: C0 controls, DEL
/// and invalid UTF-8) or "\u{HHHH}" (C1 controls, bidi controls, line and paragraph separators).
std::string safeLogText(std::string_view text);

}  // namespace engine
