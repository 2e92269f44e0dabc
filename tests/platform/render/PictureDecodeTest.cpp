// Bounded decoding of downloaded pictures: honest pictures come out whole and downsized to where they
// are shown; bombs, damaged data, a passed time limit and a cancel are refused.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>

#include "platform/render/PictureDecode.h"
#include "platform/render/PictureDecoder.h"
#include "support/PictureBombs.h"

namespace {

using engine::decodeBoundedPicture;
using engine::DecodeBounds;
using engine::Failure;
using engine::PictureFit;
using engine::PixelSize;

// The pitch is in bytes, so it is divided by 4 to step over rows of 32-bit pixels. This holds only
// for surfaces with four bytes a pixel, such as the ARGB8888 ones the decoder returns.
std::uint32_t pixelAt(SDL_Surface* s, int x, int y) {
    return static_cast<const std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

TEST(PictureFitting, KeptSizeFitsTheShownSizeWithItsProportions) {
    struct Case {
        PixelSize declared;
        PictureFit fit;
        PixelSize kept;
    };
    // The tighter side sets the scale for both: 2048 x 512 shrinks by 810/2048, which makes the
    // height 202.5, kept as 203. A zero leaves that side unbounded, so {320, 0} halves 640 x 480
    // to 320 x 240.
    for (Case c : {Case{{2048, 2048}, {810, 410}, {410, 410}},
                   {{2048, 512}, {810, 410}, {810, 203}},
                   {{300, 100}, {810, 410}, {300, 100}},  // never enlarged
                   {{4000, 1}, {100, 100}, {100, 1}},     // at least one pixel
                   {{640, 480}, {0, 0}, {640, 480}},      // no bound
                   {{640, 480}, {320, 0}, {320, 240}}}) {
        SCOPED_TRACE(std::to_string(c.declared.width) + "x" + std::to_string(c.declared.height));
        EXPECT_EQ(engine::fittedSize(c.declared, c.fit), c.kept);
    }
}

TEST(PictureDecode, PngsComeOutWholeInEveryLayoutAndDownsizedToTheirFit) {
    struct Case {
        const char* name;
        bool interlaced;
        PictureFit fit;
        int width, height;
    };
    // An empty fit keeps 40 x 20, while {10, 10} divides both sides by 4. The interlaced cases
    // must give the same pixels although their rows arrive spread over several passes.
    for (Case c : {Case{"plain", false, {}, 40, 20},
                   {"interlaced", true, {}, 40, 20},
                   {"downsized", false, {10, 10}, 10, 5},
                   {"interlaced downsized", true, {10, 10}, 10, 5}}) {
        SCOPED_TRACE(c.name);
        const auto png = testsupport::pngWithRows(40, 20, testsupport::halvesPixels(40, 20), 0, c.interlaced);
        DecodeBounds bounds;
        bounds.fit = c.fit;
        auto r = decodeBoundedPicture(png, bounds);
        ASSERT_TRUE(r.ok()) << r.error();
        // On success the caller owns the surface and has to free it.
        SDL_Surface* s = r.value();
        EXPECT_EQ(s->w, c.width);
        EXPECT_EQ(s->h, c.height);
        EXPECT_EQ(s->format->format, SDL_PIXELFORMAT_ARGB8888);
        // Opposite corners are read because they lie farthest from the edge between the halves,
        // where downsizing may mix the colours.
        EXPECT_EQ(pixelAt(s, 0, 0), 0xffff0000u);                       // red on the left
        EXPECT_EQ(pixelAt(s, c.width - 1, c.height - 1), 0xff0000ffu);  // blue on the right
        SDL_FreeSurface(s);
    }
}

TEST(PictureDecode, APngBombIsInflatedOnlyAsFarAsItsDeclaredSizeNeeds) {
    // 16 x 16 pixels need 16 x 65 bytes; 64 MiB of zeros follow them in the same stream.
    const auto bomb = testsupport::pngBomb(16, 16, 64u << 20);
    // Each row is one filter byte plus 16 four-byte pixels, hence 65 and 1040 bytes in all.
    // Deflate shrinks by about 1032 to 1 at best, so the 64 MiB of zeros alone take some 65 KB,
    // and a result under 2000 bytes shows that they were left out.
    auto cut = engine::cutPngAtDeclaredData(bomb, {});
    ASSERT_TRUE(cut.ok()) << cut.error();
    EXPECT_LT(cut.value().size(), 2000u) << "of " << bomb.size() << " bytes";
    auto r = decodeBoundedPicture(bomb, {});
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value()->w, 16);
    // The last declared pixel must survive, or the cut would have come too early.
    EXPECT_EQ(pixelAt(r.value(), 15, 15), 0xff0000ffu);
    SDL_FreeSurface(r.value());
}

TEST(PictureDecode, JpegsDecodeScaledToTheirFitAndAScanBombIsRefused) {
    for (bool progressive : {false, true}) {
        SCOPED_TRACE(progressive ? "progressive" : "baseline");
        DecodeBounds bounds;
        bounds.fit = {100, 100};
        auto r = decodeBoundedPicture(testsupport::jpegPicture(512, 256, progressive), bounds);
        ASSERT_TRUE(r.ok()) << r.error();
        // 512 x 256 is bound by its width: 512/100 is 5.12, and 256/5.12 gives 50. Red is compared
        // with a margin, as JPEG is lossy and each kept column blends about five source columns.
        EXPECT_EQ(r.value()->w, 100);
        EXPECT_EQ(r.value()->h, 50);
        // The gradient runs from no red on the left to full red on the right.
        EXPECT_LT((pixelAt(r.value(), 0, 25) >> 16) & 0xff, 40u);
        EXPECT_GT((pixelAt(r.value(), 99, 25) >> 16) & 0xff, 215u);
        SDL_FreeSurface(r.value());
    }
    // The sides are small enough to pass the default size limit, so the refusal has to come from
    // the 400 scans. The message is checked for that reason, since other damage also reports
    // Damaged.
    auto bomb = decodeBoundedPicture(testsupport::jpegScanBomb(256, 256, 400), {});
    ASSERT_FALSE(bomb.ok());
    EXPECT_TRUE(bomb.is(Failure::Damaged));
    EXPECT_NE(bomb.error().find("scans"), std::string::npos) << bomb.error();
}

TEST(PictureDecode, DamagedCutShortAndOversizedPicturesAreRefused) {
    // With no extra zeros this is an ordinary, sound PNG.
    auto png = testsupport::pngBomb(32, 32, 0);
    auto jpeg = testsupport::jpegPicture(64, 64, false);
    // The bytes are taken by value, so the originals stay whole for the later cases.
    auto cutShort = [](std::vector<std::uint8_t> b) {
        b.resize(b.size() * 2 / 3);
        return b;
    };
    // Every seventh byte from a third of the way in is changed. The subtraction is unsigned, so
    // the input must be at least 20 bytes long.
    auto flipped = [](std::vector<std::uint8_t> b) {
        for (std::size_t i = b.size() / 3; i < b.size() - 20; i += 7) b[i] ^= 0x5a;
        return b;
    };
    DecodeBounds small;
    // Both the 32-pixel PNG and the 64-pixel JPEG exceed this side, so intact bytes are refused
    // for their size alone.
    small.maxSide = 16;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        DecodeBounds bounds;
    };
    std::vector<Case> cases = {{"png cut short", cutShort(png), {}},
                               {"png scrambled", flipped(png), {}},
                               {"png too large", png, small},
                               {"jpeg too large", jpeg, small},
                               {"not a picture", {'G', 'I', 'F', '8', '9', 'a'}, {}},
                               {"empty", {}, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = decodeBoundedPicture(c.bytes, c.bounds);
        // A surface returned against expectation is still freed before the checks report it.
        if (r.ok()) SDL_FreeSurface(r.value());
        EXPECT_FALSE(r.ok());
        EXPECT_TRUE(r.is(Failure::Damaged)) << r.error();
    }
    // A JPEG cut short still draws what arrived (libjpeg fills the rest grey), as browsers do.
    auto partial = decodeBoundedPicture(cutShort(jpeg), {});
    // Neither outcome is asserted; the call only has to return, and a surface it gives is
    // released.
    if (partial.ok()) SDL_FreeSurface(partial.value());
}

TEST(PictureDecode, APassedTimeLimitOrACancelStopsTheDecode) {
    const auto png = testsupport::pngBomb(256, 256, 0);
    const auto jpeg = testsupport::jpegPicture(256, 256, true);
    // Set before the decode starts, and held by pointer in the bounds, so it must outlive each
    // call that uses them.
    std::atomic<bool> cancelled{true};
    DecodeBounds late;
    late.deadline = std::chrono::steady_clock::now() - std::chrono::milliseconds(1);
    DecodeBounds stopped;
    stopped.cancelled = &cancelled;
    // Both pictures are sound, so the error must be Failed and not Damaged: a stopped decode says
    // nothing about the bytes.
    for (const DecodeBounds& bounds : {late, stopped})
        for (const auto* bytes : {&png, &jpeg}) {
            auto r = decodeBoundedPicture(*bytes, bounds);
            if (r.ok()) SDL_FreeSurface(r.value());
            EXPECT_FALSE(r.ok());
            EXPECT_TRUE(r.is(Failure::Failed)) << r.error();
        }
}

TEST(PictureDecoderWorker, DecodesOffTheCallingThreadAndShutdownAbandonsWhatIsQueued) {
    engine::PictureDecoder& decoder = engine::PictureDecoder::shared();
    auto ticket = decoder.submit(testsupport::pngBomb(64, 64, 0), {});
    // The result is taken only after done() is confirmed.
    decoder.waitFor(*ticket, 5000);
    ASSERT_TRUE(ticket->done());
    auto r = ticket->take();
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value()->w, 64);
    SDL_FreeSurface(r.value());

    // A queue of bombs: shutdown returns without decoding them, and every ticket ends.
    std::vector<engine::DecodeTicketPtr> queued;
    for (int i = 0; i < 8; ++i) queued.push_back(decoder.submit(testsupport::jpegScanBomb(512, 512, 90), {}));
    decoder.shutdown();
    // Results are left untaken, since a bomb may already have been started when shutdown came.
    // What matters is that each ticket reaches done(), or a caller waiting on one would never be
    // released.
    for (const auto& t : queued) {
        decoder.waitFor(*t, 1000);
        EXPECT_TRUE(t->done());
    }
    // A later picture starts a new worker.
    auto again = decoder.submit(testsupport::pngBomb(8, 8, 0), {});
    // This is the same shared decoder, so shutdown() must leave it able to accept work again.
    decoder.waitFor(*again, 5000);
    ASSERT_TRUE(again->done());
    auto a = again->take();
    ASSERT_TRUE(a.ok()) << a.error();
    SDL_FreeSurface(a.value());
}

}  // namespace
