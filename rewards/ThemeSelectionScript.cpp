/*
 * Builds the theme list once and adds promotion tiles when there are entries for them. Start sizes
 * the content, creates and fills a button per picture, and ends in playButton, which sizes again
 * and appends the tiles. From then on the theme buttons run their own countdowns, using the id,
 * wait and lock time set here. Later calls to playButton refresh the size and create tiles if none
 * have been made yet.
 */
#include "rewards/ThemeSelectionScript.h"

#include <algorithm>
#include <string>

#include "ads/promo/KorrantAdvertisementBanner.h"
#include "levels/player/PlayerInfo.h"
#include "platform/core/Log.h"
#include "platform/services/WallClock.h"
#include "platform/store/Preferences.h"
#include "platform/ui/Text.h"
#include "rewards/AddSelectionButton.h"
#include "rewards/ThemeRules.h"
#include "rewards/ThemeSelectionButton.h"

namespace glimmer {

void ThemeSelectionScript::Awake() {
    instance = this;
}

void ThemeSelectionScript::OnDestroy() {
    // The comparison keeps a list that is being destroyed from clearing the registration of
    // another one that has replaced it.
    if (instance.get() == this) instance.reset();
}

void ThemeSelectionScript::sizeContent() {
    totalAdButtons = static_cast<float>(std::max(0, promotedGameCount ? promotedGameCount() : 0));
    if (engine::UIRect* content = buttonParent_Content.get()) {
        // With 5 theme buttons, 3 tiles and one per row, this gives 8 rows; at height 100 and
        // distance 20 the content is 960 high. A row size of 0 gives height 0 instead of a
        // division by zero.
        const float rows =
            no_of_button_in_row > 0 ? (totalButtons + totalAdButtons) / no_of_button_in_row : 0;
        content->sizeDelta = {0, rows * (buttonHeight_Y + buttonDistance_Y)};
    }
}

void ThemeSelectionScript::Start() {
    sizeContent();
    if (!buttonTemplate) return;
    engine::GameObject* parent = buttonParent_Content ? &buttonParent_Content->gameObject() : nullptr;
    // The loop index also addresses the PlayerInfo tables, so the number of pictures must not
    // carry it past kThemeCount.
    const std::size_t themes = std::min<std::size_t>(themeImages.size(), PlayerInfo::kThemeCount);
    if (themeImages.size() > themes)
        engine::logWarning("theme list: more pictures than themes; extra ones left out");
    for (std::size_t i = 0; i < themes; ++i) {
        engine::GameObject& copy = engine::Instantiate(buttonTemplate, parent);
        copy.setName("Theme" + std::to_string(i));
        auto* button = copy.get<ThemeSelectionButton>();
        if (!button) continue;
        if (engine::Image* image = button->themeImage.get()) image->sprite = themeImages[i];
        button->themeId = static_cast<int>(i);
        if (i < themeNames.size())
            if (engine::GameObject* name = copy.findChild("ThemeName"))
                if (auto* text = name->get<engine::Text>()) text->text = themeNames[i];
        if (PlayerInfo::themesUnlocked[i] == 1) {
            button->showOpen();
            continue;
        }
        // The wait has to be in place before the button's first Update, since a wait of 0 would
        // count as over almost at once.
        button->msToWait = themeWaitMilliseconds(PlayerInfo::themesUnlockDuration[i]);
        button->showLocked();
        const std::string key = "ThemeNotification_" + std::to_string(i);
        // The marker goes to the preferences and the start time to PlayerInfo, so both are written
        // together: a marker without its time would leave the wait counting from an old value.
        if (engine::preferences().getInt(key, 0) == 0) {
            PlayerInfo::themesLockTime[i] = engine::wallClock().localTicksNow();
            engine::preferences().setInt(key, 1);
            PlayerInfo::SaveValues();
        }
    }
    // The tiles follow the themes, so the list lays them out after them.
    playButton();
}

void ThemeSelectionScript::playButton() {
    sizeContent();
    // With no entries the flag stays false, so a later call can still create the tiles; once it is
    // set, further calls stop here and make no duplicates.
    if (adInstantiated || totalAdButtons <= 0 || !adsButtonTemplate) return;
    adInstantiated = true;
    engine::GameObject* parent = buttonParent_Content ? &buttonParent_Content->gameObject() : nullptr;
    for (int k = 0; static_cast<float>(k) < totalAdButtons; ++k) {
        engine::GameObject& tile = engine::Instantiate(adsButtonTemplate, parent);
        const std::string index = std::to_string(k);
        tile.setName("ThemePromoFrame" + index);
        // The tile and its banner get the same k, so both refer to one record.
        if (auto* ad = tile.get<AddSelectionButton>()) ad->adId = k;
        // Each tile keeps its own record of the themes feed for good.
        if (auto* banner = tile.getInChildren<KorrantAdvertisementBanner>(true)) {
            banner->indexOfList = k;
            banner->changeBannerOnDisable = false;
            banner->gameObject().setName("ThemePromo" + index);
        }
    }
}

}  // namespace glimmer
