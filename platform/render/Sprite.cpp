#include "platform/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/core/AppIdentity.h"
#include "platform/core/Decimal.h"
#include "platform/core/Log.h"
#include "platform/render/PictureBudget.h"
#include "platform/render/PictureDecode.h"
#include "platform/render/RasterDiskCache.h"
#include "platform/render/RasterWorker.h"

namespace engine {

struct Sprite::Data {
    std::string name;
    SpriteDef def;
    std::uint64_t id = 0;
    Vec2 size;
    std::vector<std::uint8_t> svg;   // the SVG source, rasterised on demand
    SDL_Surface* surface = nullptr;  // decoded PNG/JPEG
    mutable bool rasterFailed = false;
    std::size_t budgetBytes = 0;  // charged to the PictureBudget while the picture lives

    ~Data() {
        if (surface) SDL_FreeSurface(surface);
        if (budgetBytes) PictureBudget::release(budgetBytes);
    }
};

namespace {

std::uint64_t nextSpriteId = 1;
constexpr std::size_t kMaxFileBytes = 32u << 20;

void logOnce(const std::string& key, const std::string& line) {
    static std::unordered_set<std::string> logged;
    if (logged.insert(key).second) logError(line);
}

// Sprites of one path and definition share their picture. The key holds the numbers as they are: no
// formatting, since popups load their art by path while a cascade runs.
struct LoadKey {
    std::string path;
    float pixelsPerUnit, pivotX, pivotY;
    bool operator==(const LoadKey&) const = default;
};
struct LoadKeyHash {
    std::size_t operator()(const LoadKey& k) const {
        std::size_t h = std::hash<std::string>()(k.path);
        for (float v : {k.pixelsPerUnit, k.pivotX, k.pivotY})
            h = static_cast<std::size_t>(h * 1099511628211u) ^ std::hash<float>()(v);
        return h;
    }
};

bool endsWithSvg(std::string_view path) {
    if (path.size() < 4) return false;
    std::string_view ext = path.substr(path.size() - 4);
    return std::equal(ext.begin(), ext.end(), ".svg",
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// A decoded surface in one known format, so textures and read-backs behave the same for every source.
SDL_Surface* normalise(SDL_Surface* decoded) {
    if (!decoded) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(decoded);
    return converted;
}

std::shared_ptr<Sprite::Data> decode(std::string name, std::vector<std::uint8_t> bytes, bool svg,
                                     SpriteDef def) {
    auto data = std::make_shared<Sprite::Data>();
    data->name = std::move(name);
    data->def = def;
    data->id = nextSpriteId++;
    if (svg) {
        std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // Our art always states its size. (Asking SDL_image instead would leak its parse of a document
        // without dimensions.)
        data->size = svgNaturalSize(text);
        if (data->size.x <= 0 || data->size.y <= 0) {
            logOnce(data->name, "sprite " + data->name + " is not a readable SVG; it will not be drawn");
            data->size = {};
            return data;
        }
        data->svg = std::move(bytes);
        return data;
    }
    data->surface =
        normalise(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1));
    if (!data->surface) {
        logOnce(data->name, "sprite " + data->name + " could not be decoded (" + IMG_GetError() +
                                "); it will not be drawn");
        return data;
    }
    if (data->surface->w > kMaxRasterSide || data->surface->h > kMaxRasterSide) {
        logOnce(data->name, "sprite " + data->name + " is larger than " + std::to_string(kMaxRasterSide) +
                                " pixels a side; it will not be drawn");
        SDL_FreeSurface(data->surface);
        data->surface = nullptr;
        return data;
    }
    data->size = {static_cast<float>(data->surface->w), static_cast<float>(data->surface->h)};
    return data;
}

// Value of attribute `name` within the tag text, or empty.
std::string_view attribute(std::string_view tag, std::string_view name) {
    std::size_t at = 0;
    while ((at = tag.find(name, at)) != std::string_view::npos) {
        const bool wordStart = at == 0 || std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t p = at + name.size();
        while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
        if (wordStart && p < tag.size() && tag[p] == '=') {
            ++p;
            while (p < tag.size() && std::isspace(static_cast<unsigned char>(tag[p]))) ++p;
            if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) return {};
            const char quote = tag[p];
            const std::size_t end = tag.find(quote, p + 1);
            if (end == std::string_view::npos) return {};
            return tag.substr(p + 1, end - p - 1);
        }
        at += name.size();
    }
    return {};
}

// A length in pixels ("64", "64px", "64.5"); 0 for other units or garbage.
float pixelLength(std::string_view v) {
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    float value = 0;
    auto [end, ec] = decimalFromChars(v.data(), v.data() + v.size(), value);
    if (ec != std::errc() || value <= 0) return 0;
    std::string_view unit(end, v.data() + v.size() - end);
    while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.back()))) unit.remove_suffix(1);
    return unit.empty() || unit == "px" ? value : 0;
}

