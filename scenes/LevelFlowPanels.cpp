/*
 * Builds everything the level scene lays over the board: the HUD, the tutorial, the extra-time
 * offers, the win, lose and pause screens and the rating window. buildLevelFlow creates one
 * controller object with the GameOver, ExtraTimeOffers and RatePrompt components, links them to
 * each other, and then runs the builders, which store their widgets in those components. The HUD
 * has a canvas of its own and the panels share a second one, where the order of building decides
 * what lies on top. The screens start hidden, and their buttons call their components through
 * Refs.
 */
#include "scenes/LevelFlowPanels.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "ads/promo/KorrantAdvertisementBanner.h"
#include "flow/ExtraTimeOffers.h"
#include "flow/GameOver.h"
#include "flow/GameOverUI.h"
#include "flow/IngameTutorial.h"
#include "flow/PauseScrips.h"
#include "flow/PopIn.h"
#include "flow/RatePrompt.h"
#include "flow/SparkleBurst.h"
#include "flow/WinUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/ui/ArtAhead.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIRect.h"
#include "scenes/AdPrefabs.h"
#include "scenes/ExtraTimePanels.h"
#include "scenes/PanelKit.h"
#include "scenes/SceneKit.h"

namespace glimmer {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Layout in reference units (1080 x 1920, y up). The board fills the middle of the screen, about
// 460 to 1460 from the bottom; the score bar sits under the top HUD labels, the time bar under the board.
constexpr float kScoreBarFromTop = 465;    // between the HUD plates and the board frame
constexpr float kTimeBarFromBottom = 290;  // clear of the board frame on 9:16 screens
// The end screens stand their window high enough that the maker's banner fits between its foot and the
// time bar (the badge reaches 365 from the bottom), so the banner covers neither, nor the ad strip below.
constexpr float kEndWindowY = 160;
constexpr Vec2 kEndBanner{640, 160};
// The height of the banner's centre. With a height of 160 the banner spans 385 to 545, which
// leaves 20 units above the time badge, whose top is at 290 + 150 / 2 = 365. Moving the time bar
// or resizing the badge calls for a new check here.
constexpr float kEndBannerFromBottom = 465;

// The banner maker places from the parent's centre, so the banner is placed a second time,
// anchored to the bottom edge. That keeps its distance from the time bar, which is anchored there
// too, on screens of any height.
void placeEndBanner(GameObject& screen) {
    prefabs::makeIASBanner(screen, "IASBanner", {0, 0}, kEndBanner)
        .gameObject()
        .get<engine::UIRect>()
        ->place({0.5f, 0}, {0, kEndBannerFromBottom}, kEndBanner);
}
// The shared look of the flow's windows and buttons lives in FlowPanelKit.
using namespace panelkit;

// Returns a recipe, not an object: each run of it makes a new object that plays the clip when it
// awakes, so "win" yields "winSound". The clip name is captured by value and looked up in the
// sound bank only when the recipe runs.
engine::Prefab soundTemplate(std::string clip) {
    return [clip](engine::Scene& scene) -> GameObject& {
        GameObject& object = scene.create(clip + "Sound");
        auto& source = object.add<engine::AudioSource>();
        source.setClip(engine::SoundBank::game().clip(clip));
        source.setPlayOnAwake(true);
        return object;
    };
}

// The sparks of a granted star, built at the centre of the star they are copied onto.
constexpr float kSparkSizes[2] = {44, 30};  // reference units: the long ones, the short ones

// Ten sparks form a ring, 36 degrees apart and starting at 12 degrees. Even ones are 44 units wide
// with reach 1, odd ones 30 units with reach 0.7. The root has no size, so the sparks start from a
// single point; SparkleBurst gets what it needs to move each of them.
GameObject& starSparkles(engine::Scene& scene) {
    GameObject& root = scene.create("StarSparkles");
    root.add<engine::UIRect>().place({0.5f, 0.5f}, {0, 0}, {0, 0});
    SparkleBurst& burst = root.add<SparkleBurst>();
    constexpr int kSparks = 10;
    for (int k = 0; k < kSparks; ++k) {
        const float angle = (static_cast<float>(k) * 36.0f + 12.0f) * engine::kDegToRad;
        const float size = kSparkSizes[k % 2];
        GameObject& spark = scene.create("Spark", &root);
        auto& rect = spark.add<engine::UIRect>();
        rect.place({0.5f, 0.5f}, {0, 0}, {size, size});
        auto& image = spark.add<engine::Image>(engine::Sprite::load("ui/star-small.svg"));
        // Sparks are decoration and must not catch touches meant for what lies below.
        image.raycastTarget = false;
        const float reach = k % 2 == 0 ? 1.0f : 0.7f;
        // Stores a direction scaled by the reach: spark 0 at 12 degrees gets about {0.98, 0.21},
        // and spark 1 at 48 degrees gets about {0.47, 0.52}.
        burst.sparks.push_back({rect, image, {std::cos(angle) * reach, std::sin(angle) * reach}, size});
    }
    return root;
}

// Creates the score bar with its three stars and the time bar with its label, and hands the
// changing parts to the controller. It also lists the star art to prepare in advance, so sizes
// changed here must be changed in that list too.
void buildHud(GameObject& canvas, GameOver& controller) {
    GameObject& hud = stretched(canvas, "FlowHud");

    // Score bar: the slider towards the target with a star at each threshold mark.
    GameObject& bar = node(hud, "ScoreBar", {0.5f, 1.0f}, {0, -kScoreBarFromTop}, {760, 46});
    kit::fullImage(bar, "ScoreTrack", "ui/slider-track.svg").preserveAspect = false;
    engine::Image& fill = kit::fullImage(bar, "ScoreFill", "ui/slider-fill.svg");
    fill.preserveAspect = false;
    fill.fillMethod = engine::FillMethod::Horizontal;
    fill.fillAmount = 0;
    engine::Slider& slider = bar.add<engine::Slider>();
    engine::Ref<engine::Slider> sliderRef = slider;
    engine::Ref<engine::Image> fillRef = fill;
    // The fill is cropped, not squeezed, so its rounded ends keep their shape at any value.
    slider.onValueChanged.push_back([sliderRef, fillRef](float) {
        if (sliderRef && fillRef) fillRef->fillAmount = sliderRef->normalizedValue();
    });
    controller.scoreSlider = slider;
    controller.emptyStarSprite = engine::Sprite::load("ui/star-empty.svg");
    controller.fillefStarSprite = engine::Sprite::load("ui/star-small.svg");
    // Marks are fractions of the bar's width: on 760 units the stars stand 380, 532 and 684 from
    // its left end.
    const float marks[3] = {0.5f, 0.7f, 0.9f};
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        GameObject& star = node(bar, "ScoreStar" + n, {marks[k], 0.5f}, {0, 6}, {84, 84});
        auto& image = star.add<engine::Image>(controller.emptyStarSprite);
        image.preserveAspect = true;
        image.raycastTarget = false;
        controller.scoreStars[k] = image;
        // A filled star of the same size lies exactly over the empty one and starts hidden. The
        // controller holds the two separately: the lasting image in scoreStars and the animated
        // object in starAnimations, under the same index.
        engine::Image& pop =
            kit::image(star, "ScoreStarPop" + n, "ui/star-filled.svg", {0.5f, 0.5f}, {0, 0}, {84, 84});
        auto& anim = pop.gameObject().add<PopIn>();
        anim.duration = 0.45f;
        anim.spinDegrees = 144;
        pop.gameObject().setActive(false);
        controller.starAnimations[k] = pop.gameObject();
    }
    // The function itself is stored, so no sparks exist until the controller runs it.
    controller.scoreParticleTemplate = starSparkles;
    // A star granted pops in and is then shown filled, with its sparks: made ahead, not as it shows.
    const engine::Ref<engine::Canvas> onHud = canvas.get<engine::Canvas>();
    // Finds the largest scale of the pop by sampling its curve at 101 points, from 0 to 1 in steps
    // of 0.01. The art is then prepared up to the size it really reaches, even if the curve goes
    // past 1, and follows any later change to popInScale.
    float popPeak = 0;
    for (int i = 0; i <= 100; ++i) popPeak = std::max(popPeak, popInScale(static_cast<float>(i) / 100));
    auto& ahead = hud.add<engine::ArtAhead>();
    ahead.art.push_back(
        engine::shownArt(engine::Sprite::load("ui/star-filled.svg"), {84, 84}, 0, popPeak, onHud));
    // The lasting star is shown at one scale only, hence 1 to 1.
    ahead.art.push_back(engine::shownArt(controller.fillefStarSprite, {84, 84}, 1, 1, onHud));
    // One entry for each spark size. The scale range ends at 1 and begins at 1 minus the burst's
    // shrink, so it stays in step with that constant.
    for (float size : kSparkSizes)
        ahead.art.push_back(engine::shownArt(engine::Sprite::load("ui/star-small.svg"), {size, size},
                                             1 - SparkleBurst::kShrink, 1, onHud));

