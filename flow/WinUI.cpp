/*
 * Runs the win screen from Start: it marks the win in GlobalValues, starts the score count and the
 * star routine, and saves the result at once without waiting for either animation. The stars chain
 * through activeStars, which shares the counter i with showStars. The buttons that change scene go
 * through leaveTo, whose leaving_ flag lets one press through.
 */
#include "flow/WinUI.h"

#include "board/GlobalValues.h"
#include "flow/LevelFlowRules.h"
#include "levels/levelfile/FileUtils.h"
#include "levels/player/PlayerInfo.h"
#include "levels/player/ProductInfo.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "menus/sceneflow/TraverseScreenScript.h"
#include "platform/core/Log.h"
#include "platform/services/Share.h"
#include "platform/store/DataFolder.h"

namespace glimmer {

void shareTheGame(const engine::Ref<engine::AudioSource>& click) {
    playClick(click.get());
    engine::shareService().share({ProductInfo::gameName, "Get rid of anger & stress",
                                  ProductInfo::shareGameText + ProductInfo::RateMeUrl});
}

int countUpValue(int score, int step, int steps) {
    if (steps <= 0 || step >= steps) return score;
    if (step <= 0) return 0;
    const float t = static_cast<float>(step) / static_cast<float>(steps);
    // At step 10 of 20, t is 0.5 and eased is 0.75, so a score of 1000 shows as 750; the cast
    // drops fractions.
    const float eased = 1 - (1 - t) * (1 - t);
    return static_cast<int>(static_cast<float>(score) * eased);
}

void WinUI::Start() {
    i = 0;
    if (camComponent) camComponent->setEnabled(false);
    for (const auto& star : stars)
        if (star) star->setActive(false);
    GlobalValues::isWinUI = true;
    buttonClickAudio = gameObject().get<engine::AudioSource>();
    if (scoreText) {
        scoreText->text = "SCORE: " + std::to_string(GlobalValues::Score);
        StartCoroutine(countScoreUp(GlobalValues::Score));
    }
    // Must come before Save below, which records BestScore and not Score.
    if (GlobalValues::BestScore < GlobalValues::Score) GlobalValues::BestScore = GlobalValues::Score;
    if (targetText) targetText->text = "TARGET: " + std::to_string(GlobalValues::TargetScore);
    showStars(GlobalValues::Stars);
    if (TraverseScreenScript::isMusic && sound) engine::Destroy(engine::Instantiate(sound), 1.0f);
    Save(GlobalValues::level);
}

void WinUI::OnDisable() {
    if (camComponent) camComponent->setEnabled(true);
}

void WinUI::showStars(int star) {
    // Start has set i to 0, so a result of zero stars starts no routine.
    if (i < star) StartCoroutine(activeStars());
}

// The shown score climbs to the level's in a second, twenty steps a second, and ends on the same text
// as before; the score itself was settled when the level ended.
engine::Routine WinUI::countScoreUp(int score) {
    constexpr int kSteps = 20;
    for (int step = 1; step < kSteps; ++step) {
        if (scoreText) scoreText->text = "SCORE: " + std::to_string(countUpValue(score, step, kSteps));
        co_await engine::waitRealSeconds(1.0f / kSteps);
    }
    if (scoreText) scoreText->text = "SCORE: " + std::to_string(score);
}

engine::Routine WinUI::activeStars() {
    co_await engine::waitSeconds(0.8f);
    if (i >= 0 && i < static_cast<int>(stars.size())) {
        if (stars[i]) stars[i]->setActive(true);
        if (TraverseScreenScript::isMusic && inGameAudio && starSounds[i])
            inGameAudio->PlayOneShot(starSounds[i]);
    }
    i += 1;
    // Each run shows one star and starts the next, so three stars appear after about 0.8, 1.6 and
    // 2.4 seconds. The counter also moves past an unset star, so a gap does not stop the chain.
    if (i < GlobalValues::Stars) StartCoroutine(activeStars());
}

void WinUI::Save(int lv) {
    if (GlobalValues::Maps) {
        recordWin(*GlobalValues::Maps, lv, GlobalValues::BestScore, GlobalValues::Stars);
        FileUtils file;
        file.path = levelFilePath(engine::dataFolder());
        // The file object writes its own copy of the list, so the win has to be recorded before
        // the copy is made.
        file.Maps = *GlobalValues::Maps;
        // A failure is logged by the save and tried again at the next save point; only a save is "saved!".
        if (file.Save().ok()) engine::logDebug("saved!");
    } else {
        engine::logWarning("win screen: no level list to record the win in");
    }
}

void WinUI::leaveTo(const char* sceneName) {
    if (leaving_) return;
    leaving_ = true;
    StartCoroutine(PlayAudioClipAndLoadLevel(buttonClickAudio, sceneName));
}

void WinUI::restartGameButton() {
    leaveTo("Play");
}

void WinUI::nextLevelGameButton() {
    // leaveTo tests the flag as well, but by then the level number would already have moved.
    if (leaving_) return;
    Save(GlobalValues::level);
    GlobalValues::level = nextLevelNumber(GlobalValues::level, PlayerInfo::totalLevels);
    leaveTo("Play");
}

void WinUI::mainMenuButton() {
    leaveTo("welcome");
}

void WinUI::shareGameButton() {
    shareTheGame(buttonClickAudio);
}

}  // namespace glimmer
