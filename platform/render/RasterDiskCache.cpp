#include "platform/render/RasterDiskCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {
namespace {

constexpr char kMagic[8] = {'G', 'R', 'A', 'S', 'T', 'E', 'R', '1'};
constexpr int kMaxSide = 8192;
constexpr std::uintmax_t kKeptBytes = 64u << 20;

struct Header {
    char magic[8];
    std::uint64_t hash;
    std::uint64_t svgBytes;
    std::int32_t width, height, mode, reserved;
};

std::string& folder() {
    static std::string f;
    return f;
}

std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

// The file of one raster; its header repeats the key, so a file under a clashing name is not taken.
std::string fileFor(std::uint64_t hash, int width, int height, int mode) {
    const SDL_version* image = IMG_Linked_Version();
    char name[96];
    std::snprintf(name, sizeof name, "/%016llx-%dx%d-%d-img%d.%d.%d.raw",
                  static_cast<unsigned long long>(hash), width, height, mode, image->major, image->minor,
                  image->patch);
    return folder() + name;
}

// Writes `path` aside, under a name of this process and `tag`, and renames it over `path` once whole: a
// reader, or another copy of the game keeping the same file, never sees half a file. A failed write
// leaves the old file as it was.
template <class Write>
void replaceThroughAside(const std::string& path, const std::string& tag, Write write) {
    const std::string aside =
        path + "." + std::to_string(static_cast<long long>(getpid())) + "-" + tag + ".new";
    std::error_code error;
    {
        std::ofstream out(aside, std::ios::binary | std::ios::trunc);
        if (!out) return;
        write(out);
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(aside, error);
            return;
        }
    }
    std::filesystem::rename(aside, path, error);
    if (error) std::filesystem::remove(aside, error);
}

}  // namespace

void setRasterDiskFolder(std::string f) {
    folder() = std::move(f);
    if (!folder().empty()) pruneRasterFolder(folder(), kKeptBytes);
}

void pruneRasterFolder(const std::string& dir, std::uintmax_t limit) {
    namespace fs = std::filesystem;
    struct Kept {
        fs::file_time_type when;
        std::uintmax_t bytes;
        fs::path path;
    };
    std::vector<Kept> kept;
    std::uintmax_t total = 0;
    std::error_code error;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error) || it->path().extension() != ".raw") continue;
        const std::uintmax_t bytes = it->file_size(error);
        if (error) continue;
        kept.push_back({it->last_write_time(error), bytes, it->path()});
        total += bytes;
    }
    if (total <= limit) return;
    // Past the limit, the oldest go until a quarter of it is free again: sizes a window was once
    // dragged through are not kept for ever.
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.when < b.when; });
    for (const Kept& k : kept) {
        if (total <= limit - limit / 4) break;
        if (fs::remove(k.path, error)) total -= k.bytes;
    }
}
const std::string& rasterDiskFolder() {
    return folder();
}

SDL_Surface* cachedRaster(std::string_view svg, int width, int height, int mode) {
    if (folder().empty() || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return nullptr;
    const std::uint64_t hash = fnv1a(svg);
    std::ifstream in(fileFor(hash, width, height, mode), std::ios::binary);
    if (!in) return nullptr;
    Header h{};
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 ||
        h.hash != hash || h.svgBytes != svg.size() || h.width != width || h.height != height ||
        h.mode != mode)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    bool whole = true;
    for (int y = 0; y < height && whole; ++y)
        whole = static_cast<bool>(
            in.read(static_cast<char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                    static_cast<std::streamsize>(row)));
    // A file cut short, or longer than its header says, is not trusted.
    if (!whole || in.peek() != std::char_traits<char>::eof()) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

void keepRaster(std::string_view svg, int width, int height, int mode, const SDL_Surface& raster) {
    if (folder().empty() || raster.w != width || raster.h != height || !raster.format ||
        raster.format->format != SDL_PIXELFORMAT_ARGB8888)
        return;
    std::error_code error;
    std::filesystem::create_directories(folder(), error);
    if (error) return;
    const std::uint64_t hash = fnv1a(svg);
    const std::string tag = std::to_string(reinterpret_cast<std::uintptr_t>(&raster));
    replaceThroughAside(fileFor(hash, width, height, mode), tag, [&](std::ofstream& out) {
        Header h{};
        std::memcpy(h.magic, kMagic, sizeof kMagic);
        h.hash = hash, h.svgBytes = svg.size(), h.width = width, h.height = height, h.mode = mode;
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        const std::size_t row = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            out.write(static_cast<const char*>(raster.pixels) + static_cast<std::size_t>(y) * raster.pitch,
                      static_cast<std::streamsize>(row));
    });
}

namespace {

// A scene's name as a file name: letters, digits, '-' and '_' kept, anything else '_'.
std::string sceneArtFile(std::string_view scene) {
    std::string name = "/scene-";
    for (char c : scene.substr(0, 64))
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' ? c : '_';
    return folder() + name + ".art";
}

}  // namespace

std::vector<std::string> sceneArt(std::string_view scene) {
    std::vector<std::string> lines;
    if (folder().empty()) return lines;
    std::ifstream in(sceneArtFile(scene));
    for (std::string line; lines.size() < kSceneArtLines && std::getline(in, line);)
        if (!line.empty() && line.size() < 1024) lines.push_back(line);
    return lines;
}

void keepSceneArt(std::string_view scene, const std::vector<std::string>& lines) {
    if (folder().empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder(), error);
    if (error) return;
    replaceThroughAside(sceneArtFile(scene), "art", [&](std::ofstream& out) {
        for (std::size_t i = 0; i < lines.size() && i < kSceneArtLines; ++i) out << lines[i] << '\n';
    });
}

}  // namespace engine