    // Time bar under the board, with the time label at its left.
    GameObject& time = node(hud, "TimeBar", {0.5f, 0.0f}, {90, kTimeBarFromBottom}, {760, 68});
    kit::fullImage(time, "TimeTrough", "ui/timebar-frame.svg").preserveAspect = false;
    engine::Image& timeFill = kit::fullImage(time, "TimeFill", "ui/timebar-fill-tint.svg");
    timeFill.preserveAspect = false;
    timeFill.fillMethod = engine::FillMethod::Horizontal;
    controller.timeSliderBar = timeFill;
    GameObject& badge = node(hud, "TimeBadge", {0.5f, 0.0f}, {-400, kTimeBarFromBottom}, {230, 150});
    kit::fullImage(badge, "TimeBadgeBack", "ui/toast.svg").preserveAspect = false;
    engine::Text& label = kit::label(badge, "TimeLabel", "", {0.5f, 0.5f}, {0, 4}, {210, 130}, 44);
    label.outlineWidth = 3;
    label.outlineColor = Color::hex(0x1e1434);
    controller.timerLabelText = label;
}

// Builds the win screen from back to front: dim layer, window, stars, texts, buttons, banner. The
// WinUI component is added early because the button callbacks need a Ref to it; its sounds and the
// touch input are filled in before the screen is handed to the controller.
void buildWinScreen(GameObject& canvas, GameOver& controller, const LevelFlowHooks& hooks) {
    GameObject& screen = stretched(canvas, "WinUI");
    blocker(screen, "WinDim", 0.6f);
    WinUI& win = screen.add<WinUI>();
    clickSource(screen);
    engine::Ref<WinUI> ref = win;
    GameObject& w = window(screen, "WinWindow", "Level Complete!", kWindow, kEndWindowY);

    // The middle star stands 50 units higher and is larger than its neighbours; slots and filled
    // stars use the same two tables, so they always match.
    const Vec2 slot[3] = {{-230, 250}, {0, 300}, {230, 250}};
    const float size[3] = {190, 240, 190};
    for (int k = 0; k < 3; ++k) {
        const std::string n = std::to_string(k + 1);
        kit::image(w, "WinStarSlot" + n, "ui/star-empty.svg", {0.5f, 0.5f}, slot[k], {size[k], size[k]});
        engine::Image& star =
            kit::image(w, "WinStar" + n, "ui/star-filled.svg", {0.5f, 0.5f}, slot[k], {size[k], size[k]});
        auto& pop = star.gameObject().add<PopIn>();
        pop.duration = 0.4f;
        pop.spinDegrees = -72;
        // Stored by index from left to right, the same order as the three star sounds below.
        win.stars[k] = star.gameObject();
    }
    win.scoreText = inkLabel(w, "WinScore", "", {0, 40}, {760, 100}, 72);
    win.targetText = inkLabel(w, "WinTarget", "", {0, -45}, {760, 70}, 46, kInkSoft);

    GameObject& buttons = node(w, "WinButtons", {0.5f, 0.5f}, {0, -300}, {800, 360});
    buttons.add<PopIn>().duration = 0.3f;
    wideButton(buttons, "WinNext", "green", "Next Level", {0, 70}, call(ref, &WinUI::nextLevelGameButton),
               560);
    iconButton(buttons, "WinMenu", "home", {-210, -110}, 150, call(ref, &WinUI::mainMenuButton));
    iconButton(buttons, "WinRestart", "restart", {0, -110}, 150, call(ref, &WinUI::restartGameButton));
    iconButton(buttons, "WinShare", "share", {210, -110}, 150, call(ref, &WinUI::shareGameButton));
    // Hidden on its own besides the screen, so opening the screen does not bring up the buttons
    // yet. The controller keeps this group in buttonsUI, where the lose screen adds its group as
    // well.
    buttons.setActive(false);
    controller.buttonsUI.push_back(buttons);
    placeEndBanner(screen);  // the maker's other games, under the window

    win.camComponent = hooks.touchInput;
    win.sound = soundTemplate("win");
    // A child of the screen with a source of its own, apart from the click source on the screen,
    // so star sounds and button clicks do not share one.
    GameObject& starAudio = screen.scene().create("WinStarAudio", &screen);
    win.inGameAudio = starAudio.add<engine::AudioSource>();
    engine::SoundBank& bank = engine::SoundBank::game();
    win.starSounds = {bank.clip("star-1"), bank.clip("star-2"), bank.clip("star-3")};
    // Hidden last, once all is wired; the controller then takes over when to show it.
    screen.setActive(false);
    controller.WinUI = screen;
}

