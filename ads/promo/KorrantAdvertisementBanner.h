#pragma once
// A pressable promotion banner for one of the maker's other games: shows record `indexOfList` of its
// placement's feed and opens that record's store link when pressed. A rotating banner moves on to the
// next record each time it is hidden. The class also holds the three placements' ready flags.
//
// The banner's object carries a Button (whose press calls OpenLinkOnClick) and no picture of its own:
// the picture is added on its first display. When the placement was not ready at that moment, the
// first rotation after it became ready adds it; a rotation never pairs a picture with another
// record's link.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Image.h"

namespace glimmer {

enum class adType { IAS = 0, Themes = 1, Quit = 2 };

struct PromoLists;

class KorrantAdvertisementBanner : public engine::Component {
public:
    static inline bool proceedingCheckIAS = false;
    static inline bool proceedingCheckThemes = false;
    static inline bool proceedingCheckQuit = false;

    adType bannerType = adType::IAS;
    int indexOfList = 0;
    bool changeBannerOnDisable = true;
    engine::Ref<engine::Image> bannerImage;
    std::string bannerPlayStoreLink;
    bool componentCheck = false;
    bool isUpdated = false;

    void Update() override;
    void OnDisable() override;
    /// Opens the store link when there is one (only http, https and market links reach the opener).
    void OpenLinkOnClick();

    /// The placement's lists and ready flag.
    static PromoLists& listsOf(adType type);
    static bool readyFlag(adType type);

private:
    void ensureImage();
    void showRecord();
};

}  // namespace glimmer
