/*
 * The leading bytes pick a decoder, which fills a Pixels buffer with 4-byte rows; finish then
 * averages that down into an SDL surface of the fitted size. A JPEG goes straight to libjpeg at a
 * reduced scale chosen from the fit, while a PNG is first rewritten to hold little more than the
 * compressed data its header calls for. Both libraries leave on an error by longjmp, so the guards
 * and the pixel buffers belong to the outer functions, which destroy the library's state and turn
 * the recorded reason into a Status.
 */
#include "platform/render/PictureDecode.h"

#include <SDL.h>
#ifndef ENGINE_NO_JPEG
#include <jpeglib.h>
#endif
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

#ifndef ENGINE_NO_JPEG
// libjpeg keeps its coefficients for a progressive picture in memory; past this it would need a
// temporary file, which it is not given, so it stops instead. A 2048 x 2048 colour picture needs ~25 MB.
constexpr long kJpegMemoryBytes = 48L << 20;
#endif
// Libpng's allocation for any one chunk, and how many ancillary chunks it keeps.
constexpr png_alloc_size_t kPngChunkBytes = 1u << 20;
constexpr png_uint_32 kPngChunkCount = 64;

// A null flag means the decode cannot be cancelled. Relaxed order is enough, since the flag
// carries no other data with it.
bool outOfTime(const DecodeBounds& b) {
    return (b.cancelled && b.cancelled->load(std::memory_order_relaxed)) || Clock::now() > b.deadline;
}

// Cancellation is named first when both apply. The results are string literals, so a guard can
// keep the pointer across a jump.
const char* timeReason(const DecodeBounds& b) {
    return b.cancelled && b.cancelled->load(std::memory_order_relaxed) ? "the decode was abandoned"
                                                                       : "the decode passed its time limit";
}

// An ARGB8888 picture being filled, in rows of 4-byte pixels (B, G, R, A in memory on little-endian
// machines, which is what SDL's ARGB8888 is there).
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> bytes;
    std::uint8_t* row(int y) { return bytes.data() + static_cast<std::size_t>(y) * width * 4; }
};

// Area average down to `out`; every output pixel is the mean of the source pixels it covers.
SDL_Surface* shrinkToSurface(const Pixels& in, PixelSize out) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, out.width, out.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Rows are copied one by one because the surface's pitch may be larger than the row's own
    // bytes.
    if (out.width == in.width && out.height == in.height) {
        for (int y = 0; y < in.height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                        in.bytes.data() + static_cast<std::size_t>(y) * in.width * 4,
                        static_cast<std::size_t>(in.width) * 4);
        return s;
    }
    std::vector<std::uint32_t> sums(static_cast<std::size_t>(out.width) * 4);
    // x0[x] is the source column where output column x begins, with one more entry to close the
    // last. Shrinking 10 columns to 4 gives 0, 2, 5, 7, 10, so the output columns cover 2, 3, 2
    // and 3 source columns.
    std::vector<int> x0(out.width + 1);
    for (int x = 0; x <= out.width; ++x)
        x0[x] = static_cast<int>(static_cast<long long>(x) * in.width / out.width);
    for (int oy = 0; oy < out.height; ++oy) {
        const int ya = static_cast<int>(static_cast<long long>(oy) * in.height / out.height);
        // At least one source row is taken, as with the columns below, so the divisor n is never
        // zero.
        const int yb =
            std::max(ya + 1, static_cast<int>(static_cast<long long>(oy + 1) * in.height / out.height));
        // 32 bits hold the largest sum at the default maxSide: 2048 x 2048 pixels of 255 come to
        // 1,069,547,520.
        std::fill(sums.begin(), sums.end(), 0u);
        for (int y = ya; y < yb; ++y) {
            const std::uint8_t* src = in.bytes.data() + static_cast<std::size_t>(y) * in.width * 4;
            for (int ox = 0; ox < out.width; ++ox) {
                const int xb = std::max(x0[ox] + 1, x0[ox + 1]);
                for (int x = x0[ox]; x < xb; ++x)
                    for (int c = 0; c < 4; ++c) sums[ox * 4 + c] += src[x * 4 + c];
            }
        }
        auto* dst = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(oy) * s->pitch;
        for (int ox = 0; ox < out.width; ++ox) {
            const std::uint32_t n =
                static_cast<std::uint32_t>((yb - ya) * (std::max(x0[ox] + 1, x0[ox + 1]) - x0[ox]));
            // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives (7 + 2) / 4 = 2,
            // where plain division would give 1.
            for (int c = 0; c < 4; ++c)
                dst[ox * 4 + c] = static_cast<std::uint8_t>((sums[ox * 4 + c] + n / 2) / n);
        }
    }
    return s;
}

