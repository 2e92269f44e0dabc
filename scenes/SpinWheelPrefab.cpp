/*
 * Assembles the daily spin screen inside a panel given by the caller and fills in the SpinWheel
 * component's fields. One table, kSlices, feeds both the rewards the component receives and the
 * seconds painted on the wheel, with index k meaning the same slice in both. The SpinWheel is
 * added first, because the later steps store the wheel, pointer, status panel, buttons and result
 * panel in it. The result panel and the spin button are built complete and then hidden.
 */
#include "scenes/SpinWheelPrefab.h"

#include <cmath>
#include <functional>
#include <string>

#include "flow/PopIn.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIRect.h"
#include "rewards/SpinWheel.h"
#include "rewards/SpinWheelRules.h"
#include "rewards/WheelPointer.h"
#include "scenes/PanelKit.h"
#include "scenes/Prefabs.h"
#include "scenes/SceneKit.h"

namespace glimmer {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using namespace panelkit;

constexpr float kWheelSize = 860;    // reference units across
constexpr float kWheelY = 170;       // the wheel's centre above the screen's middle
constexpr float kArtSize = 800;      // ui/wheel.svg is drawn 800 across
// Art units are scaled by 860 / 800 = 1.075 before use, so this radius becomes 210.7 reference
// units on screen.
constexpr float kIconRadius = 196;   // art units from the centre, on each slice's middle
constexpr float kLabelRadius = 292;  // the prize's seconds, between the icon and the rim

// One prize: its seconds become the reward's item and its weight the reward's probability. The
// eight weights add up to 113, so they are relative shares and not percentages.
struct SliceArt {
    int seconds;
    int weight;
    const char* icon;
};

// Clockwise from the top, as the wheel's colours run: red, amber, green, sky, purple, pink, yellow, blue.
constexpr SliceArt kSlices[kSpinSlices] = {
    {10, 22, "rewards/prize-hourglass.svg"}, {20, 16, "rewards/prize-stopwatch.svg"},
    {15, 20, "rewards/prize-hourglass.svg"}, {30, 10, "rewards/prize-alarm.svg"},
    {10, 22, "rewards/prize-hourglass.svg"}, {60, 2, "rewards/prize-jackpot.svg"},
    {20, 16, "rewards/prize-stopwatch.svg"}, {45, 5, "rewards/prize-alarm.svg"},
};

// Builds two nested nodes: the holder stays still and carries the glow, hub and pointer, while the
// inner node carries the face and prizes. Only the inner node is handed over as wheel.wheel, so
// rotating it moves the prizes under a fixed pointer.
GameObject& wheelArt(GameObject& parent, SpinWheel& wheel) {
    const float s = kWheelSize / kArtSize;
    GameObject& holder = node(parent, "wheelHolder", {0.5f, 0.5f}, {0, kWheelY}, {kWheelSize, kWheelSize});
    kit::image(holder, "wheelGlow", "rewards/prize-rays.svg", {0.5f, 0.5f}, {0, 0},
               {kWheelSize * 1.35f, kWheelSize * 1.35f});
    GameObject& turning = node(holder, "wheel", {0.5f, 0.5f}, {0, 0}, {kWheelSize, kWheelSize});
    kit::fullImage(turning, "wheelFace", "ui/wheel.svg");
    for (int k = 0; k < kSpinSlices; ++k) {
        // Sine gives x and cosine gives y, which makes the angle run clockwise from the top. For k
        // = 2 the angle is 90 degrees, so the icon sits at about (210.7, 0), on the right, turned
        // by -90. The 45 degree step fits eight slices; another count needs a new step here and in
        // the icon's rotation.
        const float a = static_cast<float>(k) * 45.0f * engine::kDegToRad;
        // Slice k is centred k * 45 degrees clockwise from the top; its icon leans with it.
        const Vec2 at{std::sin(a) * kIconRadius * s, std::cos(a) * kIconRadius * s};
        GameObject& icon = node(turning, "Icon" + std::to_string(k), {0.5f, 0.5f}, at, {132, 132});
        icon.transform().setLocalEulerAngles({0, 0, -static_cast<float>(k) * 45.0f});
        // No sprite is given here; the icon's picture is loaded in wheelSlices and travels with
        // the reward.
        auto& image = icon.add<engine::Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        std::string prize = "+";
        prize += std::to_string(kSlices[k].seconds);
        prize += "s";
        // The label is a child of the leaning icon, so "up" for it means outwards: (292 - 196) *
        // 1.075 = 103.2 units towards the rim, whatever the slice.
        engine::Text& label = kit::label(icon, "Icon" + std::to_string(k) + "Seconds", prize, {0.5f, 0.5f},
                                         {0, (kLabelRadius - kIconRadius) * s}, {170, 70}, 50);
        label.outlineWidth = 5;
        label.outlineColor = Color::hex(0x3a1670);
        label.wrap = false;
    }
    kit::image(holder, "wheelHub", "ui/wheel-hub.svg", {0.5f, 0.5f}, {0, 0}, {190, 190});
    // The pointer hangs over the top of the rim; it turns about its round head.
    GameObject& pointer = node(holder, "cursor", {0.5f, 1.0f}, {0, 20}, {130, 162});
    // Pivot y is measured from the bottom, while the head's centre is 62 / 200 of the height down
    // from the top, which gives 0.69.
    pointer.get<engine::UIRect>()->pivot = {0.5f, 1.0f - 62.0f / 200.0f};
    kit::fullImage(pointer, "cursorArt", "ui/wheel-pointer.svg");
    auto& lean = pointer.add<WheelPointer>();
    wheel.cursor = lean;
    wheel.cursorClipName = "PointerLean";
    wheel.wheel = turning;
    return holder;
}

// Builds the prize window over a dimmed screen. The window is 980 high and centred at 170, so its
// bottom edge lies at 170 - 490 = -320, 10 units clear of the status panel.
GameObject& resultPanel(GameObject& parent) {
    GameObject& panel = stretched(parent, "winnerRewardPanel");
    blocker(panel, "winnerRewardDim", 0.55f);
    // Built by hand rather than with panelkit::window: the wheel writes the first text of this panel,
    // so the prize text must come before the ribbon's title.
    const Vec2 size{900, 980};
    // High enough that the countdown under the wheel (its top at -330) stays in view beneath it.
    GameObject& w = node(panel, "winnerRewardWindow", {0.5f, 0.5f}, {0, 170}, size);
    kit::fullImage(w, "winnerRewardBack", "ui/panel.svg").preserveAspect = false;
    kit::image(w, "winnerRewardRays", "rewards/prize-rays.svg", {0.5f, 0.5f}, {0, 170}, {620, 620});
    kit::image(w, "winnerRewardClock", "rewards/prize-stopwatch.svg", {0.5f, 0.5f}, {0, 170}, {270, 270});
    inkLabel(w, "winnerRewardText", "", {0, -120}, {800, 240}, 46);
    // The ribbon's height follows from its width by the 900 x 220 proportions: 864 wide gives
    // 211.2 high. The title's box and its offset scale from the same figures, so resizing the
    // window keeps the text on the ribbon.
    const Vec2 ribbon{size.x * 0.96f, size.x * 0.96f * 220 / 900};
    kit::image(w, "winnerRewardRibbon", "ui/ribbon.svg", {0.5f, 1.0f}, {0, -ribbon.y * 0.22f}, ribbon);
    engine::Text& title = kit::label(w, "winnerRewardTitle", "You Won!", {0.5f, 1.0f},
                                     {0, -ribbon.y * 0.22f + ribbon.y * 16 / 220},
                                     {ribbon.x * 640 / 900, ribbon.y * 116 / 220}, 56);
    title.outlineWidth = 5;
    title.outlineColor = Color::hex(0x5a0e3a);
    title.shadow = true;
    w.add<PopIn>().duration = 0.3f;
    // The click handler outlives this function, so it keeps a Ref and tests it before hiding the
    // panel.
    engine::Ref<GameObject> ref = panel;
    wideButton(
        w, "winnerRewardOk", "green", "Great!", {0, -350},
        [ref] {
            if (GameObject* p = ref.get()) p->setActive(false);
        },
        420);
    panel.setActive(false);
    return panel;
}

}  // namespace

