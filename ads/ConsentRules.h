#pragma once
// The consent step's text rules on plain values: reading the country code out of the geolocation
// answer, and the European list. The answer is read the game's own way (split at ",", the last piece
// never examined), not as JSON, so that what the player sees follows the same rule everywhere.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace glimmer {

/// The 34 country codes whose players are asked, in the game's order.
extern const std::array<std::string, 34> kConsentCountries;

/// The text of `data` after the first occurrence of `key`, cut before the first `stop` that follows;
/// empty when `key` does not occur.
std::string requiredDataString(std::string_view data, std::string_view key, char stop);

/// Exactly (case-sensitively) one of the list's codes.
bool isConsentCountry(std::string_view code);

/// The pieces of a comma-split answer.
std::vector<std::string> splitAt(std::string_view text, char separator);

/// Country codes found in the answer, in order: for each piece but the last that holds
/// "\"countryCode\":", the value after it up to the next ":", less its first and last characters
/// (the quotes). An empty pair of quotes gives an empty code (a country outside the list); a value too
/// short to have two characters to take off gives nothing: no usable code.
std::vector<std::string> countryCodesIn(std::string_view answer);

}  // namespace glimmer
