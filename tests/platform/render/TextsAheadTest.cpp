// The strings a first frame set are listed, set again ahead by the next start, and taken pixel for pixel.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/TextCache.h"
#include "platform/render/TextsAhead.h"
#include "support/SurfacePixels.h"
#include "support/TempDir.h"

using namespace engine;

using testsupport::samePixels;
using testsupport::SoftTarget;

namespace {

TextStyle titleStyle() {
    TextStyle style;
    style.pixelSize = 27;
    style.bold = true;
    style.outline = 2;
    style.wrapWidth = 300;
    style.align = 1;
    return style;
}

class TextsAheadTest : public testing::Test {
protected:
    void TearDown() override { textsFirstFrameShown({}); }
    testsupport::TempDir folder_;
    SoftTarget target_;
};

// A first start sets its strings as it draws and lists them; the next sets them ahead, and its first
// frame's pictures are those a start without the list sets, to the pixel.
TEST_F(TextsAheadTest, TheNextStartSetsTheFirstFramesStringsAheadPixelForPixel) {
    const std::string text = "Getting the Stars\nready... \xc3\xa9";
    setTextsAhead(folder_.str());  // nothing listed yet
    {
        TextCache first;
        ASSERT_NE(first.get(target_.renderer, text, titleStyle(), 1), nullptr);
        textsFirstFrameShown(folder_.str());
        first.get(target_.renderer, "after the first frame", titleStyle(), 2);
        textsFirstFrameShown(folder_.str());
    }
    TextCache plain;
    const auto want = plain.get(target_.renderer, text, titleStyle(), 1);
    ASSERT_NE(want, nullptr);
    ASSERT_NE(want->outlinePixels, nullptr);

    setTextsAhead(folder_.str());
    finishTextsAhead();
    std::optional<TextPixels> ahead = takeTextAhead(text, titleStyle());
    ASSERT_TRUE(ahead.has_value());
    EXPECT_TRUE(samePixels(ahead->fill, want->fillPixels));
    EXPECT_TRUE(samePixels(ahead->outline, want->outlinePixels));
    SDL_FreeSurface(ahead->fill);
    SDL_FreeSurface(ahead->outline);
    EXPECT_FALSE(takeTextAhead(text, titleStyle()).has_value()) << "taken once";
    EXPECT_FALSE(takeTextAhead("after the first frame", titleStyle()).has_value()) << "never listed";
}

// As a window has it: the cache is made while the strings are being set, takes the start's count on the
// font library, and its first frame's picture is the one set ahead, made into a texture.
TEST_F(TextsAheadTest, ACacheMadeWhileTheStringsAreSetDrawsThemFromTheSetting) {
    const std::string text = "Link the Stars";
    setTextsAhead(folder_.str());
    {
        TextCache first;
        ASSERT_NE(first.get(target_.renderer, text, titleStyle(), 1), nullptr);
        textsFirstFrameShown(folder_.str());
    }
    TextCache plain;
    const auto want = plain.get(target_.renderer, text, titleStyle(), 1);
    ASSERT_NE(want, nullptr);

    setTextsAhead(folder_.str());
    TextCache window;
    const std::uint64_t before = window.created();
    const auto got = window.get(target_.renderer, text, titleStyle(), 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(window.created(), before + 2) << "the fill's texture and the outline's";
    EXPECT_TRUE(samePixels(got->fillPixels, want->fillPixels));
    EXPECT_TRUE(samePixels(got->outlinePixels, want->outlinePixels));
    EXPECT_FALSE(takeTextAhead(text, titleStyle()).has_value()) << "the cache took it";
    EXPECT_NE(window.get(target_.renderer, "set now", titleStyle(), 2), nullptr) << "the fonts work on";
}

// A damaged list sets what it can read and nothing else.
TEST_F(TextsAheadTest, LinesThatDoNotReadAsAStringAreLeftOut) {
    {
        std::ofstream list(folder_.path() / "first-frame-texts.list");
        list << "27 1 2 300 1 4f4b\n"      // "OK"
             << "27 1 2 300 1 4f4\n"       // half a byte
             << "27 1 2 300 1 zz\n"        // not hexadecimal
             << "27 1 2\n"                 // no string
             << "27 1 2 -5 1 4e4f\n"       // a negative wrap width
             << "99999 0 0 0 0 426967\n";  // "Big", past the largest size: clamped
    }
    setTextsAhead(folder_.str());
    finishTextsAhead();
    std::optional<TextPixels> ok = takeTextAhead("OK", titleStyle());
    ASSERT_TRUE(ok.has_value());
    EXPECT_NE(ok->fill, nullptr);
    SDL_FreeSurface(ok->fill);
    SDL_FreeSurface(ok->outline);
    EXPECT_FALSE(takeTextAhead("NO", titleStyle()).has_value());
    TextStyle big;
    big.pixelSize = 99999;
    std::optional<TextPixels> clamped = takeTextAhead("Big", big);
    ASSERT_TRUE(clamped.has_value());
    EXPECT_LE(clamped->fill->h, kMaxTextPixelSize * 2);
    SDL_FreeSurface(clamped->fill);
}

}  // namespace