// Follows the win screen's layout, with the same window size and height, so the banner fits under
// it in the same way. The differences are one empty, tilted star, a note on how to win, and Try
// Again in place of Next Level.
void buildLoseScreen(GameObject& canvas, GameOver& controller, const LevelFlowHooks& hooks) {
    GameObject& screen = stretched(canvas, "GameOverUI");
    blocker(screen, "LoseDim", 0.6f);
    GameOverUI& lose = screen.add<GameOverUI>();
    clickSource(screen);
    engine::Ref<GameOverUI> ref = lose;
    GameObject& w = window(screen, "LoseWindow", "Time's Up!", kWindow, kEndWindowY);

    engine::Image& star = kit::image(w, "LoseStar", "ui/star-empty.svg", {0.5f, 0.5f}, {0, 270}, {250, 250});
    star.gameObject().transform().setLocalEulerAngles({0, 0, -12});
    inkLabel(w, "LoseNote", "Reach the first star to win!", {0, 110}, {760, 70}, 40, kInkSoft);
    lose.scoreText = inkLabel(w, "LoseScore", "", {0, 20}, {760, 100}, 72);
    lose.targetText = inkLabel(w, "LoseTarget", "", {0, -65}, {760, 70}, 46, kInkSoft);

    GameObject& buttons = node(w, "LoseButtons", {0.5f, 0.5f}, {0, -300}, {800, 360});
    buttons.add<PopIn>().duration = 0.3f;
    wideButton(buttons, "LoseRestart", "orange", "Try Again", {0, 70},
               call(ref, &GameOverUI::restartGameButton), 560);
    iconButton(buttons, "LoseMenu", "home", {-120, -110}, 150, call(ref, &GameOverUI::mainMenuButton));
    iconButton(buttons, "LoseShare", "share", {120, -110}, 150, call(ref, &GameOverUI::shareGameButton));
    buttons.setActive(false);
    // Added after the win screen's group, because buildLevelFlow builds that screen first;
    // swapping the calls would swap the entries.
    controller.buttonsUI.push_back(buttons);
    placeEndBanner(screen);

    lose.camComponent = hooks.touchInput;
    screen.setActive(false);
    controller.GameOverUI = screen;
}

