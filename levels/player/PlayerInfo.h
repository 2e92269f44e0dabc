#pragma once
// The player's settings and the progress that is not in the level file, held class-wide for the whole
// program run. Persisted fields reach the preference store only through SaveValues(); loading
// (Init/GetSavedValued) overwrites them from the store. Moments are local-clock ticks (100 ns since
// 0001-01-01, see platform/services/WallClock.h) and travel through the store as unsigned decimal text.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace glimmer {

/// The tick count written in `text`: one or more decimal digits and nothing else, within uint64.
/// Anything else (empty, a sign, letters, blanks, overflow) gives no value.
std::optional<std::uint64_t> parseTicks(std::string_view text);

class PlayerInfo {
public:
    static constexpr int kThemeCount = 5;

    // Persisted; the initializers are the values before the first load.
    static inline bool soundOnn = true;               // "SoundOn"
    static inline int showLikeWindowAgain = 1;        // "RATEAPP": 1 while the rate prompt may be offered
    static inline int gameOverCounter = 0;            // "GAMEOVER": level ends counted for the rate prompt
    static inline std::uint64_t lastChestOpened = 0;  // "lastChestOpened": start of the daily spin's wait
    static inline int isRewardAvailable = 0;          // "isRewardAvailable": 1 while a spin bonus waits
    static inline int rewardValue = 0;                // "rewardValue": the waiting bonus, seconds
    static inline std::array<int, kThemeCount> themesUnlocked{1, 0, 0, 0, 0};  // "themesUnlocked0".."4"
    static inline std::array<std::uint64_t, kThemeCount> themesLockTime{};     // "themesLockTime0".."4"
    static inline int currentUnlockedLevel = 1;  // "CurrentUnlockedLevel", loaded and saved only
    static inline int currentPlay = 0;           // "CurrentPlay", loaded and saved only
    static inline bool rateMeShown = false;      // "RateMe", loaded and saved only
    static inline int currentVehicle = 0;        // "currentVehicle", loaded and saved only
    static inline float kilometers = 0.0f;       // "kilometers", loaded and saved only
    static inline int stars = 0;                 // "stars", loaded and saved only
    static inline int unlockedVehicles = 0;      // "unlockedVehicles", loaded and saved only

    // Never stored.
    static inline std::array<float, kThemeCount> themesUnlockDuration{0, 1, 2, 3, 4};  // days before unlock
    static inline std::array<int, kThemeCount> themeNotificationIncrementId{10, 20, 30, 40, 50};
    static inline int spinNotificationIncrementId = 0;
    static inline int currLoadedtheme = 0;  // theme chosen on the theme screen
    static inline bool verPowerup = false;  // alternation flag of line power pieces
    static inline int totalLevels = 300;
    static inline bool isGamesGuiActivated = false;  // the ad manager exists in this program run

    /// Loads every persisted field (GetSavedValued). Main thread.
    static void Init();

    /// Reads every persisted field from engine::preferences(); an absent key gives its default, an
    /// absent moment the current time of engine::wallClock() (one reading for all of them). A stored
    /// moment that is not a tick count is treated as absent and logged.
    static void GetSavedValued();

    /// Writes every persisted field to engine::preferences() in the fixed key order: "currentVehicle",
    /// "kilometers", "stars", "unlockedVehicles", "CurrentUnlockedLevel", "CurrentPlay", "SoundOn",
    /// "RateMe", "RATEAPP", "GAMEOVER", "lastChestOpened", "isRewardAvailable", "rewardValue",
    /// "themesUnlocked0".."4", "themesLockTime0".."4". Bools as 1/0, moments as decimal text.
    /// Does not save the store to disk.
    static void SaveValues();

    /// Puts every field, stored or not, back to its value before the first load. For tests, which
    /// share these class-wide fields.
    static void resetToInitial();
};

}  // namespace glimmer
