// A server that sends decoding bombs and a flood of large pictures, all at once, as the house ads and the
// three promotion feeds could: every download ends within its limits, the bombs cost the frame nothing,
// and the pictures kept are the size they are shown at.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/render/PictureBudget.h"
#include "platform/render/PictureDecoder.h"
#include "platform/services/Http.h"
#include "support/LocalServer.h"
#include "support/PictureBombs.h"
#include "support/PngBytes.h"

namespace {

using engine::DownloadKind;
using engine::DownloadPtr;
using Clock = std::chrono::steady_clock;

// The poll's own processor time: what it costs the frame, whatever else the machine is running meanwhile.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

TEST(HostilePictures, BombsAndAFloodOfLargePicturesEndWithinTheirLimitsWithoutHoldingAPoll) {
    testsupport::LocalServer server;
    const auto jpegBomb = testsupport::jpegScanBomb(2048, 2048, 11700, true);
    const auto pngBomb = testsupport::pngBomb(16, 16, 256u << 20);
    ASSERT_LT(jpegBomb.size(), engine::HttpLimits{}.maxPictureBytes);
    server.binary("/bomb.jpg", jpegBomb, "image/jpeg");
    server.binary("/bomb.png", pngBomb, "image/png");
    for (int i = 0; i < 16; ++i)
        server.binary("/pic" + std::to_string(i) + ".png", testsupport::pngBytes(2048, 2048, 0x102030u * i),
                      "image/png");
    server.start();

    engine::HttpClient client;
    const engine::PictureFit shown{810, 410};
    std::vector<DownloadPtr> downloads;
    downloads.push_back(
        client.get({server.url("/bomb.jpg"), DownloadKind::Picture, "jpeg bomb", {}, {1080, 1920}}));
    downloads.push_back(
        client.get({server.url("/bomb.png"), DownloadKind::Picture, "png bomb", {}, {1080, 1920}}));
    for (int i = 0; i < 16; ++i)
        downloads.push_back(client.get(
            {server.url("/pic" + std::to_string(i) + ".png"), DownloadKind::Picture, "pic", {}, shown}));

    // Every download must end within the transfer's time-out and the decode limits: the worker takes the
    // pictures one at a time, each within its own limit. Each poll, the frame's share of the work, stays
    // far below a frame's budget however long a decode would take.
    const auto limit = std::chrono::milliseconds(engine::HttpLimits{}.totalTimeoutMs) +
                       std::chrono::duration<double>(engine::PictureDecoder::kDecodeSeconds) *
                           static_cast<double>(downloads.size());
    const auto began = Clock::now();
    double longestPollMs = 0;
    auto allDone = [&] {
        return std::all_of(downloads.begin(), downloads.end(), [](auto& d) { return d->done(); });
    };
    while (!allDone() && Clock::now() - began < limit) {
        const double before = threadMilliseconds();
        client.poll();
        longestPollMs = std::max(longestPollMs, threadMilliseconds() - before);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(allDone()) << "downloads still running after " << std::chrono::duration<double>(limit).count()
                           << " s";
    EXPECT_LT(longestPollMs, 250.0);

    const auto& jpeg = downloads[0]->result();
    EXPECT_FALSE(jpeg.ok());
    EXPECT_NE(jpeg.error.find("scans"), std::string::npos) << jpeg.error;
    const auto& png = downloads[1]->result();
    ASSERT_TRUE(png.ok()) << png.error;  // the 16 x 16 pixels themselves are fine; what follows is never read
    EXPECT_EQ(png.picture.size().x, 16);
    for (std::size_t i = 2; i < downloads.size(); ++i) {
        const auto& r = downloads[i]->result();
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.picture.size().x, 410);
        EXPECT_EQ(r.picture.size().y, 410);
    }
    EXPECT_LE(engine::PictureBudget::held(), engine::PictureBudget::kBytes);
}

}  // namespace
