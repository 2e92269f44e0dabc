#pragma once
// CanvasRenderer: draws the screen-space canvases (images with their fills, text with outline and
// shadow) over the world, in the UI's layout order, with the renderer's primitives and caches. It is an
// engine module installed right after the Renderer, so at the drawing point of a frame the world is
// drawn first and the canvases over it; the OnGUI overlay still goes over both.
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/Math.h"

namespace engine {

class Renderer;
struct Raster;
struct UIItem;

/// The part of a picture of `art` proportions that covers a box of `box` proportions, centred: the
/// crop in 0..1 picture coordinates. All of it when either size is not positive.
void coverCrop(Vec2 art, Vec2 box, Vec2& uvMin, Vec2& uvMax);

class CanvasRenderer final : public EngineModule {
public:
    explicit CanvasRenderer(Renderer& renderer);

    /// Lays the canvases out for the current screen and draws every visible graphic.
    void draw(Engine& engine) override;

private:
    // An image as it will be drawn: its corners on screen and its picture (none: a plain fill).
    struct ImageDraw {
        Vec2 corners[3];
        const Raster* raster = nullptr;
        bool shown = false;
        bool cropped = false;  // a covering image: drawn whole over a larger box, clipped to `crop`
        Rect crop;
    };
    ImageDraw placeImage(const UIItem& item);
    void drawImage(const UIItem& item, const ImageDraw& placed);
    void drawText(const UIItem& item);

    Renderer& renderer_;
    std::vector<Vec2> shape_;        // fill outline, reused
    std::vector<ImageDraw> images_;  // this frame's, in layout order; reused
};

}  // namespace engine
