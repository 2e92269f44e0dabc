#pragma once
// PictureBudget: the memory that decoded downloaded pictures may hold at once, kBytes (32 MiB: the
// house ads and three promotion feeds of ordinary pictures fit many times over). A picture is charged
// its decoded size before it is decoded and gives it back when its last sprite goes; a picture that
// would pass the budget is refused, so a feed of huge pictures cannot take the machine's memory.
// Main thread only.
#include <cstddef>

namespace engine {

class PictureBudget {
public:
    static constexpr std::size_t kBytes = 32u << 20;

    /// Takes `bytes` from the budget; false, taking nothing, when that would pass kBytes.
    static bool reserve(std::size_t bytes);
    static void release(std::size_t bytes);
    /// Bytes held now.
    static std::size_t held();
    /// True for the first refusal of the run only: that one is logged, the rest are not.
    static bool firstRefusal();
};

}  // namespace engine
