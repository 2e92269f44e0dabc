/*
 * Decides whether text may go to a terminal unchanged and, if not, rewrites it with visible
 * escapes. Both public functions step through the text one UTF-8 sequence at a time with the same
 * decoder and the same set of refused code points, so they agree on what needs escaping. The
 * rewrite begins with the check, so text that passes is simply copied.
 */
#include "platform/core/LogText.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

// Length of the valid UTF-8 sequence at the start of `s` and its code point; 0 when it is not one
// (cut short, a stray continuation byte, an overlong form, a surrogate, past U+10FFFF).
std::size_t decodeUtf8(std::string_view s, char32_t& cp) {
    // The first byte is read unchecked, so `s` must not be empty; both callers pass a substring
    // that starts inside the text.
    const auto b0 = static_cast<unsigned char>(s[0]);
    std::size_t n;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xe0) == 0xc0) {
        // min is the smallest code point that needs this length, so a smaller result is an
        // overlong form: C0 80 decodes to 0, below 0x80, and is refused.
        n = 2, min = 0x80, cp = b0 & 0x1f;
    } else if ((b0 & 0xf0) == 0xe0) {
        n = 3, min = 0x800, cp = b0 & 0x0f;
    } else if ((b0 & 0xf8) == 0xf0) {
        n = 4, min = 0x10000, cp = b0 & 0x07;
    } else {
        return 0;
    }
    if (s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xc0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        cp = (cp << 6) | (b & 0x3f);
    }
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return 0;
    return n;
}

bool unsafeCodePoint(char32_t cp) {
    return cp < 0x20 || cp == 0x7f || (cp >= 0x80 && cp <= 0x9f) || cp == 0x061c || cp == 0x200e ||
           cp == 0x200f || (cp >= 0x2028 && cp <= 0x202e) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

bool isSafeLogText(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 0x20 && b < 0x7f) {  // the common case: plain ASCII
            ++i;
            continue;
        }
        char32_t cp = 0;
        const std::size_t n = decodeUtf8(text.substr(i), cp);
        if (n == 0 || unsafeCodePoint(cp)) return false;
        i += n;
    }
    return true;
}

std::string safeLogText(std::string_view text) {
    if (isSafeLogText(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + 16);
    char buf[16];
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        const std::size_t n = decodeUtf8(text.substr(i), cp);
        if (n == 0) {  // not UTF-8: the byte itself
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += buf;
            // Only one byte is skipped, so a valid sequence right after a broken one is still
            // found and kept.
            ++i;
            continue;
        }
        if (!unsafeCodePoint(cp)) {
            out.append(text.substr(i, n));
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp == 0x1b) {
            out += "\\e";
        } else if (cp < 0x80) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(cp));
            out += buf;
        } else {
            std::snprintf(buf, sizeof buf, "\\u{%04X}", static_cast<unsigned>(cp));
            out += buf;
        }
        i += n;
    }
    return out;
}

}  // namespace engine
