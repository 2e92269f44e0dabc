/*
 * Turns the promo feed into records using the consent step's text helpers: ";" ends a record and
 * "|" ends a field.
 */
#include "ads/promo/FeedRules.h"

#include "ads/ConsentRules.h"

namespace glimmer::promo {

std::string getRequiredDataString(std::string_view data, std::string_view key) {
    return requiredDataString(data, key, '|');
}

std::vector<std::string> feedItems(std::string_view feed) {
    return splitAt(feed, ';');
}

std::vector<FeedRecord> parseFeed(std::string_view feed) {
    const std::vector<std::string> items = feedItems(feed);
    std::vector<FeedRecord> records;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const std::string& piece = items[i];
        // "ID:" also matches the tail of "IMAGE_ID:", so the ID field must come first in its
        // piece. A missing field becomes an empty string.
        records.push_back({getRequiredDataString(piece, "ID:"), getRequiredDataString(piece, "IMAGE_ID:"),
                           getRequiredDataString(piece, "LINK:"), getRequiredDataString(piece, "URL:")});
    }
    return records;
}

}  // namespace glimmer::promo
