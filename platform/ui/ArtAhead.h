#pragma once
// ArtAhead: the pictures a scene can show while it plays that are not on screen when it loads (bursts,
// popups, a star granted, its sparks), made on the raster worker once the scene's first frame is shown,
// so that no frame of play waits for a raster. Each is described by its size at rest and the scales it
// rests at and animates through; the rasters are those the renderer would ask for at any pace of frames
// (Renderer::preloadShown). Art a level may never show (a power's burst, the bonus popups) waits until
// something on the board says it is coming. A picture the worker could not make is made when first
// shown, as without.
// The words such effects show in the overlay ("+10", "Great!") are set too, one a frame from the second
// (a font opened at a new size costs a frame half a millisecond), and held while the scene lasts.
//
//   auto& ahead = scene.create("ArtAhead").add<engine::ArtAhead>();
//   ahead.art.push_back(engine::shownArt(burst, {1.2f, 1.2f}, 0.5f, 1.5f));  // 1.2 units across, 0.5-1.5 x
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"

namespace engine {

class Canvas;
class SpriteRenderer;
struct TextTexture;

struct ShownArt {
    Sprite sprite;
    Vec2 size;                        // at rest: world units, or reference units of `canvas` when it is set
    std::vector<float> rests{1};      // scales it holds for a frame or more
    float smallest = 1, largest = 1;  // the scales it passes through as it animates
    Ref<Canvas> canvas;               // the canvas it is shown on; empty: the world, through the main camera
    /// Set: the picture and world size are this renderer's as it is drawn then (art the scene dresses
    /// as it starts), instead of `sprite` and `size`.
    Ref<SpriteRenderer> like;
    /// Empty: made once the scene's first frame is shown. Set: made once it first holds, looked at each
    /// frame (a power on the board), for art a level may never show: what an idle level holds stays small.
    std::function<bool()> when;
};

/// `sprite` shown `size` across at rest and animated between `smallest` and `largest` of it, on `canvas`
/// (or, without one, in the world).
inline ShownArt shownArt(Sprite sprite, Vec2 size, float smallest = 1, float largest = 1,
                         Ref<Canvas> canvas = {}) {
    ShownArt art;
    art.sprite = std::move(sprite);
    art.size = size;
    art.smallest = smallest;
    art.largest = largest;
    art.canvas = canvas;
    return art;
}

/// Words an effect shows through GUI::Label, `size` pixels high on a 1920-high screen.
struct ShownText {
    std::string text;
    float size = 56;
};

class ArtAhead : public Component {
public:
    std::vector<ShownArt> art;
    std::vector<ShownText> texts;

    void Update() override;

    /// `art` at rest in screen pixels, or zero when there is nothing to measure it by (no main camera,
    /// the canvas gone).
    static Vec2 restPixels(const ShownArt& art);

private:
    int frames_ = 0;
    std::vector<bool> made_;  // by `art`'s index
    std::size_t textsMade_ = 0;
    std::vector<std::shared_ptr<TextTexture>> held_;  // kept from the caches' sweeps until shown
};

}  // namespace engine
