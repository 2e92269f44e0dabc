// The cross-promotion feed's records.
#include <gtest/gtest.h>

#include "ads/promo/FeedRules.h"

namespace {

using glimmer::promo::FeedRecord;
using glimmer::promo::parseFeed;

// Each case holds a whole feed text and the full list it must give. The lists are compared whole,
// so a lost, extra, reordered or trimmed record fails. The first case has two records, each closed
// by its own semicolon, and gives exactly two entries.
TEST(FeedRules, RecordsAreReadInOrderAndValuesVerbatim) {
    struct Case {
        const char* name;
        std::string feed;
        std::vector<FeedRecord> records;
    };
    // Expected values stand in the order id, image id, picture link, target link. An empty string
    // marks a key that the feed did not carry.
    const std::vector<Case> cases = {
        {"two records",
         "ID:7|IMAGE_ID:70|LINK:http://h/a.png|URL:market://details?id=a;ID:8|IMAGE_ID:80|LINK:http://h/"
         "b.png|URL:https://s/b;",
         {{"7", "70", "http://h/a.png", "market://details?id=a"},
          {"8", "80", "http://h/b.png", "https://s/b"}}},
        {"text after the last ; is ignored",
         "ID:1|IMAGE_ID:2|LINK:l|URL:u;ID:9|IMAGE_ID:9|LINK:x|URL:y",
         {{"1", "2", "l", "u"}}},
        {"a line break before ; is kept",
         "ID:1|IMAGE_ID:2|LINK:l|URL:https://s/x\n;",
         {{"1", "2", "l", "https://s/x\n"}}},
        {"values keep colons and blanks",
         "ID: a|IMAGE_ID:b:c|LINK:http://h:8080/p.png|URL:u ;",
         {{" a", "b:c", "http://h:8080/p.png", "u "}}},
        {"a missing key gives an empty value", "ID:1|LINK:l;", {{"1", "", "l", ""}}},
        {"no ; means no records", "ID:1|IMAGE_ID:2|LINK:l|URL:u", {}},
        {"an empty record still pairs", ";", {{"", "", "", ""}}},
        // "ID:" is also the end of "IMAGE_ID:": with IMAGE_ID first, ID reads the image id.
        {"IMAGE_ID before ID", "IMAGE_ID:5|ID:1|LINK:l|URL:u;", {{"5", "5", "l", "u"}}},
    };
    for (const Case& c : cases) {
        // All cases share one expectation, so the trace is what tells which feed failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(parseFeed(c.feed), c.records);
    }
}

}  // namespace
