// Strings of several lines are put together from their lines' pictures: the very pixels the font library
// sets for the whole string, at every size, outline and alignment the game uses.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/TextSetting.h"
#include "support/SurfacePixels.h"

using namespace engine;

using testsupport::samePixels;

namespace {

class TextSettingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(TTF_Init(), 0); }
    void TearDown() override {
        fonts_.close();
        whole_.close();
        TTF_Quit();
    }
    // The library's own setting of the whole string, in a table of its own.
    SDL_Surface* setWhole(std::string_view text, const TextStyle& style, int outline) {
        TTF_Font* font = whole_.font(style.pixelSize, whole_.faceFor(text, style), outline);
        if (!font) return nullptr;
        static constexpr int kAlign[3] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER,
                                          TTF_WRAPPED_ALIGN_RIGHT};
        TTF_SetFontWrappedAlign(font, kAlign[style.align]);
        return TTF_RenderUTF8_Blended_Wrapped(font, std::string(text).c_str(), {255, 255, 255, 255}, 0);
    }
    FontTable fonts_, whole_;
};

}  // namespace

TEST_F(TextSettingTest, LinesPutTogetherGiveThePixelsOfTheWholeStringSetAtOnce) {
    // A score counting through its numbers, the other labels of a level's heads-up display, and lines
    // of every width order.
    const std::vector<std::string> strings = {"SCORE\n0",      "SCORE\n320",  "SCORE\n3333", "TARGET\n1500",
                                              "LEVEL\n7",      "Time\n0:59",  "X\n98765",    "SCORE\n-40",
                                              "one\ntwo\nsix", "Best\n12 340"};
    int compared = 0;
    for (bool bold : {false, true})
        for (int size : {12, 25, 50, 75})
            for (int outline : {0, 2, 6})
                for (int align : {0, 1, 2}) {
                    TextStyle style;
                    style.pixelSize = size;
                    style.bold = bold;
                    style.outline = outline;
                    style.align = align;
                    for (const std::string& text : strings) {
                        SCOPED_TRACE(text + " size " + std::to_string(size) + " outline " +
                                     std::to_string(outline) + " align " + std::to_string(align) +
                                     (bold ? " bold" : ""));
                        const TextPixels set = setText(fonts_, text, style);
                        SDL_Surface* fill = setWhole(text, style, 0);
                        SDL_Surface* edge = outline > 0 ? setWhole(text, style, outline) : nullptr;
                        ASSERT_NE(set.fill, nullptr);
                        EXPECT_TRUE(samePixels(set.fill, fill));
                        if (outline > 0) {
                            EXPECT_TRUE(samePixels(set.outline, edge));
                        }
                        ++compared;
                        for (SDL_Surface* s : {set.fill, set.outline, fill, edge})
                            if (s) SDL_FreeSurface(s);
                    }
                    // After the first string of each font, the rest were put together from lines.
                    const int face = fonts_.faceFor("SCORE\n0", style);
                    EXPECT_TRUE(fonts_.setsByLines(fonts_.font(size, face, 0)));
                    if (outline > 0) {
                        EXPECT_TRUE(fonts_.setsByLines(fonts_.font(size, face, outline)));
                    }
                }
    EXPECT_EQ(compared, 2 * 4 * 3 * 3 * static_cast<int>(strings.size()));
}

TEST_F(TextSettingTest, StringsTheLinesCannotStandForAreSetWhole) {
    TextStyle style;
    style.pixelSize = 25;
    style.align = 1;
    // An empty line, a break at either end, a carriage return, more lines than the table holds.
    std::string many;
    for (std::size_t i = 0; i < FontTable::kLinesHeld; ++i) many += std::to_string(i) + "\n";
    many += "end";
    for (const std::string text : {"SCORE\n\n320", "\nSCORE", "SCORE\n", "SCORE\r\n320", many.c_str()}) {
        SCOPED_TRACE(text);
        const TextPixels set = setText(fonts_, text, style);
        SDL_Surface* whole = setWhole(text, style, 0);
        EXPECT_TRUE(samePixels(set.fill, whole));
        for (SDL_Surface* s : {set.fill, set.outline, whole})
            if (s) SDL_FreeSurface(s);
    }
}
