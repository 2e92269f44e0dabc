/*
 * Builds the panels for extra time on the level's canvas and stores them in the ExtraTimeOffers
 * component, which shows and hides them later. The dimming layer is made first, so the two offers
 * and the announcement lie above it. Each builder hides its own root object, while the buttons
 * call the component through a Ref.
 */
#include "scenes/ExtraTimePanels.h"

#include "flow/ExtraTimeOffers.h"
#include "flow/PopIn.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"

namespace glimmer {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace panelkit;

constexpr Color kWarning = Color::hex(0xd0203a);

// The wheel, its hub and the rays share the centre {0, 200} and are stacked from back to front in
// the order they are made, with the clock last at the lower right. The text is left empty here
// because the component fills it in.
void buildSpinBonusOffer(GameObject& canvas, ExtraTimeOffers& offers) {
    engine::Ref<ExtraTimeOffers> ref = offers;
    GameObject& w = window(canvas, "spinBonusPanel", "Bonus Time!", {900, 1000}, 40);
    kit::image(w, "spinBonusRays", "rewards/prize-rays.svg", {0.5f, 0.5f}, {0, 200}, {560, 560});
    kit::image(w, "spinBonusWheel", "ui/wheel.svg", {0.5f, 0.5f}, {0, 200}, {300, 300});
    kit::image(w, "spinBonusHub", "ui/wheel-hub.svg", {0.5f, 0.5f}, {0, 200}, {80, 80});
    kit::image(w, "spinBonusClock", "rewards/prize-stopwatch.svg", {0.5f, 0.5f}, {150, 110}, {150, 150});
    offers.spinBonusText = inkLabel(w, "spinBonusText", "", {0, -40}, {780, 150}, 52);
    wideButton(w, "useSpinBonus", "green", "Use Bonus", {0, -215}, call(ref, &ExtraTimeOffers::useSpinBonus),
               540);
    wideButton(w, "skipSpinBonus", "blue", "No Thanks", {0, -370}, call(ref, &ExtraTimeOffers::skipSpinBonus),
               420);
    w.setActive(false);
    offers.spinBonusPanel = w;
}

void buildVideoOffer(GameObject& canvas, ExtraTimeOffers& offers) {
    engine::Ref<ExtraTimeOffers> ref = offers;
    GameObject& w = window(canvas, "watchVideoPanel", "More Time?", {900, 1100}, 40);
    // The ring runs down over the offer's ten seconds around the video badge.
    GameObject& timer = node(w, "adTimer", {0.5f, 0.5f}, {0, 220}, {330, 330});
    kit::fullImage(timer, "adTimerTrack", "rewards/timer-track.svg");
    engine::Image& ring = kit::fullImage(timer, "adSliderImage", "rewards/timer-ring.svg");
    // The ring is cropped as a circle sector, so the timer can run by changing the fill amount
    // alone.
    ring.fillMethod = engine::FillMethod::Radial360;
    ring.fillOrigin = 2;  // from the top, like a clock
    ring.fillClockwise = false;
    // Only the ring's image is switched off, not its object; the track and the badge stay visible
    // until the component enables it.
    ring.setEnabled(false);
    offers.adSliderImage = ring;
    kit::image(timer, "adTimerBadge", "rewards/video-badge.svg", {0.5f, 0.5f}, {0, 0}, {200, 200});
    offers.videoTimerText = inkLabel(w, "videoTimerText", "", {0, -30}, {780, 170}, 48);
    // The error line stands in the same place as the Watch Video button, {0, -215}, so the two are
    // meant to take turns: the error starts hidden and the component gets a reference to each.
    engine::Text& error = inkLabel(w, "videoErrorText", "Sorry, no video could be played right now.",
                                   {0, -215}, {780, 110}, 44, kWarning);
    error.gameObject().setActive(false);
    offers.videoErrorText = error;
    engine::Button& watch = wideButton(w, "showVideoButton", "green", "Watch Video", {0, -215},
                                       call(ref, &ExtraTimeOffers::showVideoButton), 540);
    offers.watchVideoButton = watch.gameObject();
    // A way out that is always there, also while the video is awaited.
    wideButton(w, "skipWatchingAd", "blue", "No Thanks", {0, -380},
               call(ref, &ExtraTimeOffers::skipWatchingAd), 420);
    w.setActive(false);
    offers.watchVideoPanel = w;
}

// This panel has no buttons and no dimming of its own. The rays, 760 units across, reach beyond
// the panel's height of 420 on purpose of layout, as they are placed by its centre, and the text
// plate is made last to lie over them.
void buildExtraTimeAnnouncement(GameObject& canvas, ExtraTimeOffers& offers) {
    GameObject& panel = node(canvas, "extraTimePanel", {0.5f, 0.5f}, {0, 120}, {760, 420});
    kit::image(panel, "extraTimeRays", "rewards/prize-rays.svg", {0.5f, 0.5f}, {0, 0}, {760, 760});
    kit::image(panel, "extraTimeClock", "rewards/prize-stopwatch.svg", {0.5f, 0.5f}, {0, 110}, {230, 230});
    GameObject& plate = node(panel, "extraTimePlate", {0.5f, 0.5f}, {0, -90}, {620, 160});
    kit::fullImage(plate, "extraTimePlateBack", "ui/toast.svg").preserveAspect = false;
    engine::Text& text = kit::label(plate, "extraTimeText", "", {0.5f, 0.5f}, {0, 6}, {600, 140}, 92);
    text.color = Color::hex(0xfff6a0);
    text.outlineWidth = 6;
    text.outlineColor = Color::hex(0x3a1670);
    text.shadow = true;
    auto& pop = panel.add<PopIn>();
    pop.duration = 0.4f;
    pop.spinDegrees = -20;
    panel.setActive(false);
    offers.extraTimePanel = panel;
    offers.extraTimeText = text;
}

}  // namespace

// Call order sets the stacking: the overlay has to come first, or it would cover the offers and
// take their touches, since it is a raycast target over the whole canvas.
void buildExtraTimeOffers(GameObject& canvas, ExtraTimeOffers& offers) {
    GameObject& blur = stretched(canvas, "blurImage");
    engine::Image& dim = blur.add<engine::Image>();
    dim.color = {0.05f, 0.02f, 0.12f, 0.6f};
    dim.raycastTarget = true;
    blur.setActive(false);
    offers.blurImage = blur;
    buildSpinBonusOffer(canvas, offers);
    buildVideoOffer(canvas, offers);
    buildExtraTimeAnnouncement(canvas, offers);
}

}  // namespace glimmer
