#include "flow/LevelFlowRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace glimmer {

std::array<int, 3> starThresholds(int targetScore) {
    const int t = targetScore / 100;
    return {t * 50, t * 70, t * 90};
}

int starToGrant(float value, int targetScore, int starsSoFar) {
    const std::array<int, 3> at = starThresholds(targetScore);
    if (value >= static_cast<float>(at[0]) && starsSoFar <= 0) return 0;
    if (value >= static_cast<float>(at[1]) && starsSoFar <= 1) return 1;
    if (value >= static_cast<float>(at[2]) && starsSoFar <= 2) return 2;
    return -1;
}

bool isLevelWon(int score, int targetScore) {
    return score >= starThresholds(targetScore)[0];
}

std::string timeLabel(float secondsLeft) {
    // NaN and huge values would not survive the cast; a label is never worth a crash.
    const double s = std::isfinite(secondsLeft) && secondsLeft > 0 ? std::min<double>(secondsLeft, 1e9) : 0.0;
    const long whole = static_cast<long>(s);
    char text[48];
    std::snprintf(text, sizeof text, "Time\n%ld:%02ld", whole / 60, whole % 60);
    return text;
}

float timeFill(float secondsLeft, float limitSeconds) {
    if (!(limitSeconds > 0) || !std::isfinite(secondsLeft)) return 0.0f;
    return secondsLeft / limitSeconds;
}

BarColour barColour(double fill) {
    if (fill >= 0 && fill < 0.33) return BarColour::Red;
    if (fill >= 0.33 && fill < 0.66) return BarColour::Yellow;
    return BarColour::Green;
}

const char* barColourName(BarColour colour) {
    switch (colour) {
        case BarColour::Red:
            return "red";
        case BarColour::Yellow:
            return "yellow";
        case BarColour::Green:
            break;
    }
    return "green";
}

EndStep endStep(bool endScheduled, float countdownAfterStep, int starsGranted) {
    if (endScheduled || !(countdownAfterStep < 0)) return EndStep::KeepPlaying;
    return starsGranted >= 3 ? EndStep::EndNow : EndStep::OfferDecision;
}

bool recordWin(MapList& maps, int level, int bestScore, int stars) {
    // The whole pass, whatever the order of the records: stopping at the next level's record would leave
    // the win unrecorded when that record comes first. Records are matched by Level, the first of each.
    Map* won = findMap(maps, level);
    Map* next = findMap(maps, level + 1);
    if (won) {
        won->HightScore = bestScore;
        if (won->Stars < stars) won->Stars = stars;
    }
    if (next) next->Locked = false;
    return next != nullptr;
}

int nextLevelNumber(int level, int totalLevels) {
    const int next = level + 1;
    return next > totalLevels ? 1 : next;
}

bool ratePromptDue(int showLikeWindowAgain, int gameOverCounter) {
    return showLikeWindowAgain == 1 && gameOverCounter >= 4;
}

int nextTutorialPage(int page, int pageCount) {
    return std::max(0, std::min(page + 1, pageCount - 1));
}

int previousTutorialPage(int page) {
    return std::max(page - 1, 0);
}

TutorialButtons tutorialButtons(int page, int pageCount, TutorialButtons current) {
    TutorialButtons b = current;
    if (page <= 0) {
        // Also with a single picture: its only page is the first, so play stays off.
        b.previous = false;
        b.play = false;
        b.next = true;
    } else {
        b.previous = true;
        const bool last = page + 1 >= pageCount;
        b.next = !last;
        if (last) b.play = true;
    }
    return b;
}

}  // namespace glimmer
