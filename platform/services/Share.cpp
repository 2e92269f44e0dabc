#include "platform/services/Share.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/ServiceSlot.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"

namespace engine {
namespace {

// The toast lives among the surviving objects so a share just before a scene load still shows; one
// object is made per program run and shown again for every share.
class ShareToast final : public Component {
public:
    Ref<Image> pill;
    Ref<Text> label;
    double shownAt = 0;

    void show(std::string_view text) {
        if (label) label->text = std::string(text);
        shownAt = Time::realtimeSinceStartup();
        gameObject().setActive(true);
        fade(0);
    }

    void Update() override {
        const double age = Time::realtimeSinceStartup() - shownAt;
        if (age >= DesktopShare::kToastSeconds) {
            gameObject().setActive(false);
            return;
        }
        fade(age);
    }

private:
    void fade(double age) {
        // In over 0.15 s, out over the last 0.3 s.
        const double in = std::min(1.0, age / 0.15);
        const double out = std::min(1.0, (DesktopShare::kToastSeconds - age) / 0.3);
        const float a = static_cast<float>(std::clamp(std::min(in, out), 0.0, 1.0));
        if (pill) pill->color.a = a;
        if (label) label->color.a = a;
    }
};

Ref<ShareToast>& toastRef() {
    static Ref<ShareToast> toast;
    return toast;
}

ShareToast& makeToast(Scene& scene) {
    GameObject& root = scene.create("ShareToast");
    root.add<UIRect>().stretch();
    root.add<Canvas>().sortingOrder = 900;  // over every panel of the game
    // At the top of the column, between the corner buttons and above the level's score plates: the
    // bottom of the screen belongs to the time bar, the menu's small buttons and the ad strip.
    GameObject& pillObject = scene.create("ShareToastPill", &root);
    pillObject.add<UIRect>().place({0.5f, 1.0f}, {0, -95}, {680, 104});
    Image& pill = pillObject.add<Image>(Sprite::load("ui/toast.svg"));
    pill.raycastTarget = false;
    GameObject& textObject = scene.create("ShareToastText", &pillObject);
    textObject.add<UIRect>().place({0.5f, 0.5f}, {0, 4}, {640, 80});
    Text& text = textObject.add<Text>();
    text.fontSize = 30;
    text.bold = true;
    ShareToast& toast = root.add<ShareToast>();
    toast.pill = pill;
    toast.label = text;
    return toast;
}

ServiceSlot<ShareService, DesktopShare>& installed() {
    static ServiceSlot<ShareService, DesktopShare> service;
    return service;
}

}  // namespace

void showToast(std::string_view text) {
    if (!Engine::exists()) return;
    Ref<ShareToast>& ref = toastRef();
    if (!ref) ref = makeToast(Engine::current().persistentScene());
    ref->show(text);
}

std::string clipboardTextOf(const ShareRequest& request) {
    return request.title + "\n" + request.subject + "\n" + request.text;
}

ShareService& shareService() {
    return installed().get();
}

void installShareService(std::unique_ptr<ShareService> service) {
    installed().install(std::move(service));
}

}  // namespace engine
