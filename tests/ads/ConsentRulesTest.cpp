// Reading the country code out of the geolocation answer, and the list.
#include <gtest/gtest.h>

#include "ads/ConsentRules.h"

namespace {

using glimmer::countryCodesIn;

TEST(ConsentRules, CountryCodesComeFromEveryPieceButTheLast) {
    struct Case {
        const char* answer;
        std::vector<std::string> codes;
    };
    const std::vector<Case> cases = {
        {R"({"status":"success","countryCode":"DE","city":"Berlin"})", {"DE"}},
        {R"({"countryCode":"FR","x":1})", {"FR"}},
        // The only countryCode piece is the last one: never examined.
        {R"({"status":"success","countryCode":"DE"})", {}},
        {R"({"countryCode":"DE"})", {}},
        // A blank after the colon leaves a quote in the code: read, but not a listed code.
        {R"({"countryCode": "DE","a":1})", {"\"DE"}},
        {R"({"countryCode":"de","a":1})", {"de"}},
        // Nothing between the quotes: an empty code, which is not on the list. A value shorter than
        // the two quotes has no code to take out: no usable code.
        {R"({"countryCode":"","a":1})", {""}},
        {R"({"countryCode":12,"a":1})", {""}},
        {R"({"countryCode":5,"a":1})", {}},
        {R"({"countryCode":,"a":1})", {}},
        {R"({"status":"fail","message":"reserved range"})", {}},
        {"", {}},
        {R"({"countryCode":"IT","countryCode":"US","z":0})", {"IT", "US"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        EXPECT_EQ(countryCodesIn(c.answer), c.codes);
    }
}

TEST(ConsentRules, TheListIsExactAndCaseSensitive) {
    EXPECT_EQ(glimmer::kConsentCountries.size(), 34u);
    for (const char* code : {"BE", "EL", "GR", "UK", "GB", "CH", "NO", "IS", "LI", "DE"})
        EXPECT_TRUE(glimmer::isConsentCountry(code)) << code;
    for (const char* code : {"de", "US", "", "D", "DEU", "\"DE", " DE"})
        EXPECT_FALSE(glimmer::isConsentCountry(code)) << code;
}

TEST(ConsentRules, RequiredDataStringCutsAtTheStop) {
    EXPECT_EQ(glimmer::requiredDataString("a:b:c", "a:", ':'), "b");
    EXPECT_EQ(glimmer::requiredDataString("xa:bc", "a:", ':'), "bc");
    EXPECT_EQ(glimmer::requiredDataString("abc", "z", ':'), "");
}

}  // namespace
