// Log lines reach the player's terminal: outside text in them must not act on it.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/LogText.h"

namespace {

TEST(LogText, ControlBidiAndInvalidBytesAreEscapedAndPrintableTextKept) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    const std::vector<Case> cases = {
        {"plain", "refused to open 'http://127.0.0.1/a?b=1'", "refused to open 'http://127.0.0.1/a?b=1'"},
        {"accents and emoji stay", "Café – 日本 😀", "Café – 日本 😀"},
        {"terminal colour", "http://127.0.0.1/\x1b[31mRED", "http://127.0.0.1/\\e[31mRED"},
        {"newline, return, tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
        {"other C0 and DEL",
         std::string("a\x01"
                     "b\x7f"
                     "c\0d",
                     7),
         "a\\x01b\\x7Fc\\x00d"},
        {"C1 CSI",
         "x\xc2\x9b"
         "31m",
         "x\\u{009B}31m"},
        {"bidi override", "evil\xe2\x80\xaetxt.exe", "evil\\u{202E}txt.exe"},
        {"bidi isolate",
         "a\xe2\x81\xa6"
         "b",
         "a\\u{2066}b"},
        {"line separator",
         "a\xe2\x80\xa8"
         "b",
         "a\\u{2028}b"},
        {"stray continuation byte",
         "a\x80"
         "b",
         "a\\x80b"},
        {"cut short", "a\xe2\x80", "a\\xE2\\x80"},
        {"overlong slash", "a\xc0\xaf", "a\\xC0\\xAF"},
        {"surrogate", "a\xed\xa0\x80", "a\\xED\\xA0\\x80"},
        {"past U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::safeLogText(c.in), c.out);
        // The quick check must agree with the escaper: text counts as safe exactly when escaping
        // leaves it unchanged. Escaped output has to pass as well, so a second pass adds nothing.
        EXPECT_EQ(engine::isSafeLogText(c.in), c.in == c.out);
        EXPECT_TRUE(engine::isSafeLogText(engine::safeLogText(c.in)));
    }
}

TEST(LogText, EveryLineOfTheEngineLogIsWrittenSafe) {
    engine::setLogEcho(false);
    std::uint64_t from = engine::logNextSequence();
    // An escape sequence of this kind sets a terminal's window title. The kept line is escaped
    // already, so readers of the log need not do it again.
    engine::logWarning("download of http://127.0.0.1/\x1b]0;owned\x07 failed");
    const auto lines = engine::logLinesSince(from);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "download of http://127.0.0.1/\\e]0;owned\\x07 failed");
}

}  // namespace
