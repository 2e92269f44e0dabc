#pragma once
// The cross-promotion feed's text rules on plain values. A feed is records ended by ";" (the text after
// the last ";" is ignored); a record holds the fields "ID:", "IMAGE_ID:", "LINK:" and "URL:", each a key
// directly followed by its value, separated by "|". A value is the text after the key's first
// occurrence in the record, up to the next "|" or the record's end, verbatim (line breaks included).
// A missing key gives an empty value, so the four lists stay paired record by record.
#include <string>
#include <string_view>
#include <vector>

namespace glimmer::promo {

struct FeedRecord {
    std::string gameID;        // "ID:"
    std::string imageID;       // "IMAGE_ID:"
    std::string imageURL;      // "LINK:", the banner picture's address
    std::string playStoreURL;  // "URL:", opened by a press
    bool operator==(const FeedRecord&) const = default;
};

/// The text of `data` after the first occurrence of `key`, cut before the first "|" after it, if any.
std::string getRequiredDataString(std::string_view data, std::string_view key);

/// The feed's pieces split at ";" (the last piece is what follows the last ";").
std::vector<std::string> feedItems(std::string_view feed);

/// The records of a feed, in order: every piece but the last.
std::vector<FeedRecord> parseFeed(std::string_view feed);

}  // namespace glimmer::promo
