#pragma once
// The outcome of an operation that the player's machine can make fail (a full disk, a damaged file).
// Programming errors assert instead; this carries only what the caller may want to tell or log.
#include <cassert>
#include <string>
#include <utility>

namespace engine {

struct Status {
    std::string error;  // empty when the operation succeeded

    bool ok() const { return error.empty(); }

    static Status success() { return {}; }
    /// A failure; `why` must say what went wrong in a few words and may not be empty.
    static Status failure(std::string why) {
        assert(!why.empty());
        return Status{std::move(why)};
    }
};

}  // namespace engine
