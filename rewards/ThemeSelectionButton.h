#pragma once
// One button of the theme list. An open theme is chosen with a press and leads on to the level map; a
// locked one counts down to its unlock and then offers an unlock control, which asks the player to rate
// the game first and to share it for every later theme. A locked or ready theme ignores presses on the
// button itself.
#include <cstdint>
#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace glimmer {

class ThemeSelectionButton : public engine::Component {
public:
    bool isThemeUnlocked = false;
    int themeId = 0;
    float msToWait = 0;
    engine::Ref<engine::Image> themeImage;
    engine::Ref<engine::GameObject> themeLockedPanel;
    engine::Ref<engine::GameObject> themeUnlockedSharePanel;
    engine::Ref<engine::GameObject> themeUnlockedRatePanel;
    engine::Ref<engine::Image> themeSelectedImage;  // white when open, black when locked
    engine::Ref<engine::Text> themeUnlockTimerText;
    engine::Ref<engine::AudioSource> buttonClickAudioSource;
    engine::Ref<engine::GameObject> themeOpenBadge;  // optional: the "play" look of an open theme
    /// Where choosing an open theme leads: the main menu's level selection (set by the menu's scene).
    std::function<void()> levelSelection;

    void Update() override;

    /// The countdown and, once the wait is over, the unlock offer.
    void CheckDailyTimer();
    /// Whether this theme's wait is over.
    bool boolIsRewardReady();
    /// Seconds of the wait left now (negative once ready).
    float secondsLeft() const;

    void unlockThemeButton();
    void loadSelectedTheme();
    void rateGameButton();
    void shareGameButton();
    void playSound();

    /// The looks of an open and of a locked theme, as the list sets them when it builds the button.
    void showOpen();
    void showLocked();

private:
    long long shownWhole_ = -1, shownRounded_ = -1;  // the seconds the countdown text was made for
    bool shownReady_ = false;
};

}  // namespace glimmer
