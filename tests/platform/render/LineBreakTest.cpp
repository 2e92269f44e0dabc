/*
 * Checks how text is split into lines no wider than a pixel limit. A measuring function of fixed
 * character width is passed in, so each expected break follows from counting characters.
 */
#include <gtest/gtest.h>

#include "platform/render/LineBreak.h"

using namespace engine;

namespace {

// Every character 10 pixels wide.
int mono(std::string_view s) {
    return static_cast<int>(s.size()) * 10;
}

}  // namespace

TEST(LineBreak, LinesFillGreedilyAndALonelyLastWordTakesItsNeighbourAlong) {
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    };
    // At 270, "Use power-ups to get quick" fits with 260, leaving "scores." alone, so "quick"
    // moves down to join it. A word wider than the limit stays whole on its own line.
    for (const Case& c : {
             Case{"Use power-ups to get quick scores.", 270, {"Use power-ups to get", "quick scores."}},
             Case{"one two three", 80, {"one two", "three"}},  // "two three" is too wide to join
             Case{"short", 200, {"short"}},
             Case{"a b c d", 50, {"a b", "c d"}},
             Case{"first line\nsecond one here", 110, {"first line", "second", "one here"}},
             Case{"a muchtoolongword b", 60, {"a", "muchtoolongword", "b"}},
             Case{"", 100, {""}},
             Case{"two  blanks", 200, {"two blanks"}},
         }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(breakLines(c.text, c.width, mono), c.lines);
    }
    EXPECT_EQ(withLineBreaks("Use power-ups to get quick scores.", 270, mono),
              "Use power-ups to get\nquick scores.");
}
