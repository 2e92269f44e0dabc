#pragma once
// The theme list: one button per board theme in a scrolling list, built the first time the list is
// shown. Building stamps the start of the wait of every locked theme the first time it is ever listed
// ("ThemeNotification_<i>" remembers that), so reopening the list never restarts a wait.
// Cross-promotion tiles follow the themes once the promotion feed has entries; with no feed there are
// none and the content is sized for the theme buttons only.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UIRect.h"

namespace glimmer {

class ThemeSelectionScript : public engine::Component {
public:
    static inline engine::Ref<ThemeSelectionScript> instance;

    engine::Prefab buttonTemplate;  // one theme button (with a ThemeSelectionButton)
    engine::Ref<engine::UIRect> buttonParent_Content;
    float no_of_button_in_row = 1;
    float totalButtons = 5;                     // theme buttons counted for the content size
    std::vector<engine::Sprite> themeImages;    // one per theme; at most PlayerInfo::kThemeCount
    std::vector<std::string> themeNames;        // optional: written on each button's "ThemeName" text
    std::vector<engine::Sprite> themeImages2D;  // handed to the notification call, which does nothing
    float buttonHeight_Y = 0, buttonDistance_Y = 0;
    engine::Prefab adsButtonTemplate;  // a promotion tile
    float totalAdButtons = 0;
    bool adInstantiated = false;

    /// Entries of the themes placement of the promotion feed (the menu scene points it at the feed).
    /// None until the feed exists.
    static inline std::function<int()> promotedGameCount = [] { return 0; };

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Sizes the content and creates the promotion tiles once ("ThemePromo<k>", record k, in frames
    /// "ThemePromoFrame<k>"). Called when the list is first built and each time the menu's play
    /// button opens it, so a feed that arrives later still gets its tiles.
    void playButton();

    void sendNotifications(float waitDuration, int repeatIndex, int notifIncrementId,
                           const engine::Sprite& picture) {}
    void cancelNotifications(int repeatIndex, int notifIncrementId) {}

private:
    void sizeContent();
};

}  // namespace glimmer