// Where the root <svg ...> tag stands: from its '<' up to (not including) its '>'; nullopt without one.
std::optional<std::pair<std::size_t, std::size_t>> svgRootTag(std::string_view document) {
    std::size_t start = document.find("<svg");
    while (start != std::string_view::npos && start + 4 < document.size() &&
           !std::isspace(static_cast<unsigned char>(document[start + 4])) && document[start + 4] != '>')
        start = document.find("<svg", start + 4);
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = document.find('>', start);
    if (end == std::string_view::npos) return std::nullopt;
    return std::pair{start, end};
}

}  // namespace

bool everyPixelCovers(const SDL_Surface& surface) {
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888) return false;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

Vec2 svgNaturalSize(std::string_view document) {
    const auto root = svgRootTag(document);
    if (!root) return {};
    const auto [start, end] = *root;
    const std::string_view tag = document.substr(start, end - start);
    const float w = pixelLength(attribute(tag, "width")), h = pixelLength(attribute(tag, "height"));
    if (w > 0 && h > 0) return {w, h};
    std::string_view box = attribute(tag, "viewBox");
    float values[4] = {};
    for (float& value : values) {
        while (!box.empty() && (std::isspace(static_cast<unsigned char>(box.front())) || box.front() == ','))
            box.remove_prefix(1);
        auto [next, ec] = decimalFromChars(box.data(), box.data() + box.size(), value);
        if (ec != std::errc()) return {};
        box.remove_prefix(static_cast<std::size_t>(next - box.data()));
    }
    if (values[2] <= 0 || values[3] <= 0) return {};
    return {values[2], values[3]};
}

std::string svgSizedTo(std::string_view document, int width, int height) {
    const auto root = svgRootTag(document);
    if (!root) return {};
    const auto [start, end] = *root;
    const Vec2 natural = svgNaturalSize(document);
    if (natural.x <= 0 || natural.y <= 0) return {};
    std::string tag = "<svg";
    bool hasViewBox = false;
    std::size_t p = start + 4;
    // Copy the attributes but the size and the aspect rule, which are replaced below.
    while (p < end) {
        while (p < end && std::isspace(static_cast<unsigned char>(document[p]))) ++p;
        const std::size_t nameStart = p;
        while (p < end && document[p] != '=' && document[p] != '/' &&
               !std::isspace(static_cast<unsigned char>(document[p])))
            ++p;
        const std::string_view name = document.substr(nameStart, p - nameStart);
        while (p < end && std::isspace(static_cast<unsigned char>(document[p]))) ++p;
        if (name.empty() || p >= end || document[p] != '=') {
            if (p < end && document[p] == '/') tag += '/';  // keeps a self-closing root as it was
            ++p;
            continue;
        }
        ++p;
        while (p < end && std::isspace(static_cast<unsigned char>(document[p]))) ++p;
        if (p >= end || (document[p] != '"' && document[p] != '\'')) return {};
        const std::size_t close = document.find(document[p], p + 1);
        if (close == std::string_view::npos || close >= end) return {};
        const std::string_view whole = document.substr(nameStart, close + 1 - nameStart);
        p = close + 1;
        if (name == "width" || name == "height" || name == "preserveAspectRatio") continue;
        if (name == "viewBox") hasViewBox = true;
        tag += ' ';
        tag += whole;
    }
    std::string out(document.substr(0, start));
    out += tag;
    out += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" preserveAspectRatio=\"none\"";
    if (!hasViewBox) {
        char box[96];
        std::snprintf(box, sizeof box, " viewBox=\"0 0 %g %g\"", natural.x, natural.y);
        out += box;
    }
    out += document.substr(end);
    return out;
}

