#pragma once
// Builds binary streams by hand in tests, field by field, little-endian.
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct ByteBuilder {
    std::vector<std::uint8_t> bytes;

    ByteBuilder& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    ByteBuilder& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    ByteBuilder& f32(float v) { return i32(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(v))); }
    // LengthPrefixedString; our test strings are all shorter than 128 bytes.
    ByteBuilder& str(const std::string& s) {
        bytes.push_back(static_cast<std::uint8_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    std::size_t size() const { return bytes.size(); }
};

}  // namespace testsupport
