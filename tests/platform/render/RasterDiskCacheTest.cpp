#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/RasterDiskCache.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const std::string kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="2"/>)";

class RasterDiskCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // A folder of its own: the tests of this file run side by side in separate processes.
        dir_ = (folder_ / "rasters").string();
        setRasterDiskFolder(dir_);
        raster_ = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ARGB8888);
        auto* px = static_cast<Uint32*>(raster_->pixels);
        for (int i = 0; i < 8; ++i) px[i] = 0xFF000000u | static_cast<Uint32>(i * 0x112233);
    }
    void TearDown() override {
        SDL_FreeSurface(raster_);
        setRasterDiskFolder({});
    }
    std::string onlyFile() const {
        for (const auto& entry : fs::directory_iterator(dir_)) return entry.path().string();
        return {};
    }
    testsupport::TempDir folder_;
    std::string dir_;
    SDL_Surface* raster_ = nullptr;
};

TEST_F(RasterDiskCacheTest, AKeptRasterComesBackPixelForPixel) {
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 1), nullptr);
    keepRaster(kSvg, 4, 2, 1, *raster_);
    SDL_Surface* back = cachedRaster(kSvg, 4, 2, 1);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < 2; ++y)
        EXPECT_EQ(std::memcmp(static_cast<char*>(back->pixels) + y * back->pitch,
                              static_cast<char*>(raster_->pixels) + y * raster_->pitch, 16),
                  0);
    SDL_FreeSurface(back);
}

// Another picture, size or way of sizing is another raster; a changed picture is not served stale.
TEST_F(RasterDiskCacheTest, TheKeyIsTheWholePictureAndSize) {
    keepRaster(kSvg, 4, 2, 1, *raster_);
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 0), nullptr);
    EXPECT_EQ(cachedRaster(kSvg + " ", 4, 2, 1), nullptr);
    std::string changed = kSvg;
    changed[changed.size() - 3] = 'x';
    EXPECT_EQ(cachedRaster(changed, 4, 2, 1), nullptr);
}

TEST_F(RasterDiskCacheTest, ADamagedFileIsNotTaken) {
    keepRaster(kSvg, 4, 2, 1, *raster_);
    const std::string file = onlyFile();
    const auto size = fs::file_size(file);
    fs::resize_file(file, size - 1);
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 1), nullptr);
    { std::ofstream(file, std::ios::binary | std::ios::app) << "xy"; }
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 1), nullptr);
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << "not a raster at all, but long enough to read";
    }
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 1), nullptr);
}

TEST_F(RasterDiskCacheTest, OffWithoutAFolder) {
    setRasterDiskFolder({});
    keepRaster(kSvg, 4, 2, 1, *raster_);
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 1), nullptr);
    EXPECT_FALSE(fs::exists(dir_) && !fs::is_empty(dir_));
}

TEST_F(RasterDiskCacheTest, PruningRemovesTheOldestFirst) {
    keepRaster(kSvg, 4, 2, 1, *raster_);
    const std::string older = onlyFile();
    fs::last_write_time(older, fs::file_time_type::clock::now() - std::chrono::hours(2));
    keepRaster(kSvg, 4, 2, 0, *raster_);
    const auto each = fs::file_size(older);
    pruneRasterFolder(dir_, each * 2);  // within the limit: both stay
    EXPECT_TRUE(fs::exists(older));
    pruneRasterFolder(dir_, each + each / 2);
    EXPECT_FALSE(fs::exists(older));
    SDL_Surface* newer = cachedRaster(kSvg, 4, 2, 0);
    EXPECT_NE(newer, nullptr);
    SDL_FreeSurface(newer);
}

}  // namespace
