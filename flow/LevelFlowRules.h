#pragma once
// The level flow's rules on plain values: star thresholds, the time label and bar colour, the end
// decision of a countdown step, the record update of a win, level numbering, the rate prompt and the
// tutorial's paging. The components in flow/ read the scene, call these and act.
#include <array>
#include <string>

#include "levels/levelfile/Map.h"

namespace glimmer {

/// The three star thresholds of a target: t×50, t×70 and t×90 with t = target / 100 truncated, so a
/// target of 1250 gives 600, 840 and 1080. Targets below 100 give three zeros.
std::array<int, 3> starThresholds(int targetScore);

/// The star granted by one countdown step at `value` (the score slider's value) with `starsSoFar`
/// granted: 0, 1 or 2 for the first, second or third star, or -1 for none. At most one per step, the
/// lowest one due first.
int starToGrant(float value, int targetScore, int starsSoFar);

/// A level ends as a win when the score has reached the first threshold.
bool isLevelWon(int score, int targetScore);

/// The time label: "Time\n" and minutes:seconds of the whole seconds left; never below 0:00, so 75.9 s
/// shows "Time\n1:15" and -3 s shows "Time\n0:00".
std::string timeLabel(float secondsLeft);

/// Fill of the time bar: seconds left over the level's limit (0 when the limit is not positive, since
/// a level without time has nothing to show).
float timeFill(float secondsLeft, float limitSeconds);

enum class BarColour { Green, Yellow, Red };

/// The bar's colour by its fill: red below 0.33, yellow below 0.66, green otherwise (a fill above 1
/// after extra time, too). Compared in double precision, as the fill of a float bar.
BarColour barColour(double fill);
const char* barColourName(BarColour colour);

/// What one countdown step leads to, once its score and star checks have run.
enum class EndStep {
    KeepPlaying,   // time left, or the end already scheduled
    EndNow,        // time ran out with three stars: end the level now
    OfferDecision  // time ran out before the third star: an extra-time offer, or the end if none applies
};

/// The end decision after a countdown step. `endScheduled` is true when the level has already ended or
/// its end is scheduled (the target was reached, possibly in this very step): then nothing more
/// happens, so a target reached in the step in which the countdown passes zero ends the level once,
/// as the scheduled win, with no offer over it.
EndStep endStep(bool endScheduled, float countdownAfterStep, int starsGranted);

/// Records a win of level `level` in `maps`: the level's best score becomes `bestScore`, its stars rise
/// to `stars` (never fall), and the record of level + 1 is unlocked, whatever order the records are in
/// (each found by its Level). Returns whether the next level's record was found.
bool recordWin(MapList& maps, int level, int bestScore, int stars);

/// The level after `level`: level + 1, or 1 after the last one.
int nextLevelNumber(int level, int totalLevels);

/// The rate prompt is due at a level end while the player has not rated and at least four level ends
/// have been counted.
bool ratePromptDue(int showLikeWindowAgain, int gameOverCounter);

/// Tutorial paging over `pageCount` pictures, clamped to the first and last page.
int nextTutorialPage(int page, int pageCount);
int previousTutorialPage(int page);

struct TutorialButtons {
    bool next = false;
    bool previous = false;
    bool play = false;
};

/// The tutorial buttons on `page`: on page 0 previous and play are off and next on; later pages turn
/// previous on; the last page (if not the first) turns next off and play on; a middle page keeps play
/// as it was.
TutorialButtons tutorialButtons(int page, int pageCount, TutorialButtons current);

}  // namespace glimmer
