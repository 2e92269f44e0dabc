#pragma once
// Bounded decoding of pictures that come from outside (downloads). A server may send a picture whose
// header is honest and whose body is built to cost minutes: a progressive JPEG that repeats one
// refinement scan thousands of times, or a PNG of a few pixels followed by gigabytes of deflated zeros.
// SDL_image offers no way to stop either, so downloaded pictures are decoded here, on libjpeg and libpng
// directly, with every cost bounded:
//  * JPEG: at most `maxJpegScans` scans; libjpeg's own memory capped; the DCT scaled down to near the
//    size the picture is shown at, so a large picture shown small is mostly never decoded at all.
//  * PNG: the image data is inflated only as far as the declared size needs (rows x row bytes); what
//    follows is never read. Text, profile and unknown chunks are skipped unread.
//  * Both: the declared width and height at most `maxSide`; the time limit and a cancel flag are checked
//    between small steps (a JPEG row group, a PNG row), so an abandoned decode stops within milliseconds.
//  * The result is downsized (area average) to fit `fit`, never enlarged.
// Any thread; no state is shared between calls.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Status.h"

struct SDL_Surface;

namespace engine {

struct PictureFit {
    int width = 0, height = 0;  // 0: no bound on that side
};

struct DecodeBounds {
    int maxSide = 2048;      // declared width and height, pixels
    PictureFit fit;          // the largest size the picture is shown at
    int maxJpegScans = 100;  // ordinary progressive files have about ten
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    const std::atomic<bool>* cancelled = nullptr;  // checked as often as the deadline
};

/// The size a `width` x `height` picture is kept at: scaled down, proportions kept, to fit `fit`
/// (at least 1 x 1); unchanged when it fits already.
struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};
PixelSize fittedSize(PixelSize declared, PictureFit fit);

/// Decodes a PNG or JPEG into a new ARGB8888 surface (the caller frees it) within `bounds`. Fails with
/// Damaged for bytes that are not a whole, valid picture or that pass a work bound, and with Failed
/// when the deadline passes or the decode is cancelled.
Result<SDL_Surface*> decodeBoundedPicture(std::span<const std::uint8_t> bytes, const DecodeBounds& bounds);

/// The PNG cut after the compressed bytes that inflate to what its declared size needs (every row of
/// every pass with its filter byte), as one IDAT chunk followed by IEND, so whatever a server appends to
/// the image data is never inflated. Damaged when the file is not a PNG of whole chunks or its data ends
/// short of the declared size. Used by decodeBoundedPicture.
Result<std::vector<std::uint8_t>> cutPngAtDeclaredData(std::span<const std::uint8_t> bytes,
                                                       const DecodeBounds& bounds);

}  // namespace engine
