// The tutorial's page texts, broken as the renderer breaks them, leave no word alone on a last line at
// the sizes a 360- and a 720-pixel-wide portrait window show them.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "levels/player/ProductInfo.h"
#include "platform/render/LineBreak.h"

using namespace glimmer;

TEST(TutorialWrap, NoPageEndsInALonelyWordAt360And720PixelsWide) {
    ASSERT_EQ(TTF_Init(), 0);
    for (int windowWidth : {360, 720}) {
        const float scale = static_cast<float>(windowWidth) / 1080;  // a 9:16 window fits the width
        // The tutorial's text: 48 reference pixels, bold, in an 800-wide box.
        TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                      static_cast<int>(std::lround(48 * scale)));
        ASSERT_NE(font, nullptr);
        const int width = static_cast<int>(800 * scale);
        auto measure = [font](std::string_view s) {
            int w = 0, h = 0;
            TTF_SizeUTF8(font, std::string(s).c_str(), &w, &h);
            return w;
        };
        for (const std::string& page : ProductInfo::tutorialTextStrings) {
            SCOPED_TRACE(std::to_string(windowWidth) + ": " + page);
            const std::vector<std::string> lines = engine::breakLines(page, width, measure);
            for (const std::string& line : lines) EXPECT_LE(measure(line), width) << line;
            if (lines.size() >= 2) {
                EXPECT_NE(lines.back().find(' '), std::string::npos) << lines.back();
            }
        }
        TTF_CloseFont(font);
    }
    TTF_Quit();
}
