#pragma once
// Driver script pieces that several tests play.
#include <string>

namespace testsupport {

/// Every piece of the board set to one colour, then one drag over all 49 of them in a snake: the longest
/// chain there is. Repeated, it beats level 1's target well within its time.
inline std::string longChains(int times) {
    std::string script;
    for (int t = 0; t < times; ++t) {
        for (int c = 0; c < 7; ++c)
            for (int r = 0; r < 7; ++r)
                script += "set-piece " + std::to_string(c) + " " + std::to_string(r) + " 1 0\n";
        script += "frames 2\ndrag";
        for (int r = 0; r < 7; ++r)
            for (int k = 0; k < 7; ++k)
                script += " " + std::to_string(r % 2 == 0 ? k : 6 - k) + "," + std::to_string(r);
        script += "\nseconds 1.5\n";
    }
    return script;
}

}  // namespace testsupport
