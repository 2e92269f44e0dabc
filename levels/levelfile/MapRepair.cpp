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

// Mends the values of `m` (whose Level is right) from `f`; appends what was wrong to `why`.
void mendValues(Map& m, const Map& f, std::vector<std::string>& why) {
    if (!soundTime(m.LimitTime)) {
        why.push_back("time limit " + timeText(m.LimitTime));
        m.LimitTime = f.LimitTime;
    }
    if (m.TargetScore <= 0) {
        why.push_back("target " + std::to_string(m.TargetScore));
        m.TargetScore = f.TargetScore;
    }
    if (!std::all_of(m.Fruits.begin(), m.Fruits.end(), soundColour)) {
        std::string colours;
        for (std::int32_t c : m.Fruits) colours += (colours.empty() ? "" : " ") + std::to_string(c);
        why.push_back("colours " + colours);
        m.Fruits = f.Fruits;
    }
    if (!soundCount(m.Freeze)) {
        why.push_back("frozen pieces " + std::to_string(m.Freeze));
        m.Freeze = f.Freeze;
    }
    for (std::int32_t Map::*power : {&Map::Power1, &Map::Power2, &Map::Power3}) {
        if (!soundCount(m.*power)) {
            why.push_back("power pieces " + std::to_string(m.*power));
            m.Power1 = f.Power1;
            m.Power2 = f.Power2;
            m.Power3 = f.Power3;
            break;
        }
    }
    // Stars above the most a level gives still say it was won: keep them at the most.
    if (m.Stars < 0 || m.Stars > kMaxStars) {
        why.push_back("stars " + std::to_string(m.Stars));
        m.Stars = std::clamp(m.Stars, 0, kMaxStars);
    }
    if (m.HightScore < 0) {
        why.push_back("best score " + std::to_string(m.HightScore));
        m.HightScore = 0;
    }
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& p : parts) text += (text.empty() ? "" : ", ") + p;
    return text;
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
        mendValues(*slots[i], formula[i], why);
        if (!why.empty()) {
            lines.push_back("level file: level " + std::to_string(i + 1) + " had " + joined(why) +
                            "; repaired from the level table, keeping its stars and best score");
        }
    }
    for (std::size_t i = 0; i < count; ++i) maps[i] = *slots[i];
    return lines;
}

}  // namespace glimmer