// Keeps the table's order, which must match the order in which wheelArt places the icons;
// otherwise the prize shown and the prize given would differ.
std::vector<SpinWheelReward> wheelSlices() {
    std::vector<SpinWheelReward> slices;
    for (const SliceArt& art : kSlices) {
        SpinWheelReward slice;
        slice.icon = engine::Sprite::load(art.icon);
        slice.items = {art.seconds};
        slice.probability = art.weight;
        slices.push_back(std::move(slice));
    }
    return slices;
}

SpinWheel& buildSpinWheel(engine::Scene& scene, GameObject& panel, const SpinWheelHooks& hooks) {
    engine::SoundBank& bank = engine::SoundBank::game();
    // A panel that already has a UIRect keeps its own layout; only a bare one is stretched over
    // its parent.
    if (!panel.get<engine::UIRect>()) panel.add<engine::UIRect>().stretch();
    auto& source = panel.add<engine::AudioSource>();
    SpinWheel& wheel = panel.add<SpinWheel>();
    wheel.spinWheelRewards = wheelSlices();
    wheel.spinRewardAudioClip = bank.clip("reward");
    wheel.pointerTickClip = bank.clip("wheel-tick");
    wheel.spinRewardAudioSource = source;

    // On a 1920 high screen the ribbon's box ends 625 above the middle (960 - 230 - 105) and the
    // wheel's rim reaches 170 + 430 = 600, leaving 25 units between them.
    GameObject& title = node(panel, "spinTitle", {0.5f, 1.0f}, {0, -230}, {860, 210});
    kit::fullImage(title, "spinTitleRibbon", "ui/ribbon.svg");
    engine::Text& titleText =
        kit::label(title, "spinTitleText", "Daily Spin", {0.5f, 0.5f}, {0, 14}, {600, 110}, 66);
    titleText.outlineWidth = 5;
    titleText.outlineColor = Color::hex(0x5a0e3a);
    titleText.shadow = true;

    wheelArt(panel, wheel);

    GameObject& statusPanel = node(panel, "dailyBonusCollectTextPanel", {0.5f, 0.5f}, {0, -430}, {820, 200});
    kit::fullImage(statusPanel, "dailyBonusStatusBack", "ui/toast.svg").preserveAspect = false;
    engine::Text& status =
        kit::label(statusPanel, "dailyBonusStatusText", "", {0.5f, 0.5f}, {0, 4}, {780, 180}, 50);
    status.outlineWidth = 3;
    status.outlineColor = Color::hex(0x1e1434);
    wheel.dailyBonusCollectTextPanel = statusPanel;

    engine::Ref<SpinWheel> ref = wheel;
    engine::Button& spin = wideButton(panel, "dailyBonusCollectButton", "orange", "SPIN!", {0, -650},
                                      call(ref, &SpinWheel::Spin), 560);
    spin.gameObject().add<PopIn>().duration = 0.35f;
    spin.gameObject().setActive(false);  // the daily timer shows it once a spin is ready
    wheel.dailyBonusCollectButton = spin.gameObject();

    wheel.winnerRewardPanel = resultPanel(panel);

    engine::Ref<GameObject> panelRef = panel;
    // The caller's handler is copied, so the hooks object, often a temporary, need not outlive
    // this call. Without a handler, the button hides the panel itself.
    std::function<void()> close = hooks.onClose ? hooks.onClose : [panelRef] {
        if (GameObject* p = panelRef.get()) p->setActive(false);
    };
    engine::Button& closeButton = iconButton(panel, "closeScreenButton", "close", {0, 0}, 140, close);
    // Replaces the position given at creation with one tied to the top-right corner: the centre is
    // 110 units in, and half of 140 is 70, which leaves a 40 unit margin on both sides.
    closeButton.gameObject().get<engine::UIRect>()->place({1, 1}, {-110, -110}, {140, 140});
    wheel.closeScreenButton = closeButton.gameObject();

    if (hooks.notifyImage) wheel.notifyImage = *hooks.notifyImage;
    (void)scene;
    return wheel;
}

}  // namespace glimmer
