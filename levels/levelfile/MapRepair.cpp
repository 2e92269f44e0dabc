#include "levels/levelfile/MapRepair.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <sstream>

namespace glimmer {
namespace {

// More frozen or power pieces than the 7 x 7 board holds cannot be placed.
constexpr std::int32_t kBoardCells = 49;
constexpr std::int32_t kMaxStars = 3;

bool soundColour(std::int32_t colour) {
    return colour >= 1 && colour <= 7;
}
bool soundCount(std::int32_t count) {
    return count >= 0 && count <= kBoardCells;
}
bool soundTime(float seconds) {
    return std::isfinite(seconds) && seconds > 0;
}

std::string timeText(float seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

// What a mend found and what it did about it, in words for the log line.
struct Mended {
    std::vector<std::string> found;      // "time limit nan"
    std::vector<std::string> fromTable;  // "time limit"
    std::vector<std::string> other;      // "held the stars at 3"
};

// Mends the values of `m` (whose Level is right) from `f`, noting what was wrong and what was done.
void mendValues(Map& m, const Map& f, Mended& did) {
    if (!soundTime(m.LimitTime)) {
        did.found.push_back("time limit " + timeText(m.LimitTime));
        did.fromTable.push_back("time limit");
        m.LimitTime = f.LimitTime;
    }
    if (m.TargetScore <= 0) {
        did.found.push_back("target " + std::to_string(m.TargetScore));
        did.fromTable.push_back("target");
        m.TargetScore = f.TargetScore;
    }
    if (!std::all_of(m.Fruits.begin(), m.Fruits.end(), soundColour)) {
        std::string colours;
        for (std::int32_t c : m.Fruits) colours += (colours.empty() ? "" : " ") + std::to_string(c);
        did.found.push_back("colours " + colours);
        did.fromTable.push_back("colours");
        m.Fruits = f.Fruits;
    }
    if (!soundCount(m.Freeze)) {
        did.found.push_back("frozen pieces " + std::to_string(m.Freeze));
        did.fromTable.push_back("frozen pieces");
        m.Freeze = f.Freeze;
    }
    for (std::int32_t Map::*power : {&Map::Power1, &Map::Power2, &Map::Power3}) {
        if (!soundCount(m.*power)) {
            did.found.push_back("power pieces " + std::to_string(m.*power));
            did.fromTable.push_back("power pieces");
            m.Power1 = f.Power1;
            m.Power2 = f.Power2;
            m.Power3 = f.Power3;
            break;
        }
    }
    // Stars above the most a level gives still say it was won: keep them at the most.
    if (m.Stars < 0 || m.Stars > kMaxStars) {
        did.found.push_back("stars " + std::to_string(m.Stars));
        m.Stars = std::clamp(m.Stars, 0, kMaxStars);
        did.other.push_back("held the stars at " + std::to_string(m.Stars));
    }
    if (m.HightScore < 0) {
        did.found.push_back("best score " + std::to_string(m.HightScore));
        m.HightScore = 0;
        did.other.push_back("set the best score to 0");
    }
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ", ") + p;
    return text;
}

// "took the time limit from the level table, held the stars at 3, kept its best score".
std::string whatWasDone(const Mended& did) {
    std::vector<std::string> parts;
    if (!did.fromTable.empty())
        parts.push_back("took the " + joined(did.fromTable) + " from the level table");
    parts.insert(parts.end(), did.other.begin(), did.other.end());
    const bool starsMended = std::any_of(did.other.begin(), did.other.end(), [](const std::string& o) {
        return o.find("stars") != std::string::npos;
    });
    const bool bestMended = std::any_of(did.other.begin(), did.other.end(), [](const std::string& o) {
        return o.find("best score") != std::string::npos;
    });
    if (!starsMended && !bestMended)
        parts.push_back("kept its stars and best score");
    else if (!starsMended)
        parts.push_back("kept its stars");
    else if (!bestMended)
        parts.push_back("kept its best score");
    if (did.fromTable.empty() && did.other.empty()) parts.insert(parts.begin(), "put it in its place");
    return joined(parts);
}

}  // namespace

bool recordValuesSound(const Map& m) {
    return soundTime(m.LimitTime) && m.TargetScore > 0 &&
           std::all_of(m.Fruits.begin(), m.Fruits.end(), soundColour) && soundCount(m.Freeze) &&
           soundCount(m.Power1) && soundCount(m.Power2) && soundCount(m.Power3) && m.Stars >= 0 &&
           m.Stars <= kMaxStars && m.HightScore >= 0;
}

std::vector<std::string> repairLevelList(MapList& maps, const MapList& formula) {
    assert(maps.size() == formula.size());
    const std::size_t count = formula.size();
    std::vector<std::string> lines;
    std::vector<std::optional<Map>> slots(count);
    std::vector<std::string> notes(count);

    // Records find their place by their level number; the first of a duplicate wins.
    std::vector<std::size_t> leftovers;
    bool moved = false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t level = maps[i].Level;
        if (level >= 1 && static_cast<std::size_t>(level) <= count && !slots[level - 1]) {
            slots[level - 1] = maps[i];
            moved |= static_cast<std::size_t>(level - 1) != i;
        } else {
            leftovers.push_back(i);
        }
    }
    // A record whose number is wrong but whose place is free is most likely that place's level.
    for (std::size_t i : leftovers) {
        if (slots[i]) continue;
        notes[i] = "level number " + std::to_string(maps[i].Level);
        slots[i] = maps[i];
        slots[i]->Level = static_cast<std::int32_t>(i + 1);
    }
    if (moved) lines.push_back("level file: records were out of order; put them back in level order");

    for (std::size_t i = 0; i < count; ++i) {
        std::vector<std::string> why;
        if (!notes[i].empty()) why.push_back(notes[i]);
        if (!slots[i]) {
            // Its place was taken by a duplicate: nothing of this level's own is left to keep.
            slots[i] = formula[i];
            if (i > 0 && slots[i - 1] && slots[i - 1]->Stars > 0) slots[i]->Locked = false;
            lines.push_back("level file: level " + std::to_string(i + 1) +
                            " had no record; made it from the level table");
            continue;
        }
        Mended did;
        did.found = std::move(why);
        mendValues(*slots[i], formula[i], did);
        if (!did.found.empty())
            lines.push_back("level file: level " + std::to_string(i + 1) + " had " + joined(did.found) +
                            "; " + whatWasDone(did));
    }
    for (std::size_t i = 0; i < count; ++i) maps[i] = *slots[i];
    return lines;
}

}  // namespace glimmer
