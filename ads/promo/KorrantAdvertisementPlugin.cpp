/*
 * Turns a placement's feed text into paired lists of pictures and store links, then raises its
 * ready flag. Awake starts the text download; once that has filled the record lists, Update starts
 * the picture downloads, sorts arrivals into slots and checks for completion. The downloads run as
 * coroutines and report back through member state: a picture appended to the shared list, or a
 * failed mark on its slot.
 */
#include "ads/promo/KorrantAdvertisementPlugin.h"

#include <algorithm>

#include "ads/promo/FeedRules.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"

namespace glimmer {

// Both references point at state shared with the banners, and the placement pointer is kept
// without copying its text, which must outlive the component.
KorrantAdvertisementPlugin::KorrantAdvertisementPlugin(PromoLists& lists, bool& readyFlag,
                                                       std::string feedUrl, const char* placement)
    : webSiteURL(std::move(feedUrl)), lists_(lists), ready_(readyFlag), placement_(placement) {}

void KorrantAdvertisementPlugin::Awake() {
    StartCoroutine(loadTextFromSite());
}

engine::Routine KorrantAdvertisementPlugin::loadTextFromSite() {
    const engine::DownloadResult got = co_await engine::downloadText(webSiteURL);
    if (!got.text.empty()) {
        // Keeps the piece after the last ";" too: "a;b;" gives three items but two records.
        items = promo::feedItems(got.text);
        engine::logDebug("going with old method");
        std::vector<promo::FeedRecord> records = promo::parseFeed(got.text);
        if (records.size() > kMaxRecords) {
            engine::logWarning(std::string(placement_) + " feed has " + std::to_string(records.size()) +
                               " records; the first " + std::to_string(kMaxRecords) + " are used");
            records.resize(kMaxRecords);
        }
        // Sized before any picture download starts, since failures and arrivals are stored by
        // record index. No co_await follows, so Update finds the lists filled together.
        sortedSpriteImages.assign(records.size(), engine::Sprite());
        failedSlots.assign(records.size(), false);
        arrayFillCheck = true;
        for (const promo::FeedRecord& r : records) {
            gameID.push_back(r.gameID);
            lists_.playStoreURL.push_back(r.playStoreURL);
            imageURL.push_back(r.imageURL);
            imageID.push_back(r.imageID);
        }
    } else if (reqCount <= 4) {
        // reqCount is 0 to 4 here, so five retries follow the first request, six requests in all,
        // before it gives up.
        engine::logDebug("noConnection,waiting for connection");
        StartCoroutine(waitForSomeTime());
    }
}

engine::Routine KorrantAdvertisementPlugin::waitForSomeTime() {
    ++reqCount;
    co_await engine::waitSeconds(0.2f);
    engine::logDebug("req again text data");
    StartCoroutine(loadTextFromSite());
}

// The sprite is named after its slot number, which is how Update finds the slot whatever order the
// downloads finish in. The address is taken by value so that the coroutine still owns it after
// suspending.
engine::Routine KorrantAdvertisementPlugin::loadImagesData(std::string image, int x) {
    engine::SpriteDef def;
    def.pivot = {0, 0};
    const engine::DownloadResult got =
        co_await engine::downloadPicture(image, std::to_string(x), def, kPictureFit);
    if (!got.picture) {
        // Pictures past the memory budget are said once for the run, by the download layer.
        if (!got.overBudget)
            engine::logWarning(std::string(placement_) + " promotion picture " + std::to_string(x) +
                               " is missing; that record is left out");
        // Without this mark the slot would never count as settled and the placement would wait
        // forever.
        if (x >= 0 && x < static_cast<int>(failedSlots.size())) failedSlots[x] = true;
        co_return;
    }
    lists_.preLoadedImages.push_back(got.picture);
}

int KorrantAdvertisementPlugin::slotsSettled() const {
    int settled = 0;
    for (std::size_t i = 0; i < sortedSpriteImages.size(); ++i)
        settled += sortedSpriteImages[i] || (i < failedSlots.size() && failedSlots[i]);
    return settled;
}

// The pictures in record order over the arrival-order list, and the links of the records left out
// dropped, so picture k still belongs to link k.
void KorrantAdvertisementPlugin::publishInRecordOrder() {
    const std::size_t slots = sortedSpriteImages.size();
    // This placement's links are the last `slots` entries (the lists are shared by the class).
    const std::size_t firstLink =
        lists_.playStoreURL.size() >= slots ? lists_.playStoreURL.size() - slots : 0;
    // Built aside before the shared lists are cut: links A, B, C with slot 1 failed become A, C
    // beside pictures 0 and 2.
    std::vector<engine::Sprite> pictures;
    std::vector<std::string> links;
    for (std::size_t j = 0; j < slots; ++j) {
        if (!sortedSpriteImages[j]) continue;
        pictures.push_back(sortedSpriteImages[j]);
        if (firstLink + j < lists_.playStoreURL.size()) links.push_back(lists_.playStoreURL[firstLink + j]);
    }
    lists_.playStoreURL.resize(firstLink);
    lists_.playStoreURL.insert(lists_.playStoreURL.end(), links.begin(), links.end());
    // The min keeps a shorter list from being padded with blank sprites up to firstLink.
    lists_.preLoadedImages.resize(std::min(lists_.preLoadedImages.size(), firstLink));
    lists_.preLoadedImages.insert(lists_.preLoadedImages.end(), pictures.begin(), pictures.end());
}

void KorrantAdvertisementPlugin::Update() {
    const int slots = static_cast<int>(sortedSpriteImages.size());
    // 1. Completion: every slot holds its picture or has given up on it.
    if (arrayFillCheck) {
        // Counts from 1, so 3 slots are complete when it reaches 4.
        counterCheck = 1 + slotsSettled();
        const bool anyPicture = std::any_of(sortedSpriteImages.begin(), sortedSpriteImages.end(),
                                            [](const engine::Sprite& s) { return static_cast<bool>(s); });
        if (slots > 0 && counterCheck > slots) {  // a feed without records never becomes ready
            // Cleared so that this runs once; a second publishInRecordOrder would read the already
            // shortened links with the old slot numbers.
            arrayFillCheck = false;
            if (anyPicture) {
                const bool leftOut =
                    std::any_of(failedSlots.begin(), failedSlots.end(), [](bool f) { return f; });
                if (leftOut) {
                    publishInRecordOrder();
                } else {
                    if (lists_.preLoadedImages.size() < sortedSpriteImages.size())
                        lists_.preLoadedImages.resize(sortedSpriteImages.size());
                    for (int j = 0; j < slots; ++j) lists_.preLoadedImages[j] = sortedSpriteImages[j];
                }
                // Raised after both lists are final, because banners index them by one number as
                // soon as they see it.
                ready_ = true;
                engine::logDebug("proceeding successfull");
                engine::logDebug(std::to_string(static_cast<int>(lists_.preLoadedImages.size())));
            } else {
                engine::logWarning(std::string(placement_) + " promotion has no picture; it stays empty");
            }
        }
    }
    // 2. Start every picture download at once.
    if (!imageRequestCheck && !imageID.empty()) {
        // Each record adds one entry to both lists, even with empty fields, so i is valid for
        // imageURL too.
        imageRequestCheck = true;
        for (int i = 0; i < static_cast<int>(imageID.size()); ++i)
            StartCoroutine(loadImagesData(imageURL[i], i));
    }
    // 3. Put the arrived pictures into record order.
    if (!lists_.preLoadedImages.empty() && !breakLoop) {
        const int preloaded = static_cast<int>(lists_.preLoadedImages.size());
        if (preloaded != loggedPreloaded_) {  // once per state, not once per frame
            loggedPreloaded_ = preloaded;
            engine::logDebug("still doing: preloaded count is: " + std::to_string(preloaded) +
                             " sorted count is: " + std::to_string(slots));
        }
        // A picture named "2" goes to slot 2; slots filled here are counted by the completion step
        // on the next frame.
        for (int i = 0; i < slots; ++i)
            for (const engine::Sprite& s : lists_.preLoadedImages)
                if (s && s.name() == std::to_string(i)) sortedSpriteImages[i] = s;
        if (slotsSettled() == slots) breakLoop = true;
    }
}

}  // namespace glimmer