// Uses the panel from the hooks if there is one, and otherwise makes "PauseUI" on the canvas. A
// supplied panel stays under its own parent, so its place among the other panels is up to whoever
// made it. Either way the same content is added and the panel ends up hidden.
GameObject& buildPauseScreen(GameObject& canvas, const LevelFlowHooks& hooks) {
    GameObject* screen = hooks.pausePanel;
    if (screen) {
        // A supplied panel may already have a rect with its own layout; only a missing one is
        // added and stretched.
        if (!screen->get<engine::UIRect>()) screen->add<engine::UIRect>().stretch();
    } else {
        screen = &stretched(canvas, "PauseUI");
    }
    blocker(*screen, "PauseDim", 0.6f);
    PauseScrips& pause = screen->add<PauseScrips>();
    // For the same reason a click source is added only where the panel has no audio source yet.
    if (!screen->get<engine::AudioSource>()) clickSource(*screen);
    pause.camComponent = hooks.touchInput;
    engine::Ref<PauseScrips> ref = pause;
    GameObject& w = window(*screen, "PauseWindow", "Paused", {900, 1100}, 20);
    wideButton(w, "PauseResume", "green", "Resume", {0, 250}, call(ref, &PauseScrips::resumeGameButton), 580);
    wideButton(w, "PauseRestart", "orange", "Restart", {0, 60}, call(ref, &PauseScrips::restartGameButton),
               580);
    wideButton(w, "PauseMenu", "blue", "Main Menu", {0, -130}, call(ref, &PauseScrips::mainMenuButton), 580);
    wideButton(w, "PauseMoreGames", "blue", "More Games", {0, -320}, call(ref, &PauseScrips::moreGamesButton),
               580);
    screen->setActive(false);
    return *screen;
}

