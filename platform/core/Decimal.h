#pragma once
// std::from_chars for float and double. The browser build's C++ library (libc++ 18) has it only for
// whole numbers; there the same rules (no leading blank or '+', "0x" read as the number 0, inf and
// nan accepted, out of range leaves the value alone) are kept on the C library's strtod
// (Decimal.web.cpp), so a text reads as the same number in both builds.
#include <charconv>

namespace engine {

std::from_chars_result decimalFromChars(const char* first, const char* last, double& value);
std::from_chars_result decimalFromChars(const char* first, const char* last, float& value);

}  // namespace engine
