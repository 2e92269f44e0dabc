#pragma once
// The ad layer's objects as the scenes place them: the surviving ad manager "GameManager", the
// surviving cross-promotion feeds, the promotion banners (IAS on menus and end screens, Quit in the
// quit window), the theme list's promotion tiles and the consent entry of the settings menu; plus the
// small window and button builders the consent question shares with them.
//
// The ad manager has one maker: the main menu, once per run (WelcomeUI::GUIAdvertManager is
// gameManagerTemplate; WelcomeUI's creation checks PlayerInfo::isGamesGuiActivated). A run that starts
// past the menu (the driver's --level, --scene Play, `level N`) never meets the menu, so the driver
// calls makeGameManager, the same once-per-run check, for it. The promotion feeds are made by the
// splash (their downloads get a head start there) and by the menu, whichever comes first. The main
// menu's builder hooks up the rest:
//
//   menu.GUIAdvertManager = prefabs::gameManagerTemplate;
//   prefabs::makePromotionFeeds(scene);                   // a no-op after the splash made them
//   prefabs::makeIASBanner(mainMenuScreen);               // "IASBanner", under the menu's buttons
//   prefabs::makeQuitBanner(windowPreClose, {0, 120});    // "QuitBanner", in the quit window
//   prefabs::makeConsentSettings(mainMenuScreen, {0, -300});  // GDPR_Settings and its panel
//   list.adsButtonTemplate = prefabs::themePromoTemplate(size);  // ThemeSelectionScript::playButton names
//                                                                // each copy "ThemePromo<k>"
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

/// The ad manager's object as the menu's template makes it: AdNetworkScript and GameManager on one
/// object named "GameManager" that survives scene loads. Makes one every time: the caller keeps it once.
engine::GameObject& gameManagerTemplate(engine::Scene& scene);
/// gameManagerTemplate once per run (PlayerInfo::isGamesGuiActivated), for starts past the menu; null
/// when the ad manager exists already.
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
                                          engine::Vec2 position = {0, -700}, engine::Vec2 size = {800, 200});
/// The quit window's banner.
KorrantAdvertisementBanner& makeQuitBanner(engine::GameObject& parent, engine::Vec2 position = {0, 0});
/// The theme list's promotion tile for record `k`: "ThemePromo<k>", keeping its record (no rotation).
KorrantAdvertisementBanner& makeThemePromoTile(engine::GameObject& content, int k, engine::Vec2 position,
                                               engine::Vec2 size);
/// The theme list's tile template for ThemeSelectionScript::adsButtonTemplate: a framed tile of `size`
/// whose banner keeps record 0 until the list sets its record and names it.
std::function<engine::GameObject&(engine::Scene&)> themePromoTemplate(engine::Vec2 size);
/// The settings menu's consent entry and its question panel under `parent`.
GDPR_Settings& makeConsentSettings(engine::GameObject& parent, engine::Vec2 entryPosition);

/// A modal window with a ribbon title; its content is laid out from its centre.
engine::GameObject& panelWindow(engine::GameObject& parent, std::string name, std::string title,
                                engine::Vec2 size);
/// A wide coloured button ("green", "blue", "orange", "red") with a label.
engine::Button& wideButton(engine::GameObject& parent, std::string name, std::string colour, std::string text,
                           engine::Vec2 position, std::function<void()> onClick, float width = 540);

}  // namespace glimmer::prefabs
