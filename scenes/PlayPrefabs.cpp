#include "scenes/PlayPrefabs.h"

#include <algorithm>
#include <numbers>

#include "board/ChipAnimationEvent.h"
#include "board/Fruit.h"
#include "board/FxAnimation.h"
#include "board/GlobalValues.h"
#include "board/PopupLabel.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace glimmer::prefabs {

namespace {

// Sorting orders of the board, back to front.
constexpr int kLineOrder = 15, kGlowOrder = 8, kPieceOrder = 10, kIceOrder = 12, kMarkerOrder = 13,
              kBurstOrder = 18, kPopupOrder = 20;

// A 256-pixel piece picture shown 0.76 local units wide: a touch wider than a column step, so the
// stars' points nearly meet and the board reads as full.
constexpr float kPiecePixelsPerUnit = 256.0f / 0.76f;

SceneTemplate made(engine::Prefab build) {
    SceneTemplate t;
    t.build = std::make_shared<const engine::Prefab>(std::move(build));
    return t;
}

engine::Sprite fx(const char* name, float pixelsPerUnit) {
    engine::SpriteDef def;
    def.pixelsPerUnit = pixelsPerUnit;
    return engine::Sprite::load(std::string("fx/") + name, def);
}

engine::SpriteRenderer& sprite(engine::GameObject& object, engine::Sprite s, int order) {
    auto& r = object.add<engine::SpriteRenderer>(std::move(s));
    r.sortingOrder = order;
    return r;
}

engine::GameObject& child(engine::GameObject& parent, std::string_view name, bool active = true) {
    engine::GameObject& c = parent.scene().create(name, &parent);
    c.transform().setLocalPosition({0, 0, 0});
    if (!active) c.setActive(false);
    return c;
}

FxClip burstClip(float from, float to, float seconds) {
    FxClip clip;
    clip.name = "burst";
    clip.length = seconds;
    clip.scaleFrom = from;
    clip.scaleTo = to;
    clip.alphaFrom = 1;
    clip.alphaTo = 0;
    return clip;
}

FxAnimation& burstAnimation(engine::GameObject& object, const FxClip& clip) {
    auto& animation = object.add<FxAnimation>();
    animation.clips.push_back(clip);
    animation.playOnStart = "burst";
    return animation;
}

// A popup swelling in from `from` of its size, a little past it and back.
FxClip popClip(float seconds, float from) {
    FxClip pop;
    pop.name = "pop";
    pop.length = seconds;
    pop.scaleFrom = from;
    pop.overshoot = true;
    return pop;
}

// The animations of the templates below, shared with effectArt().
const FxClip kThawBurst = burstClip(0.9f, 1.6f, 0.5f), kStarBurst = burstClip(0.5f, 1.5f, 0.45f),
             kPowerBurst = burstClip(0.5f, 1.6f, 0.45f), kScorePop = popClip(0.18f, 0.3f),
             kBonusPop = popClip(0.25f, 0.2f);
constexpr float kGlowScale = 1.25f;                    // a chain's glow, of the piece
constexpr float kHaloPixelsPerUnit = 256.0f / 1.0f;    // a score popup's halo
constexpr float kBadgePixelsPerUnit = 240.0f / 0.78f;  // and its badge
constexpr float kBonusPixelsPerUnit = 100;
constexpr float kScoreLabelSize = 50, kBonusLabelSize = 84;  // their words, on a 1920-high screen
constexpr const char* kScoreWords[] = {"-5", "+10", "+20"};
constexpr const char* kBonusWords[] = {"Great!", "Awesome!"};

// The templates below load their pictures once, when the template is made, and every copy shares
// them: a cascade makes dozens of copies a frame, and a picture no copy holds would be read again.
SceneTemplate marker(const char* file, int order) {
    return made([art = fx(file, kPiecePixelsPerUnit), order](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& m = scene.create("marker");
        sprite(m, art, order);
        return m;
    });
}

SceneTemplate thawBurst() {
    return made(
        [art = fx("thaw-burst.svg", kPiecePixelsPerUnit)](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& b = scene.create("thaw");
            sprite(b, art, kBurstOrder);
            burstAnimation(b, kThawBurst);
            return b;
        });
}

SceneTemplate starBurst() {
    return made(
        [art = fx("star-burst.svg", kPiecePixelsPerUnit)](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& b = scene.create("starburst");
            sprite(b, art, kBurstOrder);
            burstAnimation(b, kStarBurst);
            return b;
        });
}

// A score popup: a halo in the piece's colour (the template's colour), the badge and the number,
// popping in and then rising as it fades.
SceneTemplate scorePopup(const char* badge, std::string text) {
    return made([halo = fx("select-glow.svg", kHaloPixelsPerUnit), art = fx(badge, kBadgePixelsPerUnit),
                 text = std::move(text)](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& p = scene.create("scorepopup");
        sprite(p, halo, kPopupOrder - 1);
        engine::GameObject& b = child(p, "badge");
        sprite(b, art, kPopupOrder);
        auto& label = p.add<PopupLabel>();
        label.text = text;
        label.size = kScoreLabelSize;
        label.color = engine::Color::white();
        auto& animation = p.add<FxAnimation>();
        FxClip pop = kScorePop;
        pop.onEnd = [](engine::GameObject& o) {
            if (auto* events = o.get<ChipAnimationEvent>()) events->PlayAnimation("fade");
        };
        FxClip fade;
        fade.name = "fade";
        fade.length = 0.3f;
        fade.alphaFrom = 1;
        fade.alphaTo = 0;
        fade.rise = 0.35f;
        fade.onEnd = [](engine::GameObject& o) {
            if (auto* events = o.get<ChipAnimationEvent>()) events->DestroySelf();
        };
        animation.clips = {pop, fade};
        animation.playOnStart = "pop";
        p.add<ChipAnimationEvent>();
        return p;
    });
}

}  // namespace

