/*
 * Keeps one count of held bytes for the whole process, and a flag that turns true once a refusal
 * has been asked about.
 */
#include "platform/render/PictureBudget.h"

#include <cassert>

namespace engine {
namespace {
std::size_t heldBytes = 0;
bool refusalLogged = false;
}  // namespace

bool PictureBudget::reserve(std::size_t bytes) {
    // Comparing with the room left, rather than adding first, keeps a huge `bytes` from wrapping
    // round.
    if (bytes > kBytes - heldBytes) return false;
    heldBytes += bytes;
    return true;
}

void PictureBudget::release(std::size_t bytes) {
    assert(bytes <= heldBytes);
    heldBytes -= bytes;
}

std::size_t PictureBudget::held() {
    return heldBytes;
}

bool PictureBudget::firstRefusal() {
    const bool first = !refusalLogged;
    refusalLogged = true;
    return first;
}

}  // namespace engine
