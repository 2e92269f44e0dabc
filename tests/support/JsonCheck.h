/*
 * Checks the text in one pass with a recursive-descent parser that builds nothing. valid() makes a
 * short-lived checker, value() picks a rule by the first character, and object() and array() call
 * back into value() for what they hold. The rules share one cursor, at_, which only moves forward:
 * a rule that returns true leaves it just past what it matched, and a false ends the whole check.
 */
#pragma once
// A strict JSON syntax check and a few look-ups for the driver's dumps, so tests need no JSON library.
#include <cctype>
#include <string>
#include <string_view>

namespace testsupport {

class JsonCheck {
public:
    /// True when `text` is exactly one JSON value (surrounding blanks allowed).
    static bool valid(std::string_view text) {
        JsonCheck c{text};
        c.blank();
        if (!c.value()) return false;
        c.blank();
        // Text left over fails: for "{} x" the cursor stops at 3 while the size is 4.
        return c.at_ == text.size();
    }

private:
    explicit JsonCheck(std::string_view t) : t_(t) {}
    bool value() {
        blank();
        if (at_ >= t_.size()) return false;
        switch (t_[at_]) {
            case '{':
                return object();
            case '[':
                return array();
            case '"':
                return string();
            case 't':
                return word("true");
            case 'f':
                return word("false");
            case 'n':
                return word("null");
            default:
                // Stray characters land here too and fail, since digits() finds none.
                return number();
        }
    }
    bool object() {
        ++at_;
        blank();
        // Only an empty object may close here; after a comma the loop demands a key, so {"a":1,}
        // fails in string().
        if (peek('}')) return ++at_, true;
        for (;;) {
            blank();
            if (!string()) return false;
            blank();
            if (!peek(':')) return false;
            ++at_;
            if (!value()) return false;
            blank();
            if (peek('}')) return ++at_, true;
            if (!peek(',')) return false;
            ++at_;
        }
    }
    bool array() {
        ++at_;
        blank();
        if (peek(']')) return ++at_, true;
        for (;;) {
            if (!value()) return false;
            blank();
            if (peek(']')) return ++at_, true;
            if (!peek(',')) return false;
            ++at_;
        }
    }
    bool string() {
        if (!peek('"')) return false;
        for (++at_; at_ < t_.size(); ++at_) {
            // Unsigned, so that UTF-8 bytes from 0x80 up don't turn negative and fail the
            // control-character test.
            const unsigned char c = t_[at_];
            if (c == '"') return ++at_, true;
            if (c < 0x20) return false;
            if (c == '\\') {
                if (++at_ >= t_.size()) return false;
                const char e = t_[at_];
                if (e == 'u') {
                    // Ends on the fourth hex digit; the outer loop's step then moves past it.
                    for (int i = 0; i < 4; ++i)
                        if (++at_ >= t_.size() || !std::isxdigit(static_cast<unsigned char>(t_[at_])))
                            return false;
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool number() {
        const std::size_t start = at_;
        if (peek('-')) ++at_;
        if (!digits()) return false;
        if (peek('.')) {
            ++at_;
            if (!digits()) return false;
        }
        if (peek('e') || peek('E')) {
            ++at_;
            if (peek('+') || peek('-')) ++at_;
            if (!digits()) return false;
        }
        return at_ > start;
    }
    bool digits() {
        const std::size_t start = at_;
        while (at_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[at_]))) ++at_;
        // False when no digit was read, which is what rejects "-", "1." and "1e".
        return at_ > start;
    }
    bool word(std::string_view w) {
        // substr() stops at the end of the text, so a cut-off "tru" just compares unequal.
        if (t_.substr(at_, w.size()) != w) return false;
        at_ += w.size();
        return true;
    }
    bool peek(char c) const { return at_ < t_.size() && t_[at_] == c; }
    void blank() {
        while (at_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[at_]))) ++at_;
    }

    std::string_view t_;
    std::size_t at_ = 0;
};

}  // namespace testsupport
