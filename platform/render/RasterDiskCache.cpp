#include "platform/render/RasterDiskCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "platform/render/ReplaceAside.h"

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

// One raster file as read: its header and its pixels (an ARGB8888 surface), or no pixels when it is not
// there, is damaged, or is longer or shorter than its header says.
struct RasterFile {
    std::string path;
    Header header{};
    SDL_Surface* pixels = nullptr;
};

RasterFile readRasterFile(const std::string& path) {
    RasterFile file{path};
    std::ifstream in(path, std::ios::binary);
    Header& h = file.header;
    if (!in || !in.read(reinterpret_cast<char*>(&h), sizeof h) ||
        std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.width < 1 || h.height < 1 ||
        h.width > kMaxSide || h.height > kMaxSide)
        return file;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return file;
    const std::size_t row = static_cast<std::size_t>(h.width) * 4;
    bool whole = true;
    if (static_cast<std::size_t>(surface->pitch) == row) {  // the rows follow each other: one read
        whole = static_cast<bool>(
            in.read(static_cast<char*>(surface->pixels),
                    static_cast<std::streamsize>(row * static_cast<std::size_t>(h.height))));
    } else {
        for (int y = 0; y < h.height && whole; ++y)
            whole = static_cast<bool>(
                in.read(static_cast<char*>(surface->pixels) + static_cast<std::size_t>(y) * surface->pitch,
                        static_cast<std::streamsize>(row)));
    }
    // A file cut short, or longer than its header says, is not trusted.
    if (!whole || in.peek() != std::char_traits<char>::eof()) {
        SDL_FreeSurface(surface);
        return file;
    }
    file.pixels = surface;
    return file;
}

bool keyMatches(const Header& h, std::uint64_t hash, std::size_t svgBytes, int width, int height, int mode) {
    return h.hash == hash && h.svgBytes == svgBytes && h.width == width && h.height == height &&
           h.mode == mode;
}

// The rasters the first frame of a start read or made are listed when it is shown; the next start reads
// them on a thread of its own while the window opens, and its first frame takes them from memory.
constexpr const char* kFirstFrameList = "/first-frame.list";
constexpr std::size_t kFirstFrameFiles = 64;
constexpr std::uintmax_t kFirstFrameBytes = 96u << 20;  // a 4K tablet's few screen-wide pictures

// A listed name is a raster file's own name in the folder, nothing else.
bool plainRasterName(const std::string& name) {
    return !name.empty() && name.size() < 96 && name.ends_with(".raw") &&
           std::all_of(
               name.begin(), name.end(),
               [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }) &&
           name.front() != '.';
}

class FirstFrame {
public:
    // Reads the listed rasters of `dir` on a thread; what was read waits for take(). Main thread.
    void readAhead(const std::string& dir) {
        finish();
        std::vector<std::string> names;
        std::ifstream in(dir + kFirstFrameList);
        for (std::string line; names.size() < kFirstFrameFiles && std::getline(in, line);)
            if (plainRasterName(line)) names.push_back(line);
        listed_ = names;
        if (names.empty()) return;
        {
            std::lock_guard lock(mutex_);
            reading_ = true;
        }
        try {
            worker_ = std::thread([this, dir, names] { readAll(dir, names); });
        } catch (const std::system_error&) {  // no thread to be had: the first frame reads for itself
            std::lock_guard lock(mutex_);
            reading_ = false;
        }
    }
    // The reading thread's work.
    void readAll(const std::string& dir, const std::vector<std::string>& names) {
        std::vector<RasterFile> files;
        std::uintmax_t bytes = 0;
        for (const std::string& name : names) {
            RasterFile file = readRasterFile(dir + "/" + name);
            if (!file.pixels) continue;
            bytes += static_cast<std::uintmax_t>(file.pixels->pitch) * static_cast<unsigned>(file.pixels->h);
            files.push_back(std::move(file));
            if (bytes > kFirstFrameBytes) break;
        }
        std::lock_guard lock(mutex_);
        read_ = std::move(files);
        reading_ = false;
        readDone_.notify_all();
    }
    // The raster read ahead from `path`, if it holds that key: the caller's to free. Waits for the
    // reading to end. Any thread.
    SDL_Surface* take(const std::string& path, std::uint64_t hash, std::size_t svgBytes, int width,
                      int height, int mode) {
        std::unique_lock lock(mutex_);
        readDone_.wait(lock, [this] { return !reading_; });
        for (RasterFile& file : read_) {
            if (file.path != path || !file.pixels) continue;
            SDL_Surface* pixels = std::exchange(file.pixels, nullptr);
            if (keyMatches(file.header, hash, svgBytes, width, height, mode)) return pixels;
            SDL_FreeSurface(pixels);
        }
        return nullptr;
    }
    // A raster the first frame read or made, for the list. Any thread.
    void used(const std::string& path) {
        std::lock_guard lock(mutex_);
        if (shown_ || used_.size() >= kFirstFrameFiles) return;
        std::string name = path.substr(path.find_last_of('/') + 1);
        if (std::find(used_.begin(), used_.end(), name) == used_.end()) used_.push_back(std::move(name));
    }
    // The first frame is shown: what it used is listed for the next start (when that changed), what
    // was read ahead and not taken is let go. Main thread.
    void shown(const std::string& dir) {
        if (worker_.joinable()) worker_.join();
        std::vector<std::string> used;
        {
            std::lock_guard lock(mutex_);
            if (shown_) return;
            shown_ = true;
            used = used_;
            freeRead();
        }
        if (dir.empty() || used.empty() || used == listed_) return;
        replaceThroughAside(dir + kFirstFrameList, "first", [&](std::ofstream& out) {
            for (const std::string& name : used) out << name << '\n';
        });
    }
    // Back to a start's beginning: the cache turned on anew, or off. Main thread.
    void finish() {
        if (worker_.joinable()) worker_.join();
        std::lock_guard lock(mutex_);
        freeRead();
        used_.clear();
        listed_.clear();
        shown_ = false;
    }
    ~FirstFrame() { finish(); }

private:
    void freeRead() {
        for (RasterFile& file : read_)
            if (file.pixels) SDL_FreeSurface(file.pixels);
        read_.clear();
    }
    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable readDone_;
    bool reading_ = false;  // under mutex_, as is all below
    std::vector<RasterFile> read_;
    std::vector<std::string> used_;
    bool shown_ = false;
    std::vector<std::string> listed_;  // main thread only
};

FirstFrame& firstFrame() {
    static FirstFrame f;
    return f;
}

}  // namespace

void setRasterDiskFolder(std::string f) {
    firstFrame().finish();
    folder() = std::move(f);
    if (!folder().empty()) pruneRasterFolder(folder(), kKeptBytes);
}

void readFirstFrameAhead() {
    if (!folder().empty()) firstFrame().readAhead(folder());
}

void firstFrameShown() {
    firstFrame().shown(folder());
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
    const std::string path = fileFor(hash, width, height, mode);
    SDL_Surface* ahead = firstFrame().take(path, hash, svg.size(), width, height, mode);
    RasterFile file = ahead ? RasterFile{path, {}, ahead} : readRasterFile(path);
    if (file.pixels && !ahead && !keyMatches(file.header, hash, svg.size(), width, height, mode)) {
        SDL_FreeSurface(file.pixels);
        return nullptr;
    }
    if (file.pixels) firstFrame().used(path);
    return file.pixels;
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
    const std::string path = fileFor(hash, width, height, mode);
    firstFrame().used(path);
    replaceThroughAside(path, tag, [&](std::ofstream& out) {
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
