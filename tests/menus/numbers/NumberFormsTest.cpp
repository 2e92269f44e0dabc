// The number forms the screens share, without an engine.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/numbers/NumberForms.h"

using namespace glimmer;

TEST(NumberForms, TwoDigitsRoundsToTheNearestWholeAndPadsToTwo) {
    struct Case {
        double value;
        const char* text;
    };
    // 9.49 falls to 9 while 9.5 rises to 10. Numbers over two digits are not cut, the minus sign
    // stands outside the padding, and NAN reads as zero.
    for (Case c : {Case{0, "00"}, Case{7, "07"}, Case{9.49, "09"}, Case{9.5, "10"}, Case{99.6, "100"},
                   Case{1234, "1234"}, Case{4560, "4560"}, Case{-3, "-03"}, Case{NAN, "00"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(twoDigits(c.value), c.text);
    }
}
