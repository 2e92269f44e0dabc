// libFuzzer target for downloaded pictures: any bytes go through the decoding that downloads get, within
// its bounds. The first byte picks the size the picture is shown at, so the downsizing paths are walked
// too. Any input must give a picture within its bounds or a reason, within the decode's time limit.
#include <SDL.h>

#include <cassert>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/render/PictureDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    engine::DecodeBounds bounds;
    const int fit = data[0] == 0 ? 0 : 1 + data[0] * 4;  // 0: as declared; else 5 to 1021 pixels a side
    bounds.fit = {fit, fit};
    bounds.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    engine::Result<SDL_Surface*> decoded = engine::decodeBoundedPicture(bytes, bounds);
    if (decoded.ok()) {
        SDL_Surface* s = decoded.value();
        assert(s && s->w >= 1 && s->h >= 1 && s->w <= bounds.maxSide && s->h <= bounds.maxSide);
        assert(fit == 0 || (s->w <= fit && s->h <= fit));
        SDL_FreeSurface(s);
    } else {
        assert(!decoded.error().empty());
    }
    engine::Result<std::vector<std::uint8_t>> cut = engine::cutPngAtDeclaredData(bytes, bounds);
    assert(!cut.ok() || cut.value().size() <= bytes.size() + 24);
    return 0;
}
