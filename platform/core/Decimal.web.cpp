/*
 * Parses decimal numbers with strtod and strtof under the rules of std::from_chars. Both overloads
 * go through fromChars, which first settles the inputs the C functions would treat differently and
 * then translates their end pointer and errno.
 */
#include "platform/core/Decimal.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>

namespace engine {
namespace {

template <class T, class Parse>
std::from_chars_result fromChars(const char* first, const char* last, T& value, Parse parse) {
    // strtod skips blanks and takes '+' and hexadecimal; from_chars takes none of them.
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return {first, std::errc::invalid_argument};
    const char* digits = *first == '-' ? first + 1 : first;
    // Only the zero counts as read: "-0x1F" gives -0 and a pointer to the 'x'.
    if (last - digits >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = *first == '-' ? -T(0) : T(0);
        return {digits + 1, std::errc()};
    }
    const std::string text(first, last);  // strtod wants an end
    char* end = nullptr;
    // The C functions set errno on a range error but do not clear it on success.
    errno = 0;
    const T parsed = parse(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // Returns before the assignment, so value keeps what it held.
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace

std::from_chars_result decimalFromChars(const char* first, const char* last, double& value) {
    return fromChars(first, last, value, [](const char* s, char** e) { return std::strtod(s, e); });
}

std::from_chars_result decimalFromChars(const char* first, const char* last, float& value) {
    return fromChars(first, last, value, [](const char* s, char** e) { return std::strtof(s, e); });
}

}  // namespace engine
