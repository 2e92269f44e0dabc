// libFuzzer target for what servers send the game: the ad server's answer and a picture's header. Any
// input must give an answer with an http(s) picture or a reason, and a size or nothing, without a crash.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/services/HouseAdNetwork.h"
#include "platform/services/Http.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::HouseAdAnswer answer = engine::parseHouseAdAnswer(text);
    assert(answer.fill ? engine::isDownloadableAddress(answer.image) && answer.error.empty()
                       : !answer.error.empty());
    assert(answer.seconds >= 1 && answer.seconds <= 60);
    if (auto picture = engine::pictureHeaderSize(std::span<const std::uint8_t>(data, size)))
        assert(picture->width >= 0 && picture->height >= 0);
    return 0;
}