// The fit is worked out from the decoded size, which for a JPEG may already be a reduced one.
Result<SDL_Surface*> finish(const Pixels& pixels, PictureFit fit) {
    SDL_Surface* s = shrinkToSurface(pixels, fittedSize({pixels.width, pixels.height}, fit));
    if (!s) return Status::failure("no memory for the picture");
    return s;
}

// ---- JPEG ----

#ifndef ENGINE_NO_JPEG

struct JpegGuard {
    // Must stay the first member: libjpeg keeps a pointer to this field, and guardOf casts it back
    // to the whole guard.
    jpeg_error_mgr error;
    jpeg_progress_mgr progress;
    std::jmp_buf jump;
    const DecodeBounds* bounds;
    const char* reason;  // set before jumping out: why the decode stopped
    // `reason` may point in here, so the guard has to live until the reason has been copied into a
    // Status.
    char message[JMSG_LENGTH_MAX];
};

JpegGuard& guardOf(j_common_ptr info) {
    return *reinterpret_cast<JpegGuard*>(info->err);
}

// libjpeg does not expect error_exit to return, so this jumps back to decodeJpegInto. The message
// is formatted first, while the error's details are still in `info`.
[[noreturn]] void jpegFail(j_common_ptr info) {
    JpegGuard& g = guardOf(info);
    (*info->err->format_message)(info, g.message);
    g.reason = g.message;
    std::longjmp(g.jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}  // warnings (a few bad bytes) do not stop a picture

// Called by libjpeg between row groups, and between the scans of a progressive picture.
void jpegProgress(j_common_ptr info) {
    // Unlike `error`, this member is not at the start of the guard, so its offset is subtracted to
    // find the guard.
    JpegGuard& g = *reinterpret_cast<JpegGuard*>(reinterpret_cast<char*>(info->progress) -
                                                 offsetof(JpegGuard, progress));
    // With the default limit of 100, the decode stops when libjpeg has reached scan 101.
    if (info->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > g.bounds->maxJpegScans) {
        g.reason = "the JPEG has more scans than a picture needs";
        std::longjmp(g.jump, 1);
    }
    if (outOfTime(*g.bounds)) {
        g.reason = timeReason(*g.bounds);
        std::longjmp(g.jump, 1);
    }
}

// The largest DCT reduction (1/2, 1/4, 1/8) that still leaves the picture at least as large as it is kept.
unsigned jpegScaleDenominator(PixelSize declared, PictureFit fit) {
    // For 1600 x 1200 with a fit of 500 x 500 the kept size is 500 x 375. Half size, 800 x 600,
    // still covers that, but a quarter, 400 x 300, does not, so the answer is 2 and finish
    // averages 800 x 600 down to 500 x 375. Sizes round up, as libjpeg's own scaled sizes do.
    const PixelSize kept = fittedSize(declared, fit);
    unsigned denom = 1;
    while (denom < 8) {
        const unsigned next = denom * 2;
        const unsigned w = (static_cast<unsigned>(declared.width) + next - 1) / next;
        const unsigned h = (static_cast<unsigned>(declared.height) + next - 1) / next;
        if (w < static_cast<unsigned>(kept.width) || h < static_cast<unsigned>(kept.height)) break;
        denom = next;
    }
    return denom;
}

// No automatic objects with destructors live between setjmp and a jump back to it: the pixels and the
// guard are the caller's.
bool decodeJpegInto(std::span<const std::uint8_t> bytes, const DecodeBounds& bounds, JpegGuard& g,
                    jpeg_decompress_struct& info, Pixels& pixels) {
    // The error handlers and the jump target are set before the first call that can fail, since
    // creating the decompressor may itself report an error.
    info.err = jpeg_std_error(&g.error);
    g.error.error_exit = jpegFail;
    g.error.emit_message = jpegQuiet;
    g.bounds = &bounds;
    g.reason = nullptr;
    if (setjmp(g.jump)) return false;
    // Creating the decompressor clears most of the struct but keeps `err`, so the memory cap and
    // the progress hook have to be set after it.
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = kJpegMemoryBytes;
    g.progress.progress_monitor = jpegProgress;
    info.progress = &g.progress;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        g.reason = "the JPEG has no picture";
        return false;
    }
    // Checked before jpeg_start_decompress, which allocates working memory according to the
    // picture's size.
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(bounds.maxSide) ||
        info.image_height > unsigned(bounds.maxSide)) {
        g.reason = "the JPEG's size is out of bounds";
        return false;
    }
    // libjpeg-turbo's extended format writes B, G, R and an opaque alpha, so rows land in Pixels
    // without another conversion.
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 1;
    info.scale_denom = jpegScaleDenominator(
        {static_cast<int>(info.image_width), static_cast<int>(info.image_height)}, bounds.fit);
    jpeg_start_decompress(&info);  // a progressive picture's scans are all read here
    pixels.width = static_cast<int>(info.output_width);
    pixels.height = static_cast<int>(info.output_height);
    // The output size is the reduced one: 2048 x 2048 at a quarter takes 512 x 512 x 4 bytes, 1
    // MiB. A bad_alloc thrown here is caught in decodeJpeg.
    pixels.bytes.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    // jpeg_read_scanlines advances output_scanline itself, and the next row pointer is taken from
    // it.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