int rasterBucket(float pixelWidth) {
    if (!(pixelWidth > 1)) return 8;  // also catches NaN
    const int want = static_cast<int>(std::min(std::ceil(pixelWidth), static_cast<float>(kMaxRasterSide)));
    int pow2 = 8;
    while (pow2 < want) pow2 *= 2;
    const int step = std::max(8, pow2 / 16);
    return std::min(kMaxRasterSide, (want + step - 1) / step * step);
}

Sprite Sprite::load(std::string_view assetPath, SpriteDef def) {
    // Built in a kept buffer: copies made in a cascade (a granted star's sparks) load pictures already
    // held, and the path of each would otherwise take the heap. loadFile copies what it keeps.
    static std::string path;
    path.assign(appIdentity().assetFolder).append("/").append(assetPath);
    return loadFile(path, def);
}

Sprite Sprite::loadFile(const std::string& path, SpriteDef def) {
    static std::unordered_map<LoadKey, std::weak_ptr<const Data>, LoadKeyHash> loaded;
    static LoadKey key;  // reused, so a load of a picture already held allocates nothing for its key
    key.path.assign(path);
    key.pixelsPerUnit = def.pixelsPerUnit, key.pivotX = def.pivot.x, key.pivotY = def.pivot.y;
    if (auto it = loaded.find(key); it != loaded.end())
        if (auto data = it->second.lock()) return Sprite(std::move(data));
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) {
        in.seekg(0, std::ios::end);
        const auto length = in.tellg();
        in.seekg(0);
        if (length > 0 && static_cast<std::size_t>(length) <= kMaxFileBytes) {
            bytes.resize(static_cast<std::size_t>(length));
            in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
            if (!in) bytes.clear();
        }
    }
    std::shared_ptr<Data> data;
    if (bytes.empty()) {
        logOnce(path, "sprite " + path + " is missing or unreadable; it will not be drawn");
        data = std::make_shared<Data>();
        data->name = path;
        data->def = def;
        data->id = nextSpriteId++;
    } else {
        data = decode(path, std::move(bytes), endsWithSvg(path), def);
    }
    loaded[key] = data;
    return Sprite(std::move(data));
}

Sprite Sprite::fromImageBytes(std::span<const std::uint8_t> bytes, std::string name, SpriteDef def) {
    Result<SDL_Surface*> decoded = decodeBoundedPicture(bytes, DecodeBounds{});
    if (!decoded.ok()) {
        logWarning("picture " + name + " will not be drawn: " + decoded.error());
        auto data = std::make_shared<Data>();
        data->name = std::move(name);
        data->def = def;
        data->id = nextSpriteId++;
        return Sprite(std::move(data));
    }
    return fromDecodedPicture(decoded.value(), std::move(name), def);
}

Sprite Sprite::fromDecodedPicture(SDL_Surface* surface, std::string name, SpriteDef def,
                                  std::size_t budgetBytes) {
    auto data = std::make_shared<Data>();
    data->name = std::move(name);
    data->def = def;
    data->id = nextSpriteId++;
    data->surface = surface;
    data->budgetBytes = budgetBytes;
    if (surface) data->size = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    return Sprite(std::move(data));
}