// Loads the four pages' pictures up front in page order, so turning a page only swaps sprites and
// texts. The picture widget starts with the first page, and the text is left for the component to
// fill.
GameObject& buildTutorial(GameObject& canvas) {
    GameObject& screen = stretched(canvas, "TutorialScreen");
    blocker(screen, "TutorialDim", 0.55f);
    IngameTutorial& tutorial = screen.add<IngameTutorial>();
    engine::Ref<IngameTutorial> ref = tutorial;
    GameObject& w = window(screen, "TutorialWindow", "How to Play", {940, 1240}, 20);
    for (int k = 1; k <= 4; ++k)
        tutorial.tutorialImages.push_back(engine::Sprite::load("ui/tutorial-" + std::to_string(k) + ".svg"));
    engine::Image& picture =
        kit::image(w, "TutorialPicture", "ui/tutorial-1.svg", {0.5f, 0.5f}, {0, 200}, {800, 571});
    tutorial.tutorialImage = picture;
    tutorial.tutorialText = inkLabel(w, "TutorialText", "", {0, -220}, {800, 190}, 48);
    // The three controls share one row at y -430. Back and Next are 150 wide at -320 and 320, and
    // Play! is 380 wide in the middle, from -190 to 190, which leaves 55 units free on each side.
    tutorial.prevButton =
        iconButton(w, "TutorialPrev", "back", {-320, -430}, 150, call(ref, &IngameTutorial::prevButtonFun));
    tutorial.nextButton =
        iconButton(w, "TutorialNext", "next", {320, -430}, 150, call(ref, &IngameTutorial::nextButtonFun));
    tutorial.playButton = wideButton(w, "TutorialPlay", "green", "Play!", {0, -430},
                                     call(ref, &IngameTutorial::playButtonFun), 380);
    // Until the last page Play! stands dimmed and greyed, plainly not yet to be pressed.
    tutorial.playButton->colors.disabled = {0.62f, 0.62f, 0.62f, 0.55f};
    screen.setActive(false);
    return screen;
}

// One window holds two pages that fill it completely: first the question whether the player likes
// the game, then the request to rate it. The RatePrompt component comes from outside and lives on
// the controller object, so it is not switched off along with the window.
GameObject& buildRatePrompt(GameObject& canvas, RatePrompt& prompt) {
    GameObject& screen = stretched(canvas, "RateWindow");
    blocker(screen, "RateDim", 0.6f);
    engine::Ref<RatePrompt> ref = prompt;
    // The same footprint as the win screen it opens over, so nothing of that one shows around it.
    GameObject& w = window(screen, "RatePanel", "Enjoying it?", kWindow, 40);

    GameObject& like = stretched(w, "LikeGame");
    kit::image(like, "LikeEmblem", "ui/emblem.svg", {0.5f, 0.5f}, {0, 200}, {340, 340});
    inkLabel(like, "LikeQuestion", "Do you like playing\nGlimmerdrop Game?", {0, -50}, {760, 150}, 54);
    wideButton(like, "RateYes", "green", "Yes, I love it!", {0, -225}, call(ref, &RatePrompt::likeGameYes),
               560);
    wideButton(like, "RateNo", "blue", "Not really", {0, -385}, call(ref, &RatePrompt::likeGameNo), 460);

    GameObject& rate = stretched(w, "RateGame");
    kit::image(rate, "RateIcon", "ui/icon-rate.svg", {0.5f, 0.5f}, {0, 230}, {230, 230});
    kit::image(rate, "RateStars", "ui/star-filled.svg", {0.5f, 0.5f}, {-210, 200}, {110, 110});
    kit::image(rate, "RateStars2", "ui/star-filled.svg", {0.5f, 0.5f}, {210, 200}, {110, 110});
    prompt.rateGameText = inkLabel(rate, "RateText", "", {0, -20}, {760, 200}, 46);
    wideButton(rate, "RateNow", "green", "Rate Now", {0, -225}, call(ref, &RatePrompt::rateGameFun), 560);
    // Later goes to the same handler as "Not really" on the first page, so a change to likeGameNo
    // affects both pages.
    wideButton(rate, "RateLater", "blue", "Later", {0, -385}, call(ref, &RatePrompt::likeGameNo), 460);
    // Only the second page is hidden inside the window, so the window opens on the question.
    rate.setActive(false);

    prompt.windowRateMeScreen = screen;
    prompt.likeGame = like;
    prompt.rateGame = rate;
    screen.setActive(false);
    return screen;
}

}  // namespace

