/*
 * Prepares pictures for a playing scene by passing its lists of art and words to the renderer.
 * Update counts the first frames, then walks `art` every frame, turning each ready entry into one
 * preload request sized by restPixels, and takes a single entry from `texts`. What has been asked
 * for is remembered by position, so both lists may grow at the end while the scene runs, but
 * reordering or removing earlier entries would mismatch them.
 */
#include "platform/ui/ArtAhead.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextCache.h"
#include "platform/ui/Canvas.h"

namespace engine {

Vec2 ArtAhead::restPixels(const ShownArt& art) {
    if (art.canvas) return art.size * art.canvas->scaleFactor();
    // A handle that was set but no longer resolves gives zero; only a canvas that was never set
    // falls through to measuring in the world.
    if (art.canvas.handle() != Handle{} || !Camera::main()) return {};
    if (art.like.handle() != Handle{} && !art.like) return {};
    const Vec2 size = art.like ? art.like->worldSize() : art.size;
    const Camera& camera = *Camera::main();
    // Measured as the renderer measures a sprite's sides: between its corners on screen.
    const Vec2 origin = camera.worldToScreen({0, 0, 0});
    return {(camera.worldToScreen({size.x, 0, 0}) - origin).length(),
            (camera.worldToScreen({0, size.y, 0}) - origin).length()};
}

void ArtAhead::Update() {
    // The first frame is shown first: its own rasters are made ahead of these, not beside them.
    if (frames_ < 2) ++frames_;
    if (frames_ < 2) return;
    Renderer* renderer = Renderer::of(gameObject().scene().engine());
    if (!renderer) return;
    if (frames_ == 2) {
        ++frames_;
        made_.assign(art.size(), false);
    }
    made_.resize(art.size(), false);
    for (std::size_t i = 0; i < art.size(); ++i) {
        const ShownArt& a = art[i];
        if (made_[i] || (a.when && !a.when())) continue;
        // Marked before the request, so an entry is asked for once whatever comes of it.
        made_[i] = true;
        const Sprite& sprite = a.like ? a.like->sprite : a.sprite;
        renderer->preloadShown(sprite, restPixels(a), a.rests, a.smallest, a.largest);
    }
    if (textsMade_ < texts.size()) {
        const ShownText& t = texts[textsMade_++];
        TextStyle style;  // as the overlay sets a label
        // A size of 56 on a 2400-high screen gives 70 pixels.
        style.pixelSize = std::max(
            1, static_cast<int>(std::lround(t.size * static_cast<float>(Screen::height()) / 1920.0f)));
        if (auto picture = renderer->textPicture(t.text, style)) held_.push_back(std::move(picture));
    }
}

}  // namespace engine