bool Sprite::loaded() const {
    return data_ && (data_->surface || !data_->svg.empty());
}
Vec2 Sprite::size() const {
    return data_ ? data_->size : Vec2{};
}
float Sprite::pixelsPerUnit() const {
    return data_ ? data_->def.pixelsPerUnit : 100.0f;
}
Vec2 Sprite::pivot() const {
    return data_ ? data_->def.pivot : Vec2{0.5f, 0.5f};
}
const std::string& Sprite::name() const {
    static const std::string none;
    return data_ ? data_->name : none;
}
std::uint64_t Sprite::id() const {
    return data_ ? data_->id : 0;
}
bool Sprite::isVector() const {
    return data_ && !data_->svg.empty();
}
SDL_Surface* Sprite::surface() const {
    return data_ ? data_->surface : nullptr;
}

// One raster being made: planned and finished on the calling thread (the failure record), read from the
// disk cache or decoded on any thread (SDL_image's SVG rasteriser keeps no shared state, and the disk
// cache writes each file aside under a name of its own).
struct Sprite::RasterWork {
    const Data* data = nullptr;
    std::string sized;     // the document rewritten to the exact size; empty: the source as it is
    int width = 0;         // asked of the rasteriser
    int decodeHeight = 0;  // 0: the height follows the proportions
    int height = 0;        // the raster's height
    int mode = 0;          // 0 proportional, 1 exact: part of the disk cache's key
    bool decode = false;   // false: nothing to do
    SDL_Surface* surface = nullptr;
};

Sprite::RasterWork Sprite::planRaster(int pixelWidth, int pixelHeight) const {
    RasterWork work;
    if (!isVector() || data_->rasterFailed) return work;
    work.data = data_.get();
    const std::string_view svg(reinterpret_cast<const char*>(data_->svg.data()), data_->svg.size());
    if (pixelHeight <= 0) {
        pixelWidth = std::clamp(pixelWidth, 1, kMaxRasterSide);
        // Keep the other side within the cap too, for very tall pictures.
        const float aspect = data_->size.y / data_->size.x;
        if (static_cast<float>(pixelWidth) * aspect > kMaxRasterSide)
            pixelWidth = std::max(1, static_cast<int>(kMaxRasterSide / aspect));
        work.width = pixelWidth;
        work.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(pixelWidth) * aspect)));
        work.mode = 0;
    } else {
        work.width = std::clamp(pixelWidth, 1, kMaxRasterSide);
        work.height = work.decodeHeight = std::clamp(pixelHeight, 1, kMaxRasterSide);
        work.mode = 1;
        work.sized = svgSizedTo(svg, work.width, work.height);
        if (work.sized.empty()) return work;  // fails in finishRaster
    }
    work.decode = true;
    return work;
}

namespace {
std::uint64_t madeByDrawing = 0;  // the drawing thread's alone
}  // namespace

std::uint64_t Sprite::rastersMadeByDrawing() {
    return madeByDrawing;
}

void Sprite::decodeRaster(RasterWork& work) {
    if (!work.decode) return;
    const std::string_view svg(reinterpret_cast<const char*>(work.data->svg.data()), work.data->svg.size());
    work.surface = cachedRaster(svg, work.width, work.height, work.mode);
    if (work.surface) return;
    const void* bytes = work.mode == 1 ? static_cast<const void*>(work.sized.data()) : work.data->svg.data();
    const std::size_t size = work.mode == 1 ? work.sized.size() : work.data->svg.size();
    SDL_RWops* src = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    work.surface = normalise(IMG_LoadSizedSVG_RW(src, work.width, work.decodeHeight));
    SDL_RWclose(src);
    if (work.surface && work.surface->h == work.height)
        keepRaster(svg, work.width, work.height, work.mode, *work.surface);
}

void Sprite::finishRaster(RasterWork& work) {
    if (!work.data || work.surface) return;
    const Data& data = *work.data;
    data.rasterFailed = true;
    logOnce(data.name, "sprite " + data.name + " could not be rasterised; it will not be drawn");
}