PieceTemplate piece() {
    PieceTemplate t;
    t.build =
        [glowArt = fx("select-glow.svg", kPiecePixelsPerUnit),
         frozenSelectedArt = fx("frozen-selected.svg", kPiecePixelsPerUnit),
         iceArt = fx("frozen.svg", kPiecePixelsPerUnit),
         markers = std::array{marker("power-area.svg", kMarkerOrder), marker("power-line.svg", kMarkerOrder),
                              marker("power-cross.svg", kMarkerOrder), thawBurst()},
         popups = std::vector{scorePopup("score-negative.svg", kScoreWords[0]),
                              scorePopup("score-positive.svg", kScoreWords[1]),
                              scorePopup("score-positive.svg", kScoreWords[2]), starBurst()},
         sounds =
             std::array{soundObject("power-area"), soundObject("power-line"), soundObject("power-cross")}](
            engine::Scene& scene, const PieceTemplate& dressing) -> engine::GameObject& {
        engine::GameObject& p = scene.create("fruit");
        sprite(p, dressing.sprite, kPieceOrder);
        engine::BodyDef def;
        def.freezeRotation = true;
        def.freezePositionX = true;
        def.gravityScale = kPieceGravity;
        def.mass = kPieceMass;
        // A piece falls down its column onto pieces and the floor: held under a radius a step, it
        // cannot pass into them, so it needs no sweeping.
        def.collisionDetection = engine::CollisionDetection::Bounded;
        p.add<engine::Rigidbody2D>(def);
        auto& collider = p.add<engine::CircleCollider2D>(kPieceRadius);
        collider.setFriction(0);

        // Children in the order the clearing step expects: index 2 is the ice, the last one the marker.
        engine::GameObject& select = child(p, "select", false);
        sprite(select, dressing.selectSprite, kPieceOrder);
        engine::GameObject& glow = child(select, "glow");
        glow.transform().setLocalScale({kGlowScale, kGlowScale, 1});
        sprite(glow, glowArt, kGlowOrder);

        // A frozen piece in a chain: the same glow as a plain one, its ice, and its outline over the ice
        // so that the chain reads through it.
        engine::GameObject& frozenSelect = child(p, "bingdongselected", false);
        engine::GameObject& frozenOutline = child(frozenSelect, "outline");
        sprite(frozenOutline, dressing.frozenSelectSprite, kIceOrder + 1);
        sprite(frozenSelect, frozenSelectedArt, kIceOrder);
        engine::GameObject& frozenGlow = child(frozenSelect, "glow");
        frozenGlow.transform().setLocalScale({kGlowScale, kGlowScale, 1});
        sprite(frozenGlow, glowArt, kGlowOrder);

        engine::GameObject& ice = child(p, "frozen", false);
        sprite(ice, iceArt, kIceOrder);

        Fruit& fruit = p.add<Fruit>();
        fruit.positionMap = dressing.positionMap;
        fruit.type = dressing.type;
        fruit.FruitPower = dressing.FruitPower;
        fruit.scoreColors = {engine::Color::hex(0xf23a4e), engine::Color::hex(0xff8c1a),
                             engine::Color::hex(0xe0a800), engine::Color::hex(0x4ccc34),
                             engine::Color::hex(0x14aeb8), engine::Color::hex(0x3566ee),
                             engine::Color::hex(0xa64ae6)};
        fruit.FruitPowerEffect = {ice, select, frozenSelect};
        fruit.FruitPowerTemplates = markers;
        fruit.ScoreEffects.assign(popups.begin(), popups.end());
        fruit.soundeff = sounds;
        return p;
    };
    return t;
}

