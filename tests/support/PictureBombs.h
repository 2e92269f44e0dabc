#pragma once
// Pictures made in memory for the decoding tests: honest JPEGs and PNGs, and the two kinds of bomb a
// hostile server sends, small on the wire and costly to decode. A PNG bomb declares a few pixels and
// follows them with a long run of deflated zeros; a JPEG bomb is a progressive picture whose last
// refinement scan is repeated many times (each repeat is a pass over the whole picture).
#include <jpeglib.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace testsupport {

namespace picturebits {
inline void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}
inline void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out,
          static_cast<std::uint32_t>(crc32(0, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt))));
}
}  // namespace picturebits

/// An 8-bit RGBA PNG of `w` x `h` whose rows are given (filter byte 0 each), then `extraZeros` more
/// zero bytes in the same deflate stream. With extraZeros 0 it is an ordinary picture.
inline std::vector<std::uint8_t> pngWithRows(int w, int h, const std::vector<std::uint8_t>& rgbaPixels,
                                             std::size_t extraZeros = 0, bool interlaced = false) {
    using namespace picturebits;
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> ihdr;
    put32(ihdr, static_cast<std::uint32_t>(w));
    put32(ihdr, static_cast<std::uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
    chunk(out, "IHDR", ihdr);
    std::vector<std::uint8_t> raw;
    if (!interlaced) {
        for (int y = 0; y < h; ++y) {
            raw.push_back(0);
            raw.insert(raw.end(), rgbaPixels.begin() + y * w * 4, rgbaPixels.begin() + (y + 1) * w * 4);
        }
    } else {  // Adam7: the pixels of each pass, row by row
        static constexpr int x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
        static constexpr int y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
        for (int p = 0; p < 7; ++p) {
            if (x0[p] >= w) continue;
            for (int y = y0[p]; y < h; y += dy[p]) {
                raw.push_back(0);
                for (int x = x0[p]; x < w; x += dx[p])
                    raw.insert(raw.end(), rgbaPixels.begin() + (y * w + x) * 4,
                               rgbaPixels.begin() + (y * w + x) * 4 + 4);
            }
        }
    }
    z_stream z{};
    deflateInit(&z, 9);
    std::vector<std::uint8_t> packed(1 << 16);
    std::vector<std::uint8_t> idat;
    const std::vector<std::uint8_t> zeros(1 << 20, 0);
    auto pump = [&](const std::uint8_t* in, std::size_t n, int flush) {
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = packed.data();
            z.avail_out = static_cast<uInt>(packed.size());
            deflate(&z, flush);
            idat.insert(idat.end(), packed.data(), z.next_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && z.avail_in > 0));
    };
    pump(raw.data(), raw.size(), Z_NO_FLUSH);
    for (std::size_t left = extraZeros; left > 0;) {
        const std::size_t n = left < zeros.size() ? left : zeros.size();
        pump(zeros.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    // Large data goes in several IDAT chunks, as encoders write it.
    for (std::size_t at = 0; at < idat.size(); at += 1 << 18)
        chunk(out, "IDAT",
              std::vector<std::uint8_t>(idat.begin() + at,
                                        idat.begin() + std::min(idat.size(), at + (1 << 18))));
    chunk(out, "IEND", {});
    return out;
}

/// Pixels of a picture whose left half is red and right half blue, opaque.
inline std::vector<std::uint8_t> halvesPixels(int w, int h) {
    std::vector<std::uint8_t> p(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &p[(static_cast<std::size_t>(y) * w + x) * 4];
            const bool left = x < w / 2;
            px[0] = left ? 255 : 0, px[1] = 0, px[2] = left ? 0 : 255, px[3] = 255;
        }
    return p;
}

/// A `w` x `h` PNG bomb: ordinary rows followed by `extraZeros` deflated zeros.
inline std::vector<std::uint8_t> pngBomb(int w, int h, std::size_t extraZeros) {
    return pngWithRows(w, h, halvesPixels(w, h), extraZeros);
}

/// A JPEG of `w` x `h` (a colour gradient, or one grey when `flat`), baseline or progressive.
inline std::vector<std::uint8_t> jpegPicture(int w, int h, bool progressive, bool flat = false) {
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 85, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    while (c.next_scanline < c.image_height) {
        for (int x = 0; x < w; ++x) {
            row[x * 3] = flat ? 128 : static_cast<std::uint8_t>(x * 255 / std::max(1, w - 1));
            row[x * 3 + 1] =
                flat ? 128 : static_cast<std::uint8_t>(c.next_scanline * 255 / std::max(1, h - 1));
            row[x * 3 + 2] = 128;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<std::uint8_t> out(mem, mem + size);
    std::free(mem);
    return out;
}

/// A progressive JPEG whose last scan (a refinement) is repeated `repeats` more times before the end. A
/// flat picture's scans are a few bytes each, so thousands of repeats stay small on the wire.
inline std::vector<std::uint8_t> jpegScanBomb(int w, int h, int repeats, bool flat = false) {
    std::vector<std::uint8_t> b = jpegPicture(w, h, true, flat);
    std::size_t lastScan = 0;
    for (std::size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xff && b[i + 1] == 0xda) lastScan = i;
    const std::size_t end = b.size() - 2;  // the end-of-image marker
    const std::vector<std::uint8_t> scan(b.begin() + static_cast<std::ptrdiff_t>(lastScan),
                                         b.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<std::uint8_t> out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(end));
    for (int i = 0; i < repeats; ++i) out.insert(out.end(), scan.begin(), scan.end());
    out.insert(out.end(), {0xff, 0xd9});
    return out;
}

}  // namespace testsupport
