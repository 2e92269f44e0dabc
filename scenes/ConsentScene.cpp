/*
 * Builds the first scene a run can show: a camera, a canvas, and two full-screen views on that
 * canvas, one for loading and one for the consent question. A separate object carries
 * GDPR_Implementation, which gets both views and the message label at the end. The buttons call
 * back into that component, so it is created before them. Only the loading view starts out
 * visible.
 */
#include "scenes/ConsentScene.h"

#include <functional>

#include "ads/GDPR_Implementation.h"
#include "platform/core/Scene.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "scenes/AdPrefabs.h"
#include "scenes/SceneKit.h"

namespace glimmer {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kNight = Color::hex(0x120a2a);

// Binds a method to an object that may be gone when the button is pressed: the Ref is resolved at
// each call, and a destroyed target makes the press do nothing.
template <class T>
std::function<void()> call(engine::Ref<T> target, void (T::*method)()) {
    return [target, method] {
        if (T* t = target.get()) (t->*method)();
    };
}

}  // namespace

void buildConsentScene(engine::Scene& scene) {
    kit::camera(scene, kNight);
    engine::GameObject& canvas = kit::canvas(scene, "ConsentCanvas").gameObject();
    kit::backgroundImage(canvas, "Background", "ui/title-background.svg");

    // The component sits outside the canvas, so hiding either view leaves its object active.
    GameObject& gdprObject = scene.create("GDPR");
    GDPR_Implementation& gdpr = gdprObject.add<GDPR_Implementation>();
    engine::Ref<GDPR_Implementation> ref(gdpr);

    // The loading view: the emblem and a calm word while the country is looked up.
    GameObject& loading = scene.create("loadingUI", &canvas);
    loading.add<engine::UIRect>().stretch();
    kit::image(loading, "LoadingEmblem", "ui/emblem.svg", {0.5f, 0.5f}, {0, 200}, {440, 440});
    engine::Text& wait = kit::label(loading, "LoadingText", "Getting the Stars ready...", {0.5f, 0.5f},
                                    {0, -140}, {900, 100}, 54);
    wait.outlineWidth = 4;
    wait.outlineColor = Color::hex(0x3a1670);

    // The question, hidden until a listed country asks for it.
    GameObject& consent = scene.create("consentUI", &canvas);
    consent.add<engine::UIRect>().stretch();
    // Made before the window, so it darkens the background but not the card.
    GameObject& dim = scene.create("ConsentDim", &consent);
    dim.add<engine::UIRect>().stretch();
    dim.add<engine::Image>().color = {0.05f, 0.02f, 0.12f, 0.55f};
    GameObject& card = prefabs::panelWindow(consent, "ConsentWindow", "Your Privacy", {940, 1240});
    engine::Text& body =
        kit::label(card, "ConsentText",
                   "Glimmerdrop is free thanks to ads.\n\nMay we use data about how you play to "
                   "show ads that suit you better? Either way you will see the same number of "
                   "ads, and you can change your mind later in the menu.",
                   {0.5f, 0.5f}, {0, 190}, {780, 560}, 44, false);
    body.color = Color::hex(0x3a1670);
    prefabs::wideButton(card, "yesPersonalizedAds", "green", "Yes, please", {0, -190},
                        call(ref, &GDPR_Implementation::yesPersonalizedAds), 640);
    prefabs::wideButton(card, "noPersonalizeAds", "blue", "No, thanks", {0, -380},
                        call(ref, &GDPR_Implementation::noPersonalizeAds), 560);
    engine::Text& policy = kit::label(card, "privacyPolicy", "Read our Privacy Policy", {0.5f, 0.5f},
                                      {0, -505}, {600, 70}, 38, false);
    policy.color = Color::hex(0x2a55d8);
    // A label needs this to be hit by touches; the button on the same object then reacts to them.
    policy.raycastTarget = true;
    policy.gameObject().add<engine::Button>().addListener(call(ref, &GDPR_Implementation::privacyPolicy));
    engine::Text& message = kit::label(consent, "message", "", {0.5f, 0}, {0, 60}, {600, 60}, 32, false);
    message.color = Color{1, 1, 1, 0.7f};
    // The view is hidden only after its children are built, and they need no hiding of their own:
    // showing this one object brings back the whole question.
    consent.setActive(false);

    gdpr.loadingUI = engine::Ref<GameObject>(loading);
    gdpr.consentUI = engine::Ref<GameObject>(consent);
    gdpr.message = engine::Ref<engine::Text>(message);
}

}  // namespace glimmer
