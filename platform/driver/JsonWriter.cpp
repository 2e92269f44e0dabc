/*
 * Builds JSON text in one growing string. Every write except a closing bracket first calls
 * separate, which decides about the comma from two pieces of shared state: first_, a stack with
 * one flag per open container, and afterKey_, set between a key and its value. Callers must pair
 * begin and end calls and give each key one value; only closing with nothing open is asserted.
 */
#include "platform/driver/JsonWriter.h"

#include <cassert>
#include <cmath>
#include <cstdio>

namespace engine {

// For {"a":1,"b":2}, key a finds the flag true, so it adds no comma and clears the flag; 1 uses up
// afterKey_; key b finds the flag false and adds the comma. Outside any container nothing is
// added.
void JsonWriter::separate() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!first_.empty()) {
        if (!first_.back()) out_ += ',';
        first_.back() = false;
    }
}

JsonWriter& JsonWriter::beginObject() {
    separate();
    out_ += '{';
    // Pushed after separate, which has to act on the enclosing container's flag, not on the new
    // one.
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    assert(!first_.empty());
    first_.pop_back();
    out_ += '}';
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    separate();
    out_ += '[';
    first_.push_back(true);
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    assert(!first_.empty());
    first_.pop_back();
    out_ += ']';
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    out_ += escape(name);
    out_ += ':';
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    out_ += escape(text);
    return *this;
}

JsonWriter& JsonWriter::value(bool b) {
    separate();
    out_ += b ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t n) {
    separate();
    out_ += std::to_string(n);
    return *this;
}

JsonWriter& JsonWriter::value(std::uint64_t n) {
    separate();
    out_ += std::to_string(n);
    return *this;
}

JsonWriter& JsonWriter::value(double d) {
    separate();
    if (!std::isfinite(d)) {
        out_ += "null";
        return *this;
    }
    char buffer[32];
    // Nine significant digits tell any two floats apart; 0.1f comes out as 0.100000001.
    std::snprintf(buffer, sizeof buffer, "%.9g", d);
    out_ += buffer;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `rest` (1 to 4), or 0 when it is not one:
// a stray continuation byte, a truncated sequence, an over-long form, a surrogate or a code past U+10FFFF.
std::size_t utf8SequenceLength(std::string_view rest) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
    // Needs a non-empty view, since the first byte is read unchecked.
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    // 0xc0 and 0xc1 could only start over-long forms of ASCII, so two-byte leads begin at 0xc2.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // After 0xe0 a lower second byte would be over-long; after 0xed a higher one would be a
        // surrogate.
        if (lead == 0xe0) low = 0xa0;
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        // After 0xf0 a lower second byte would be over-long; after 0xf4 a higher one would pass
        // U+10FFFF.
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // Has to precede the reads of later bytes, which would otherwise run past the end of a cut-off
    // sequence.
    if (rest.size() < length) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xbf) return 0;
    return length;
}

}  // namespace

std::string JsonWriter::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else if (const std::size_t length = utf8SequenceLength(text.substr(i)); length > 0) {
                    out.append(text.substr(i, length));  // well-formed UTF-8 passes through
                    i += length;
                    continue;
                } else {
                    // Just one byte is consumed, so a cut-off e2 82 gives two replacements.
                    out += "\\ufffd";  // a byte that is no UTF-8: the replacement character, so the dump
                                       // stays JSON
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

}  // namespace engine