// The components come first because the builders write into them, and the panels follow in
// stacking order. The returned struct gives the scene the same objects that the controller holds.
LevelFlowPanels buildLevelFlow(engine::Scene& scene, const LevelFlowHooks& hooks) {
    LevelFlowPanels built;
    engine::SoundBank& bank = engine::SoundBank::game();

    GameObject& controllerObject = scene.create("GameOver");
    GameOver& controller = controllerObject.add<GameOver>();
    // After the controller: in each frame the offer's timer steps after the countdown that opens it.
    ExtraTimeOffers& offers = controllerObject.add<ExtraTimeOffers>();
    RatePrompt& prompt = controllerObject.add<RatePrompt>();
    // The links run both ways between the controller and the offers, so each can call the other;
    // the rating prompt is only known to the controller.
    controller.offers = offers;
    controller.ratePrompt = prompt;
    offers.controller = controller;
    built.controller = controller;
    built.offers = offers;
    built.ratePrompt = prompt;
    // Each source gets a child object of its own under the controller, so it does not depend on
    // any panel being shown. A null clip name leaves the source without a clip.
    auto source = [&](const char* name, const char* clip) -> engine::AudioSource& {
        auto& s = scene.create(name, &controllerObject).add<engine::AudioSource>();
        if (clip) s.setClip(bank.clip(clip));
        return s;
    };
    // One click source serves both the offers and the rating prompt.
    engine::AudioSource& click = source("ButtonAudio", "click");
    offers.buttonAudioSource = click;
    prompt.buttonAudioSource = click;
    controller.inGameAudio = source("InGameAudio", "offer");
    offers.inGameAudio = controller.inGameAudio;
    controller.timeAudio = source("TimeAudio", "tick");
    controller.sound = soundTemplate("lose");

    GameObject& hudCanvas = kit::canvas(scene, "FlowHudCanvas", 10).gameObject();
    buildHud(hudCanvas, controller);
    built.hud = hudCanvas;

    // Order 20 against the HUD's 10 puts all panels above the score and time bars.
    GameObject& panels = kit::canvas(scene, "FlowPanelCanvas", 20).gameObject();
    // Shown at first; the controller hides it at level start unless the tutorial opens.
    GameObject& blocking = stretched(panels, "InteractionUI");
    // The image is fully clear, so the board stays visible through it. It is the first child of
    // the panel canvas, which puts it below the panels built later: the tutorial's buttons can be
    // reached while it is on.
    blocking.add<engine::Image>().color = Color::clear();
    controller.interactionUI = blocking;
    offers.interactionUI = blocking;
    built.interactionUI = blocking;

    built.tutorialScreen = buildTutorial(panels);
    controller.tutorialScreen = built.tutorialScreen;
    buildExtraTimeOffers(panels, offers);  // under the end screens, which open over a failed offer
    buildWinScreen(panels, controller, hooks);
    // Read back from the controller, which the builder has just filled in; this line must stay
    // after the call.
    built.winScreen = controller.WinUI;
    buildLoseScreen(panels, controller, hooks);
    built.loseScreen = controller.GameOverUI;
    // Built after the win screen, so that it lies above it when it opens.
    built.rateWindow = buildRatePrompt(panels, prompt);
    built.pauseScreen = buildPauseScreen(panels, hooks);
    return built;
}

}  // namespace glimmer
