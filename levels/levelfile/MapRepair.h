#pragma once
// Checking the level list read from the level file. The file may have been edited, damaged in a way the
// decoder cannot see, or written by an older build: records out of order, a level number twice or not at
// all, a time limit that is NaN or not positive, a target of 0, colours outside 1-7, stars outside 0-3.
// Each of those makes a broken level (won with 0 points, never won, or a board of missing pieces), so a
// bad record is mended from the level table's formula for its level, keeping the player's stars and best
// score where they are in range. What was mended is listed, one line per record, for the log.
#include <string>
#include <vector>

#include "levels/levelfile/Map.h"

namespace glimmer {

/// Mends `maps` (which must hold `formula.size()` records) in place: afterwards the record at position i
/// has Level i + 1 and values in range. `formula` is the freshly generated table (record i for level
/// i + 1) whose values replace bad ones. Returns one line per mended record; empty when all were sound.
std::vector<std::string> repairLevelList(MapList& maps, const MapList& formula);

/// Whether a record's values (not its Level) are all in range.
bool recordValuesSound(const Map& record);

}  // namespace glimmer