Result<SDL_Surface*> decodeJpeg(std::span<const std::uint8_t> bytes, const DecodeBounds& bounds) {
    auto g = std::make_unique<JpegGuard>();
    // make_unique zeroes the struct, so if creation fails early the destroy call below finds no
    // memory manager and frees nothing.
    auto info = std::make_unique<jpeg_decompress_struct>();
    Pixels pixels;
    bool ok = false;
    try {
        ok = decodeJpegInto(bytes, bounds, *g, *info, pixels);
    } catch (const std::bad_alloc&) {
        g->reason = "no memory for the picture";
    }
    // Reached after success, after a jump and after a bad_alloc alike, so libjpeg's memory is
    // given back on each of these paths.
    jpeg_destroy_decompress(info.get());
    if (!ok) {
        const std::string why = g->reason ? g->reason : "the JPEG could not be decoded";
        // Time is asked again here so that a decode stopped by the clock or the flag ends as
        // Failed and not as Damaged.
        if (outOfTime(bounds)) return Status::failure(timeReason(bounds));
        return Status::damaged(why);
    }
    return finish(pixels, bounds.fit);
}

#else  // a build without libjpeg (the page)

// Keeps the same signature, so decodeBoundedPicture needs no condition of its own for this build.
Result<SDL_Surface*> decodeJpeg(std::span<const std::uint8_t>, const DecodeBounds&) {
    return Status::damaged("JPEG pictures are not decoded in this build");
}

#endif

// ---- PNG ----

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
void putBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Inflated bytes the declared picture needs: each row of each pass, with its filter byte.
std::uint64_t pngDataBytes(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                           bool interlaced) {
    // Colour type 2 is RGB, 4 is grey with alpha and 6 is RGBA; grey and palette pictures have one
    // channel.
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const std::uint64_t bitsPerPixel = static_cast<std::uint64_t>(channels) * bitDepth;
    auto rowsOf = [&](std::uint64_t cols, std::uint64_t rows) {
        // Rows are padded to whole bytes: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes, 3 with
        // the filter byte. A pass without columns or rows has no filter bytes either, hence the
        // zero.
        return cols == 0 || rows == 0 ? 0 : rows * (1 + (cols * bitsPerPixel + 7) / 8);
    };
    if (!interlaced) return rowsOf(width, height);
    // First column and row, and the step between them, for each of the seven Adam7 passes. The
    // counts below add the step before subtracting the start, so the unsigned sum cannot fall
    // below zero: width 1 in the second pass gives (1 + 8 - 1 - 4) / 8 = 0 columns.
    static constexpr int x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
    static constexpr int y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    std::uint64_t total = 0;
    for (int p = 0; p < 7; ++p)
        total += rowsOf((width + dx[p] - 1 - x0[p]) / dx[p], (height + dy[p] - 1 - y0[p]) / dy[p]);
    return total;
}

}  // namespace