SceneTemplate line(float step) {
    return made([art = fx("link.svg", 256.0f / step)](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& l = scene.create("line");
        // The capsule art lies along x; a line at angle 0 joins two pieces of one column, so it stands
        // upright. 256 x 64 pixels shown `step` long reach from centre to centre.
        engine::GameObject& segment = child(l, "segment");
        segment.transform().setLocalEulerAngles({0, 0, 90});
        auto& r = sprite(segment, art, kLineOrder);
        r.color = {1, 1, 1, 0.92f};
        return l;
    });
}

SceneTemplate powerBurst(float size) {
    return made([art = fx("star-burst.svg", 256.0f / size)](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& b = scene.create("powerBurst");
        sprite(b, art, kPopupOrder + 1).color = {1, 1, 0.9f, 1};
        burstAnimation(b, kPowerBurst);
        return b;
    });
}

engine::GameObject& boardSparkle(engine::Scene& scene, float size) {
    engine::GameObject& s = scene.create("twinkle");
    sprite(s,
           engine::Sprite::load("ui/star-small.svg",
                                [size] {
                                    engine::SpriteDef def;
                                    def.pixelsPerUnit = 128.0f / size;
                                    return def;
                                }()),
           kPopupOrder - 1)
        .color = {1, 1, 1, 0};
    s.setActive(false);
    return s;
}

engine::GameObject& fingerLine(engine::Scene& scene, float width) {
    engine::GameObject& l = scene.create("fingerLine");
    engine::SpriteDef def;
    def.pixelsPerUnit = 256.0f;  // 256 pixels of art along x: one world unit, stretched by the scale
    engine::GameObject& art = child(l, "segment");
    art.transform().setLocalScale({1, width / 0.25f, 1});  // the 256 x 64 art is 0.25 units across
    sprite(art, fx("link.svg", def.pixelsPerUnit), kLineOrder - 1).color = {1, 1, 1, 0.55f};
    l.setActive(false);
    return l;
}

std::array<SceneTemplate, 2> bonusPopups(engine::Vec3 at, float scale) {
    auto make = [at, scale](const char* file, const char* words) {
        return made([at, scale, art = fx(file, kBonusPixelsPerUnit),
                     words](engine::Scene& scene) -> engine::GameObject& {
            engine::GameObject& b = scene.create("bonus");
            b.transform().setPosition(at);
            b.transform().setLocalScale({scale, scale, 1});
            sprite(b, art, kPopupOrder + 5);
            auto& label = b.add<PopupLabel>();
            label.text = words;
            label.size = kBonusLabelSize;
            label.offset = {0, -0.05f * scale};
            auto& animation = b.add<FxAnimation>();
            animation.clips = {kBonusPop};
            animation.playOnStart = "pop";
            return b;
        });
    };
    return {make("bonus-great.svg", kBonusWords[0]), make("bonus-awesome.svg", kBonusWords[1])};
}

namespace {

// `sprite` shown at `scale` of its own size in world units, resting there, or animated by `clip`.
engine::ShownArt shown(const engine::Sprite& sprite, float scale, const FxClip* clip = nullptr) {
    engine::ShownArt art;
    art.sprite = sprite;
    art.size = sprite.size() * (scale / sprite.pixelsPerUnit());
    if (clip) {
        const ScaleRange range = scalesOf(*clip);
        art.smallest = range.smallest;
        art.largest = range.largest;
    }
    return art;
}

// What says a rarer effect is coming: a power or a frozen piece on the board, a chain being drawn.
bool onBoard(bool (*kind)(const Fruit&)) {
    for (const auto& entry : GlobalValues::FruitMap)
        if (const Fruit* f = fruitOf(entry); f && kind(*f)) return true;
    return false;
}
bool powerOnBoard() {
    return onBoard([](const Fruit& f) { return f.FruitPower > kPlain; });
}
bool frozenOnBoard() {
    return onBoard([](const Fruit& f) { return f.FruitPower == kFrozen; });
}
bool chainBeingDrawn() {
    return !GlobalValues::FruitSelect.empty();
}

engine::ShownArt when(engine::ShownArt art, bool (*cue)()) {
    art.when = cue;
    return art;
}

}  // namespace

