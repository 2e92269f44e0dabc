/*
 * Fills the three labels of the display: level and target once at Start, the score by polling
 * GlobalValues in each Update.
 */
#include "board/NumberShow.h"

#include "board/GlobalValues.h"

namespace glimmer {

std::string levelCaption(int level) {
    return "LEVEL\n" + std::to_string(level);
}
std::string targetCaption(int target) {
    return "TARGET\n" + std::to_string(target);
}
std::string scoreCaption(int score) {
    return "SCORE\n" + std::to_string(score);
}

void NumberShow::Start() {
    lvshow();
    targetscorehow();
}

void NumberShow::Update() {
    ScoreShow(GlobalValues::Score);
}

void NumberShow::lvshow() {
    if (auto* t = levelText.get()) t->text = levelCaption(GlobalValues::level);
}

void NumberShow::targetscorehow() {
    if (auto* t = targetText.get()) t->text = targetCaption(GlobalValues::TargetScore);
}

void NumberShow::ScoreShow(int score) {
    engine::Text* t = scoreText.get();
    // An empty label is written even when the score is unchanged. shownScore_ starts at -1, so a
    // first score of 0 counts as a change.
    if (!t || (score == shownScore_ && !t->text.empty())) return;
    shownScore_ = score;
    t->text = scoreCaption(score);
}

}  // namespace glimmer
