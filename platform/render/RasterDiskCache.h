#pragma once
// RasterDiskCache: SVG rasters kept on disk in the cache folder, named by a hash of the SVG's bytes,
// the size and the SDL_image that made them, so a window's later starts copy a level's art from disk
// instead of rasterising it again. Only a window turns it on: head-less runs rasterise afresh.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace engine {

/// Turns the disk cache on (with the folder it keeps rasters in) or, with an empty folder, off.
void setRasterDiskFolder(std::string folder);
/// Removes the oldest rasters of `dir` while they take more than `limit` bytes (down to 3/4 of it);
/// turning the cache on prunes its folder to 64 MB.
void pruneRasterFolder(const std::string& dir, std::uintmax_t limit);
/// The folder rasters are kept in; empty while the cache is off.
const std::string& rasterDiskFolder();

/// Starts reading, on a thread of its own, the rasters the last start's first frame read or made, so
/// this start's first frame takes them from memory: called as a window opens, before the display is
/// set up. Needs the cache on; reading is all it does, so a list that names other sizes costs nothing
/// but the reading. Main thread.
void readFirstFrameAhead();
/// The first frame is shown: the rasters it read or made are listed for the next start's
/// readFirstFrameAhead, and what was read ahead and not taken is freed. Main thread.
void firstFrameShown();

/// The raster of `svg` made at `width` x `height` by `mode` (how the caller sized it), read from the
/// cache as an ARGB8888 surface the caller frees; nullptr when it is not there, is damaged or the cache
/// is off.
SDL_Surface* cachedRaster(std::string_view svg, int width, int height, int mode);
/// Keeps an ARGB8888 raster for the lookup above; fails quietly (the next start rasterises again).
void keepRaster(std::string_view svg, int width, int height, int mode, const SDL_Surface& raster);

/// What the scene `scene` rasterised as it played, one line a raster as the texture cache wrote them
/// with keepSceneArt, at most kSceneArtLines; empty while the cache is off or nothing was kept.
std::vector<std::string> sceneArt(std::string_view scene);
/// Keeps `lines` for sceneArt(), replacing what was kept (written aside and renamed); fails quietly.
void keepSceneArt(std::string_view scene, const std::vector<std::string>& lines);
inline constexpr std::size_t kSceneArtLines = 1024;

}  // namespace engine
