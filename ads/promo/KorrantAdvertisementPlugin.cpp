#include "ads/promo/KorrantAdvertisementPlugin.h"

#include "ads/promo/FeedRules.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"

namespace glimmer {

KorrantAdvertisementPlugin::KorrantAdvertisementPlugin(PromoLists& lists, bool& readyFlag,
                                                       std::string feedUrl, const char* placement)
    : webSiteURL(std::move(feedUrl)), lists_(lists), ready_(readyFlag), placement_(placement) {}

void KorrantAdvertisementPlugin::Awake() {
    StartCoroutine(loadTextFromSite());
}

engine::Routine KorrantAdvertisementPlugin::loadTextFromSite() {
    const engine::DownloadResult got = co_await engine::downloadText(webSiteURL);
    if (!got.text.empty()) {
        items = promo::feedItems(got.text);
        engine::log("going with old method");
        std::vector<promo::FeedRecord> records = promo::parseFeed(got.text);
        if (records.size() > kMaxRecords) {
            engine::logWarning(std::string(placement_) + " feed has " + std::to_string(records.size()) +
                               " records; the first " + std::to_string(kMaxRecords) + " are used");
            records.resize(kMaxRecords);
        }
        sortedSpriteImages.assign(records.size(), engine::Sprite());
        arrayFillCheck = true;
        for (const promo::FeedRecord& r : records) {
            gameID.push_back(r.gameID);
            lists_.playStoreURL.push_back(r.playStoreURL);
            imageURL.push_back(r.imageURL);
            imageID.push_back(r.imageID);
        }
    } else if (reqCount <= 4) {
        engine::log("noConnection,waiting for connection");
        StartCoroutine(waitForSomeTime());
    }
}

engine::Routine KorrantAdvertisementPlugin::waitForSomeTime() {
    ++reqCount;
    co_await engine::waitSeconds(0.2f);
    engine::log("req again text data");
    StartCoroutine(loadTextFromSite());
}

engine::Routine KorrantAdvertisementPlugin::loadImagesData(std::string image, int x) {
    engine::SpriteDef def;
    def.pivot = {0, 0};
    const engine::DownloadResult got =
        co_await engine::downloadPicture(image, std::to_string(x), def, kPictureFit);
    if (!got.picture) {
        // Pictures past the memory budget are said once for the run, by the download layer.
        if (!got.overBudget)
            engine::logWarning(std::string(placement_) + " promotion picture " + std::to_string(x) +
                               " is missing; the placement stays empty");
        co_return;
    }
    lists_.preLoadedImages.push_back(got.picture);
}

void KorrantAdvertisementPlugin::Update() {
    const int slots = static_cast<int>(sortedSpriteImages.size());
    // 1. Completion: every slot holds its picture.
    if (arrayFillCheck) {
        counterCheck = 1;
        for (const engine::Sprite& s : sortedSpriteImages)
            if (s) ++counterCheck;
        if (slots > 0 && counterCheck > slots) {  // a feed without records never becomes ready
            if (lists_.preLoadedImages.size() < sortedSpriteImages.size())
                lists_.preLoadedImages.resize(sortedSpriteImages.size());
            for (int j = 0; j < slots; ++j) lists_.preLoadedImages[j] = sortedSpriteImages[j];
            arrayFillCheck = false;
            ready_ = true;
            engine::log("proceeding successfull");
            engine::log(std::to_string(slots));
        }
    }
    // 2. Start every picture download at once.
    if (!imageRequestCheck && !imageID.empty()) {
        imageRequestCheck = true;
        for (int i = 0; i < static_cast<int>(imageID.size()); ++i)
            StartCoroutine(loadImagesData(imageURL[i], i));
    }
    // 3. Put the arrived pictures into record order.
    if (!lists_.preLoadedImages.empty() && !breakLoop) {
        engine::log("still doing: preloaded count is: " + std::to_string(lists_.preLoadedImages.size()) +
                    " sorted count is: " + std::to_string(slots));
        for (int i = 0; i < slots; ++i)
            for (const engine::Sprite& s : lists_.preLoadedImages)
                if (s && s.name() == std::to_string(i)) sortedSpriteImages[i] = s;
        if (static_cast<int>(lists_.preLoadedImages.size()) == slots) breakLoop = true;
    }
}

}  // namespace glimmer