Result<std::vector<std::uint8_t>> cutPngAtDeclaredData(std::span<const std::uint8_t> b,
                                                       const DecodeBounds& bounds) {
    // 33 bytes are the 8-byte signature and the whole IHDR chunk: length 4, type 4, data 13, CRC
    // 4. The fixed offsets read below all lie inside them.
    if (b.size() < 33 || std::memcmp(&b[12], "IHDR", 4) != 0) {
        return Status::damaged("the PNG has no header");
    }
    const std::uint32_t width = bigEndian32(&b[16]), height = bigEndian32(&b[20]);
    if (width == 0 || height == 0 || width > std::uint32_t(bounds.maxSide) ||
        height > std::uint32_t(bounds.maxSide)) {
        return Status::damaged("the PNG's size is out of bounds");
    }
    // Bytes 24, 25 and 28 are the header's bit depth, colour type and interlace method.
    const std::uint64_t needed = pngDataBytes(width, height, b[24], b[25], b[28] != 0);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) {
        return Status::failure("no memory for the picture");
    }
    std::vector<std::uint8_t> scratch(64 * 1024);
    std::vector<std::uint8_t> compressed;
    // Zero doubles as "none seen yet", since chunks start at offset 8 at the earliest.
    std::size_t firstIdat = 0;
    std::uint64_t inflated = 0;
    bool ended = false;
    // Libpng asks for more input before it lets zlib finish a run it has the bits for, so a few bytes
    // past the point where the needed data is out go along too (they inflate to at most ~1000 times
    // their size, a few hundred kilobytes).
    constexpr std::size_t kSlack = 256;
    std::size_t slack = 0;
    // 12 bytes are a chunk's length, type and CRC. The loop condition guarantees them, so the
    // subtraction in the length check cannot wrap, and a length close to 2^32 is refused without
    // being added to anything.
    for (std::size_t at = 8; at + 12 <= b.size() && slack < kSlack;) {
        const std::uint32_t length = bigEndian32(&b[at]);
        if (length > b.size() - at - 12) break;
        const bool idat = std::memcmp(&b[at + 4], "IDAT", 4) == 0;
        if (!idat && firstIdat != 0) break;  // the image data is one run of IDAT chunks
        if (idat) {
            if (firstIdat == 0) firstIdat = at;
            // zlib declares its input pointer non-const but does not write through it.
            z.next_in = const_cast<Bytef*>(&b[at + 8]);
            z.avail_in = length;
            // The output goes to scratch and is overwritten at each step: the aim is to count
            // inflated bytes and learn which compressed bytes produced them. One zlib stream may
            // span several IDAT chunks, so `z` carries over from chunk to chunk.
            while (z.avail_in > 0 && inflated < needed && !ended && !outOfTime(bounds)) {
                z.next_out = scratch.data();
                // Never more out than the picture needs: the last step stops at its last byte.
                z.avail_out = static_cast<uInt>(std::min<std::uint64_t>(scratch.size(), needed - inflated));
                const Bytef* from = z.next_in;
                const int ret = inflate(&z, Z_NO_FLUSH);
                inflated += static_cast<std::uint64_t>(z.next_out - scratch.data());
                // Copies just the input this call consumed, which may be less than the chunk holds
                // once the needed output is reached.
                compressed.insert(compressed.end(), from, static_cast<const Bytef*>(z.next_in));
                if (ret == Z_STREAM_END) ended = true;
                if (ret != Z_OK && ret != Z_STREAM_END) break;  // damaged, or no progress
            }
            // Input left over while data is still missing means damage or lack of time. Either way
            // the walk ends, and the checks after the loop choose the status.
            if (inflated < needed && !ended && z.avail_in > 0) break;  // stopped for a reason above
            // With 100 bytes left in this chunk, slack becomes 100 and a following IDAT chunk may
            // add at most 156 more. If the stream has ended there is nothing more to gather.
            if (inflated >= needed || ended) {
                const std::size_t take = std::min<std::size_t>(z.avail_in, kSlack - slack);
                compressed.insert(compressed.end(), static_cast<const Bytef*>(z.next_in),
                                  static_cast<const Bytef*>(z.next_in + take));
                slack += take;
                if (ended) break;
            }
        }
        at += 12 + length;
    }
    inflateEnd(&z);
    if (outOfTime(bounds)) return Status::failure(timeReason(bounds));
    // A stream that ends properly but too early is caught here too, because `ended` does not stand
    // in for the missing bytes.
    if (firstIdat == 0 || inflated < needed)
        return Status::damaged("the PNG's image data is cut short or damaged");
    // Everything ahead of the first IDAT chunk is kept as it was, including a palette or
    // transparency chunk that libpng needs for the pixels.
    std::vector<std::uint8_t> out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(firstIdat));
    putBigEndian32(out, static_cast<std::uint32_t>(compressed.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    out.insert(out.end(), compressed.begin(), compressed.end());
    // A PNG chunk's CRC covers its type and data but not its length, hence the start at typeAt. It
    // has to be computed afresh because the merged chunk has new contents.
    putBigEndian32(out, static_cast<std::uint32_t>(
                            crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
    static constexpr std::uint8_t kIend[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};
    out.insert(out.end(), kIend, kIend + 12);
    return out;
}

namespace {

// Serves as both the error pointer and the read pointer of libpng's callbacks. `bytes` views the
// cut copy owned by decodePng, and `at` never passes its end.
struct PngGuard {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    const DecodeBounds* bounds = nullptr;
    const char* reason = nullptr;
    char message[160] = {};
    int rowsLeft = 0;  // png_read_row calls still to make; 0 during the last one means every row is in
};

[[noreturn]] void pngFail(png_structp png, png_const_charp message) {
    auto* g = static_cast<PngGuard*>(png_get_error_ptr(png));
    // The text is copied because it is read after the jump, when the buffer it came from may be
    // gone. Passing it through "%s" keeps percent signs in it literal.
    std::snprintf(g->message, sizeof g->message, "%s", message);
    g->reason = g->message;
    png_longjmp(png, 1);
}

void pngQuiet(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* g = static_cast<PngGuard*>(png_get_io_ptr(png));
    // libpng fetches its input through here, so the time limit is looked at on each read.
    if (outOfTime(*g->bounds)) {
        g->reason = timeReason(*g->bounds);
        png_longjmp(png, 1);
    }
    // png_error ends in pngFail and does not return, so the copy below runs only when n bytes are
    // there.
    if (n > g->bytes.size() - g->at) png_error(png, "the PNG ends early");
    std::memcpy(out, g->bytes.data() + g->at, n);
    g->at += n;
}

bool decodePngInto(PngGuard& g, png_structp png, png_infop info, Pixels& pixels) {
    // An error in a libpng call below comes back here as false. The guard and the pixels belong to
    // decodePng, so what was filled in before the jump remains.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_user_limits(png, static_cast<png_uint_32>(g.bounds->maxSide),
                        static_cast<png_uint_32>(g.bounds->maxSide));
    png_set_chunk_cache_max(png, kPngChunkCount);
    png_set_chunk_malloc_max(png, kPngChunkBytes);
    // Unknown chunks, and the known ones a game picture does not need, are skipped unread.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    static const png_byte skipped[] = "iCCP\0iTXt\0tEXt\0zTXt\0sPLT\0eXIf\0tIME\0pCAL\0sCAL\0hIST\0sBIT\0";
    // 11 is the number of names in the list, each four letters and a zero byte; the two must
    // change together.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, skipped, 11);
    png_set_read_fn(png, &g, pngRead);
    png_read_info(png, info);
    // These steps bring each PNG layout to B, G, R, A with 8 bits each: palettes, low bit depths
    // and transparency chunks are expanded, 16 bits cut to 8, grey spread over three channels, and
    // an opaque alpha added where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(png);
    // Has to come before png_read_update_info, which settles the output layout. It returns 7 for
    // an interlaced picture and 1 otherwise.
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    pixels.width = static_cast<int>(png_get_image_width(png, info));
    pixels.height = static_cast<int>(png_get_image_height(png, info));
    // The buffer is sized at 4 bytes per pixel, so a longer row would be written past its end.
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(pixels.width) * 4)
        png_error(png, "unexpected pixel layout");
    pixels.bytes.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    // Set once the buffer exists. Before this, rowsLeft is 0 as well, and decodePng tells an early
    // error from a finished picture by whether pixels.bytes is empty.
    g.rowsLeft = passes * pixels.height;
    // Each pass visits all rows again and adds its own pixels to what earlier passes left, so the
    // buffer must stay untouched in between.
    for (int p = 0; p < passes; ++p)
        for (int y = 0; y < pixels.height; ++y) {
            --g.rowsLeft;
            png_read_row(png, pixels.row(y), nullptr);
        }
    return true;
}

Result<SDL_Surface*> decodePng(std::span<const std::uint8_t> bytes, const DecodeBounds& bounds) {
    Result<std::vector<std::uint8_t>> cut = cutPngAtDeclaredData(bytes, bounds);
    if (!cut.ok()) return cut.status();
    auto g = std::make_unique<PngGuard>();
    g->bytes = cut.value();
    g->bounds = &bounds;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, g.get(), pngFail, pngQuiet);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null `info` covers failure of either create call; the destroy call accepts a null png.
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return Status::failure("no memory for the picture");
    }
    Pixels pixels;
    bool ok = false;
    try {
        ok = decodePngInto(*g, png, info, pixels);
    } catch (const std::bad_alloc&) {
        g->reason = "no memory for the picture";
    }
    png_destroy_read_struct(&png, &info, nullptr);
    // The data was cut where the last row ends, so libpng, looking past it for the stream's end, stops
    // in the last row's call: every row is in by then.
    if (!ok && g->rowsLeft == 0 && !pixels.bytes.empty() && !outOfTime(bounds)) ok = true;
    if (!ok) {
        if (outOfTime(bounds)) return Status::failure(timeReason(bounds));
        return Status::damaged(g->reason ? g->reason : "the PNG could not be decoded");
    }
    return finish(pixels, bounds.fit);
}

}  // namespace

