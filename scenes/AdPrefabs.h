#pragma once
// The ad layer's objects as the scenes place them: the surviving ad manager "GameManager", the
// surviving cross-promotion feeds, the promotion banners (IAS on menus and end screens, Quit in the
// quit window), the theme list's promotion tiles and the consent entry of the settings menu; plus the
// small window and button builders the consent question shares with them.
//
// makeGameManager and makePromotionFeeds may be called by every scene that could be the first to need
// them: each makes its object once per run and does nothing afterwards. The splash scene (the first
// after consent, so no ad is asked for before the answer) calls both today. The main menu's builder
// hooks up the rest:
//
//   prefabs::makeGameManager(scene);                      // a no-op after the splash made it
//   prefabs::makePromotionFeeds(scene);
//   prefabs::makeIASBanner(mainMenuScreen);               // "IASBanner", under the menu's buttons
//   prefabs::makeQuitBanner(windowPreClose, {0, 120});    // "QuitBanner", in the quit window
//   prefabs::makeConsentSettings(settingsPanel, {0, -300});  // GDPR_Settings and its panel
//   // ThemeSelectionScript::playButton, once: for k < KorrantAdvertisementThemesPlugin::playStoreURL.size()
//   prefabs::makeThemePromoTile(buttonParent_Content, k, position, size);  // "ThemePromo<k>"
#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"

namespace glimmer {
class KorrantAdvertisementBanner;
class GDPR_Settings;
enum class adType;
}  // namespace glimmer

namespace glimmer::prefabs {

/// The ad manager's object: AdNetworkScript and GameManager, surviving scene loads. Made once per run
/// (PlayerInfo::isGamesGuiActivated); null when it exists already.
engine::GameObject* makeGameManager(engine::Scene& scene);
/// The surviving "KorrantAdvertisement" object with the IAS, Quit and Themes feed components; once per
/// run, null afterwards.
engine::GameObject* makePromotionFeeds(engine::Scene& scene);

/// A promotion banner of `type` named `name` (IASBanner, IASBanner#2..., QuitBanner), `size` reference
/// units centred at `position` from the parent's centre.
KorrantAdvertisementBanner& makePromotionBanner(engine::GameObject& parent, std::string name, adType type,
                                                engine::Vec2 position, engine::Vec2 size);
/// An IAS banner (the main menu, the end screens).
KorrantAdvertisementBanner& makeIASBanner(engine::GameObject& parent, std::string name = "IASBanner",
                                          engine::Vec2 position = {0, -700});
/// The quit window's banner.
KorrantAdvertisementBanner& makeQuitBanner(engine::GameObject& parent, engine::Vec2 position = {0, 0});
/// The theme list's promotion tile for record `k`: "ThemePromo<k>", keeping its record (no rotation).
KorrantAdvertisementBanner& makeThemePromoTile(engine::GameObject& content, int k, engine::Vec2 position,
                                               engine::Vec2 size);
/// The settings menu's consent entry and its question panel under `parent`.
GDPR_Settings& makeConsentSettings(engine::GameObject& parent, engine::Vec2 entryPosition);

/// A modal window with a ribbon title; its content is laid out from its centre.
engine::GameObject& panelWindow(engine::GameObject& parent, std::string name, std::string title,
                                engine::Vec2 size);
/// A wide coloured button ("green", "blue", "orange", "red") with a label.
engine::Button& wideButton(engine::GameObject& parent, std::string name, std::string colour, std::string text,
                           engine::Vec2 position, std::function<void()> onClick, float width = 540);

}  // namespace glimmer::prefabs