namespace {

// The rasters of one batch, taken one at a time by this thread and the worker; shared, so the worker
// may look for the next one after the batch has returned.
struct BatchTurns {
    std::atomic<std::size_t> next{0};
    std::size_t count = 0;
    std::mutex lock;
    std::condition_variable finished;
    std::size_t done = 0;  // under lock
};

}  // namespace

void Sprite::rasteriseAll(std::span<RasterRequest> requests) {
    std::vector<RasterWork> work;
    work.reserve(requests.size());
    std::vector<RasterWork*> toDecode;
    for (const RasterRequest& r : requests) work.push_back(r.sprite.planRaster(r.width, r.height));
    for (RasterWork& w : work)
        if (w.decode) toDecode.push_back(&w);
    madeByDrawing += toDecode.size();
    // Each picture is independent: the worker takes its share while this thread takes the rest.
    auto turns = std::make_shared<BatchTurns>();
    turns->count = toDecode.size();
    auto take = [turns, list = toDecode.data()] {
        for (std::size_t i; (i = turns->next.fetch_add(1)) < turns->count;) {
            decodeRaster(*list[i]);
            std::lock_guard<std::mutex> hold(turns->lock);
            if (++turns->done == turns->count) turns->finished.notify_all();
        }
    };
    if (toDecode.size() > 1) RasterWorker::shared().postUrgent(take);
    take();
    {
        std::unique_lock<std::mutex> hold(turns->lock);
        turns->finished.wait(hold, [&] { return turns->done == turns->count; });
    }
    for (std::size_t i = 0; i < requests.size(); ++i) {
        finishRaster(work[i]);
        requests[i].surface = work[i].surface;
    }
}

// Held by the pending raster and, while it runs, by the worker: a raster nobody waits for any more is
// freed with the last hold.
struct PendingRaster::State {
    Sprite sprite;  // keeps the picture the work reads
    Sprite::RasterWork work;
    RasterJobPtr job;
    bool opaque = false;
    ~State() {
        if (work.surface) SDL_FreeSurface(work.surface);
    }
};

std::unique_ptr<PendingRaster> Sprite::rasteriseLater(const RasterRequest& request) {
    auto state = std::make_shared<PendingRaster::State>();
    state->sprite = request.sprite;
    state->work = request.sprite.planRaster(request.width, request.height);
    std::weak_ptr<PendingRaster::State> weak = state;
    const double pixels =
        static_cast<double>(request.width) * (request.height > 0 ? request.height : request.width);
    state->job = std::make_shared<RasterJob>(
        [weak] {
            if (auto s = weak.lock()) {
                decodeRaster(s->work);
                s->opaque = s->work.surface && everyPixelCovers(*s->work.surface);
            }
        },
        pixels);
    if (state->work.decode) RasterWorker::shared().post(state->job);
    return std::make_unique<PendingRaster>(std::move(state));
}

PendingRaster::~PendingRaster() = default;

bool PendingRaster::opaque() const {
    return state_->opaque;
}

bool PendingRaster::ready() const {
    return !state_->work.decode || state_->job->done();
}

SDL_Surface* PendingRaster::take() {
    if (!ready()) ++madeByDrawing;  // wanted before the worker had it made
    if (state_->work.decode) state_->job->wait();
    Sprite::finishRaster(state_->work);
    SDL_Surface* surface = state_->work.surface;
    state_->work.surface = nullptr;
    state_->work.data = nullptr;  // a second take() neither records a failure nor hands out the raster
    return surface;
}

SDL_Surface* Sprite::rasterise(int pixelWidth) const {
    RasterRequest request{*this, pixelWidth, 0};
    rasteriseAll({&request, 1});
    return request.surface;
}

SDL_Surface* Sprite::rasterise(int pixelWidth, int pixelHeight) const {
    RasterRequest request{*this, std::max(1, pixelWidth), std::max(1, pixelHeight)};
    rasteriseAll({&request, 1});
    return request.surface;
}

}  // namespace engine