std::vector<engine::ShownArt> effectArt(float boardScale, float lineStep, float burstSize, float bonusScale,
                                        float sparkleSize, const std::vector<float>& sparkleScales,
                                        engine::SpriteRenderer& boardFrame) {
    const float s = boardScale;
    // The templates' pictures are held by the templates: loading them again names the same pictures.
    std::vector<engine::ShownArt> art = {
        shown(fx("select-glow.svg", kPiecePixelsPerUnit), s * kGlowScale),
        when(shown(fx("frozen-selected.svg", kPiecePixelsPerUnit), s), frozenOnBoard),
        when(shown(fx("frozen.svg", kPiecePixelsPerUnit), s), frozenOnBoard),
        shown(fx("power-area.svg", kPiecePixelsPerUnit), s),
        shown(fx("power-line.svg", kPiecePixelsPerUnit), s),
        shown(fx("power-cross.svg", kPiecePixelsPerUnit), s),
        // Copies are drawn once at their template's size before their animation starts.
        when(shown(fx("thaw-burst.svg", kPiecePixelsPerUnit), s, &kThawBurst), frozenOnBoard),
        shown(fx("star-burst.svg", kPiecePixelsPerUnit), s, &kStarBurst),
        shown(fx("select-glow.svg", kHaloPixelsPerUnit), s, &kScorePop),
        shown(fx("score-negative.svg", kBadgePixelsPerUnit), s, &kScorePop),
        shown(fx("score-positive.svg", kBadgePixelsPerUnit), s, &kScorePop),
        when(shown(fx("star-burst.svg", 256.0f / burstSize), 1, &kPowerBurst), powerOnBoard),
        when(shown(fx("bonus-great.svg", kBonusPixelsPerUnit), bonusScale, &kBonusPop), chainBeingDrawn),
        when(shown(fx("bonus-awesome.svg", kBonusPixelsPerUnit), bonusScale, &kBonusPop), chainBeingDrawn),
    };
    // A power shakes the view: the board's frame, at rest within a hair of half a pixel, then rounds
    // either way.
    engine::ShownArt frame;
    frame.like = boardFrame;
    art.push_back(when(frame, powerOnBoard));
    // A link line is a step long, or the square root of two of that on a diagonal.
    engine::ShownArt straight = shown(fx("link.svg", 256.0f / lineStep), 1);
    engine::ShownArt diagonal = straight;
    diagonal.size.x *= std::numbers::sqrt2_v<float>;
    art.push_back(straight);
    art.push_back(diagonal);
    engine::SpriteDef sparkleDef;
    sparkleDef.pixelsPerUnit = 128.0f / sparkleSize;
    engine::ShownArt sparkle = shown(engine::Sprite::load("ui/star-small.svg", sparkleDef), 1);
    sparkle.rests = sparkleScales;
    const auto [least, most] = std::minmax_element(sparkleScales.begin(), sparkleScales.end());
    if (least != sparkleScales.end()) sparkle.smallest = *least, sparkle.largest = *most;
    art.push_back(sparkle);
    return art;
}

std::vector<engine::ShownText> effectTexts() {
    std::vector<engine::ShownText> texts;
    for (const char* words : kScoreWords) texts.push_back({words, kScoreLabelSize});
    for (const char* words : kBonusWords) texts.push_back({words, kBonusLabelSize});
    return texts;
}

SceneTemplate soundObject(const std::string& clip) {
    SceneTemplate t = made([](engine::Scene& scene) -> engine::GameObject& {
        engine::GameObject& s = scene.create("sound");
        s.add<engine::AudioSource>().setPlayOnAwake(true);
        return s;
    });
    t.clip = engine::SoundBank::game().clip(clip);
    return t;
}

}  // namespace glimmer::prefabs
