/*
 * Moves the player's class-wide fields between memory and the preference store, and can put them
 * back to their starting values. Init loads through GetSavedValued, which passes each stored
 * moment through loadTicks and parseTicks, so a damaged text costs a log line and not the load.
 * SaveValues writes the same keys from memory, so a load has to come first or the starting values
 * replace what was stored.
 */
#include "levels/player/PlayerInfo.h"

#include <charconv>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/WallClock.h"
#include "platform/store/Preferences.h"

namespace glimmer {
namespace {

// Appends the index to the stem: "themesUnlocked" and 3 give "themesUnlocked3".
std::string themeKey(std::string_view stem, int index) {
    return std::string(stem) + std::to_string(index);
}

// A stored moment, or `now` when the key is absent or its text is not a tick count. A damaged text is
// mended only in memory; the next SaveValues() writes the replacement.
std::uint64_t loadTicks(const engine::Preferences& store, const std::string& key, std::uint64_t now) {
    // The current time as text is the default, so an absent key parses back to `now` without a
    // warning.
    const std::string nowText = std::to_string(now);
    const std::string text = store.getString(key, nowText);
    if (const auto ticks = parseTicks(text)) return *ticks;
    constexpr std::size_t kShown = 40;  // enough to recognise the value, short enough for one log line
    const std::string shown = text.size() > kShown ? text.substr(0, kShown) + "..." : text;
    engine::logWarning("PlayerInfo: stored " + key + " \"" + shown +
                       "\" is not a tick count; using the current time");
    return now;
}

}  // namespace

std::optional<std::uint64_t> parseTicks(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars on an unsigned type takes digits only: no sign, no blanks, and reports overflow.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars also succeeds when it stops early: "12a" gives 12 with `stop` at the "a", and
    // only the comparison with `end` turns it down.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return value;
}

void PlayerInfo::Init() {
    GetSavedValued();
}

void PlayerInfo::GetSavedValued() {
    const engine::Preferences& store = engine::preferences();
    // Read once, so all six moments get the same value when their keys are absent.
    const std::uint64_t now = engine::wallClock().localTicksNow();

    currentVehicle = store.getInt("currentVehicle", 0);
    kilometers = store.getFloat("kilometers", 0.0f);
    stars = store.getInt("stars", 0);
    unlockedVehicles = store.getInt("unlockedVehicles", 0);
    currentUnlockedLevel = store.getInt("CurrentUnlockedLevel", 1);
    currentPlay = store.getInt("CurrentPlay", 0);
    // Only a stored 1 means on; another number reads as off.
    soundOnn = store.getInt("SoundOn", 1) == 1;
    rateMeShown = store.getInt("RateMe", 0) == 1;
    showLikeWindowAgain = store.getInt("RATEAPP", 1);
    gameOverCounter = store.getInt("GAMEOVER", 0);
    lastChestOpened = loadTicks(store, "lastChestOpened", now);
    isRewardAvailable = store.getInt("isRewardAvailable", 0);
    rewardValue = store.getInt("rewardValue", 0);
    for (int i = 0; i < kThemeCount; ++i) {
        // Without a stored value theme 0 starts at 1 and themes 1 to 4 at 0.
        themesUnlocked[i] = store.getInt(themeKey("themesUnlocked", i), i == 0 ? 1 : 0);
    }
    for (int i = 0; i < kThemeCount; ++i)
        themesLockTime[i] = loadTicks(store, themeKey("themesLockTime", i), now);
}

void PlayerInfo::SaveValues() {
    engine::Preferences& store = engine::preferences();
    store.setInt("currentVehicle", currentVehicle);
    store.setFloat("kilometers", kilometers);
    store.setInt("stars", stars);
    store.setInt("unlockedVehicles", unlockedVehicles);
    store.setInt("CurrentUnlockedLevel", currentUnlockedLevel);
    store.setInt("CurrentPlay", currentPlay);
    store.setInt("SoundOn", soundOnn ? 1 : 0);
    store.setInt("RateMe", rateMeShown ? 1 : 0);
    store.setInt("RATEAPP", showLikeWindowAgain);
    store.setInt("GAMEOVER", gameOverCounter);
    // Stored as text because a present-day tick count is above 600 quadrillion, far beyond a
    // 32-bit int.
    store.setString("lastChestOpened", std::to_string(lastChestOpened));
    store.setInt("isRewardAvailable", isRewardAvailable);
    store.setInt("rewardValue", rewardValue);
    for (int i = 0; i < kThemeCount; ++i) store.setInt(themeKey("themesUnlocked", i), themesUnlocked[i]);
    for (int i = 0; i < kThemeCount; ++i) {
        store.setString(themeKey("themesLockTime", i), std::to_string(themesLockTime[i]));
    }
}

// Changes memory only; the stored keys keep their values until the next SaveValues().
void PlayerInfo::resetToInitial() {
    soundOnn = true;
    showLikeWindowAgain = 1;
    gameOverCounter = 0;
    // Zero here, whereas loading an absent key gives the current time.
    lastChestOpened = 0;
    isRewardAvailable = 0;
    rewardValue = 0;
    themesUnlocked = {1, 0, 0, 0, 0};
    themesLockTime = {};
    currentUnlockedLevel = 1;
    currentPlay = 0;
    rateMeShown = false;
    currentVehicle = 0;
    kilometers = 0.0f;
    stars = 0;
    unlockedVehicles = 0;
    themesUnlockDuration = {0, 1, 2, 3, 4};
    themeNotificationIncrementId = {10, 20, 30, 40, 50};
    spinNotificationIncrementId = 0;
    currLoadedtheme = 0;
    verPowerup = false;
    totalLevels = 300;
    isGamesGuiActivated = false;
}

}  // namespace glimmer