// The tighter side sets the scale: 1000 x 400 in 300 x 200 gives min(0.3, 0.5) = 0.3, so 300 x
// 120. A very flat picture keeps one pixel: 2000 x 3 at width 100 would round to height 0 and is
// raised to 1.
PixelSize fittedSize(PixelSize declared, PictureFit fit) {
    double scale = 1;
    if (fit.width > 0 && declared.width > fit.width)
        scale = std::min(scale, double(fit.width) / declared.width);
    if (fit.height > 0 && declared.height > fit.height)
        scale = std::min(scale, double(fit.height) / declared.height);
    if (scale >= 1) return declared;
    return {std::max(1, static_cast<int>(std::lround(declared.width * scale))),
            std::max(1, static_cast<int>(std::lround(declared.height * scale)))};
}

Result<SDL_Surface*> decodeBoundedPicture(std::span<const std::uint8_t> bytes, const DecodeBounds& bounds) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Lengths are tested before any byte is read, so short or empty input falls through to
    // Damaged.
    if (bytes.size() >= 8 && std::equal(kPng, kPng + 8, bytes.begin())) return decodePng(bytes, bounds);
    if (bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff)
        return decodeJpeg(bytes, bounds);
    return Status::damaged("the bytes are not a PNG or JPEG picture");
}

}  // namespace engine
