#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/render/RasterDiskCache.h"
#include "support/SurfacePixels.h"
#include "support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

using testsupport::samePixels;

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

// What one start's first frame read or made, the next start reads ahead: its first frame has it even
// once the file is gone (asking for a missing raster first waits for the reading to end).
TEST_F(RasterDiskCacheTest, WhatAFirstFrameUsedIsReadAheadByTheNextStart) {
    keepRaster(kSvg, 4, 2, 1, *raster_);              // made by the first frame
    SDL_Surface* read = cachedRaster(kSvg, 4, 2, 0);  // a miss: not listed
    EXPECT_EQ(read, nullptr);
    firstFrameShown();
    keepRaster(kSvg, 4, 2, 0, *raster_);  // after the first frame: not listed

    setRasterDiskFolder(dir_);  // the next start
    readFirstFrameAhead();
    EXPECT_EQ(cachedRaster(kSvg + " ", 4, 2, 1), nullptr);
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().extension() == ".raw") fs::remove(entry.path());
    SDL_Surface* ahead = cachedRaster(kSvg, 4, 2, 1);
    ASSERT_NE(ahead, nullptr);
    EXPECT_TRUE(samePixels(ahead, raster_));
    SDL_FreeSurface(ahead);
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 1), nullptr);  // taken once; the file is gone
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 0), nullptr);  // never listed, never read ahead
}

// The list names files of the cache folder only; a raster read ahead is taken only for its own key.
TEST_F(RasterDiskCacheTest, TheFirstFrameListReachesNothingOutsideTheFolder) {
    keepRaster(kSvg, 4, 2, 1, *raster_);
    const fs::path kept = onlyFile();
    const std::string name = kept.filename().string();
    fs::copy_file(kept, fs::path(dir_).parent_path() / name);
    {
        std::ofstream(fs::path(dir_) / "first-frame.list")
            << "../" << name << "\n/" << name << "\n.hidden.raw\n";
    }
    fs::remove(kept);
    setRasterDiskFolder(dir_);
    readFirstFrameAhead();
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 1), nullptr);

    // The right name over another key's pixels: the header tells them apart.
    fs::copy_file(fs::path(dir_).parent_path() / name, kept);
    keepRaster(kSvg + " ", 4, 2, 1, *raster_);
    fs::path other;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().extension() == ".raw" && entry.path() != kept) other = entry.path();
    fs::copy_file(other, kept, fs::copy_options::overwrite_existing);
    { std::ofstream(fs::path(dir_) / "first-frame.list") << name << "\n"; }
    setRasterDiskFolder(dir_);
    readFirstFrameAhead();
    EXPECT_EQ(cachedRaster(kSvg, 4, 2, 1), nullptr);
}

}  // namespace
