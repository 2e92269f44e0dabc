/*
 * Cuts values out of plain text by searching for markers, keeping no state between calls.
 * countryCodesIn is the main path: it splits the answer with splitAt, picks the pieces that hold
 * the key and extracts each value with requiredDataString. The promo feed uses the same two
 * helpers.
 */
#include "ads/ConsentRules.h"

#include <algorithm>

namespace glimmer {

const std::array<std::string, 34> kConsentCountries = {
    "BE", "EL", "LT", "PT", "BG", "ES", "LU", "RO", "CZ", "FR", "HU", "SI", "DK", "HR", "MT", "SK", "DE",
    "IT", "NL", "FI", "EE", "CY", "AT", "SE", "IE", "LV", "PL", "UK", "CH", "NO", "IS", "LI", "GB", "GR"};

std::string requiredDataString(std::string_view data, std::string_view key, char stop) {
    const std::size_t at = data.find(key);
    if (at == std::string_view::npos) return {};
    // The search for the stop begins behind the key, so a key that itself ends in ":" does not cut
    // its own value.
    std::string_view rest = data.substr(at + key.size());
    const std::size_t end = rest.find(stop);
    return std::string(end == std::string_view::npos ? rest : rest.substr(0, end));
}

bool isConsentCountry(std::string_view code) {
    return std::find(kConsentCountries.begin(), kConsentCountries.end(), code) != kConsentCountries.end();
}

// Empty pieces are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece.
std::vector<std::string> splitAt(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::vector<std::string> countryCodesIn(std::string_view answer) {
    static constexpr std::string_view kKey = "\"countryCode\":";
    std::vector<std::string> codes;
    const std::vector<std::string> items = splitAt(answer, ',');
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        if (items[i].find(kKey) == std::string::npos) continue;
        // A piece "countryCode":"DE" yields "DE" with its quotes, four characters, of which the
        // middle two are kept.
        const std::string value = requiredDataString(items[i], kKey, ':');
        if (value.size() < 2) continue;  // not even the two quotes
        codes.push_back(value.substr(1, value.size() - 2));
    }
    return codes;
}

}  // namespace glimmer
