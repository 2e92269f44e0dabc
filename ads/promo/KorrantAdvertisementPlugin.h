#pragma once
// What the three cross-promotion feed components share: download the placement's feed (retrying an
// empty one five times, 0.2 s apart), download every record's picture at once, put the pictures into
// record order as they arrive, and declare the placement ready one frame after the last one is in
// place. Each placement's class holds its own class-wide lists (store links and pictures, in record
// order once ready), which the promotion banners and the theme list read.
//
// Bounds of our own: at most kMaxRecords records of a feed are used (a 64 KiB feed of bare ";" would
// otherwise start thousands of downloads; real feeds hold a few dozen games). A record whose picture
// fails to download is logged and left out of the placement, its link with it, so the other records
// still show, in order, and no banner shows a blank picture with a live link; a placement whose every
// picture failed stays not ready. The ordering step logs each state it reaches once, not every frame.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/render/PictureDecode.h"
#include "platform/render/Sprite.h"

namespace glimmer {

/// A placement's class-wide lists (the placement class's own static fields).
struct PromoLists {
    std::vector<std::string>& playStoreURL;
    std::vector<engine::Sprite>& preLoadedImages;
};

class KorrantAdvertisementPlugin : public engine::Component {
public:
    static constexpr std::size_t kMaxRecords = 64;
    /// Pictures are kept at most at the largest size a promotion slot shows them (the theme list's tile,
    /// in the reference layout's pixels); a larger picture is scaled down to it when it is decoded.
    static constexpr engine::PictureFit kPictureFit{810, 410};

    std::string webSiteURL;
    std::vector<std::string> items;
    std::vector<std::string> gameID, imageURL, imageID;
    std::vector<engine::Sprite> sortedSpriteImages;
    bool arrayFillCheck = false;
    bool imageRequestCheck = false;
    bool breakLoop = false;
    int counterCheck = 1;
    int reqCount = 0;
    /// Per record slot: its picture failed to download and the record is left out.
    std::vector<bool> failedSlots;

    void Awake() override;
    void Update() override;

    engine::Routine loadTextFromSite();
    engine::Routine waitForSomeTime();
    engine::Routine loadImagesData(std::string image, int x);

    PromoLists& lists() const { return lists_; }
    bool& readyFlag() const { return ready_; }

protected:
    KorrantAdvertisementPlugin(PromoLists& lists, bool& readyFlag, std::string feedUrl,
                               const char* placement);

private:
    int slotsSettled() const;
    void publishInRecordOrder();

    PromoLists& lists_;
    int loggedPreloaded_ = -1;  // the ordering state last logged
    bool& ready_;
    const char* placement_;
};

}  // namespace glimmer
