/*
 * Runs one theme button through three looks: locked with a countdown, ready with an unlock offer,
 * and open. The list fills in the id and the wait, then calls showOpen or showLocked; while the
 * theme is locked, Update compares the stored start of the wait with the clock every frame.
 * Unlocking marks the theme in PlayerInfo and saves it, and a press on an open theme records the
 * choice there before moving on. The rate-or-share flag is also in PlayerInfo, so all the buttons
 * share it.
 */
#include "rewards/ThemeSelectionButton.h"

#include <cmath>

#include "levels/player/PlayerInfo.h"
#include "levels/player/ProductInfo.h"
#include "menus/sceneflow/ClickThenLoad.h"
#include "platform/services/Application.h"
#include "platform/services/Share.h"
#include "platform/services/WallClock.h"
#include "rewards/ThemeRules.h"

namespace glimmer {
namespace {

void show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

bool validTheme(int id) {
    return id >= 0 && id < PlayerInfo::kThemeCount;
}

}  // namespace

void ThemeSelectionButton::showOpen() {
    isThemeUnlocked = true;
    if (engine::Image* image = themeSelectedImage.get()) image->color = engine::Color::white();
    show(themeLockedPanel, false);
    show(themeUnlockedSharePanel, false);
    show(themeUnlockedRatePanel, false);
    show(themeOpenBadge, true);
}

void ThemeSelectionButton::showLocked() {
    isThemeUnlocked = false;
    if (engine::Image* image = themeSelectedImage.get()) image->color = engine::Color::black();
    show(themeLockedPanel, true);
    show(themeUnlockedSharePanel, false);
    show(themeUnlockedRatePanel, false);
    show(themeOpenBadge, false);
    // Seconds still to wait are never negative, so -1 matches no countdown and the next one is
    // sure to be written.
    shownWhole_ = shownRounded_ = -1;
    shownReady_ = false;
}

void ThemeSelectionButton::Update() {
    if (!isThemeUnlocked) CheckDailyTimer();
}

float ThemeSelectionButton::secondsLeft() const {
    const std::uint64_t start =
        validTheme(themeId) ? PlayerInfo::themesLockTime[static_cast<std::size_t>(themeId)] : 0;
    return themeSecondsLeft(msToWait, start, engine::wallClock().localTicksNow());
}

bool ThemeSelectionButton::boolIsRewardReady() {
    return themeReady(secondsLeft());
}

void ThemeSelectionButton::CheckDailyTimer() {
    const float left = secondsLeft();
    engine::Text* text = themeUnlockTimerText.get();
    if (themeReady(left)) {
        if (!shownReady_ && text) text->text = themeCountdownText(left);
        shownReady_ = true;
        // Read again each frame, because a rating given through another button clears the flag and
        // turns this offer from rate to share.
        const bool rate = PlayerInfo::showLikeWindowAgain != 0;
        show(themeUnlockedRatePanel, rate);
        show(themeUnlockedSharePanel, !rate);
        show(themeLockedPanel, false);
        return;
    }
    shownReady_ = false;
    // The text changes only when the whole or the rounded seconds do; no new string in between.
    const long long whole = static_cast<long long>(left), rounded = std::llround(left);
    // Both values are needed: above one day the text truncates, below it rounds. From 61.6 to 61.4
    // seconds the whole part stays 61, but the rounded one drops from 62 to 61 and the text with
    // it.
    if (text && (whole != shownWhole_ || rounded != shownRounded_)) text->text = themeCountdownText(left);
    shownWhole_ = whole;
    shownRounded_ = rounded;
}

void ThemeSelectionButton::unlockThemeButton() {
    playSound();
    // The flag must be read before rateGameButton clears it. That method saves too, but the
    // theme's own unlock is set later and needs the save at the end.
    if (PlayerInfo::showLikeWindowAgain != 0)
        rateGameButton();
    else
        shareGameButton();
    showOpen();
    if (validTheme(themeId)) PlayerInfo::themesUnlocked[static_cast<std::size_t>(themeId)] = 1;
    PlayerInfo::SaveValues();
}

void ThemeSelectionButton::loadSelectedTheme() {
    if (!isThemeUnlocked) return;
    playSound();
    // Set before the callback, so that whatever it opens finds the new choice; an id out of range
    // falls back to theme 0.
    PlayerInfo::currLoadedtheme = validTheme(themeId) ? themeId : 0;
    if (levelSelection) levelSelection();
}

void ThemeSelectionButton::rateGameButton() {
    engine::Application::OpenURL(ProductInfo::RateMeUrl);
    PlayerInfo::showLikeWindowAgain = 0;
    PlayerInfo::SaveValues();
}

void ThemeSelectionButton::shareGameButton() {
    engine::shareService().share({ProductInfo::gameName, "Get rid of anger & stress",
                                  ProductInfo::shareGameText + ProductInfo::RateMeUrl});
}

void ThemeSelectionButton::playSound() {
    playClick(buttonClickAudioSource.get());
}

}  // namespace glimmer
