/*
 * Hands both overloads straight to std::from_chars, whose result and treatment of value on failure
 * pass through unchanged.
 */
#include "platform/core/Decimal.h"

namespace engine {

std::from_chars_result decimalFromChars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}

std::from_chars_result decimalFromChars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

}  // namespace engine
