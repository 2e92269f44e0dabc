/*
 * Turns the laid-out UI items into textured quads and fans on screen. Each frame takes two passes
 * over the same list: the first places the images and requests their rasters inside one batch, the
 * second draws images and text in layout order so that overlaps come out right. Positions are kept
 * in reference units until an item's toScreen transform maps them, and three corners then describe
 * a possibly rotated rectangle. Text skips the first pass and keeps its picture on the label from
 * frame to frame.
 */
#include "platform/ui/CanvasRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Renderer.h"
#include "platform/render/TextCache.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIRect.h"

namespace engine {
namespace {

// The anchors run row by row, three to a row: the arithmetic in drawText relies on it.
static_assert(static_cast<int>(TextAnchor::UpperLeft) == 0 && static_cast<int>(TextAnchor::LowerRight) == 8);

// An alignment outside the enum would give a meaningless row or column in drawText, so it becomes
// the centre.
TextAnchor clampAnchor(TextAnchor a) {
    const int v = static_cast<int>(a);
    return v < 0 || v > static_cast<int>(TextAnchor::LowerRight) ? TextAnchor::MiddleCenter : a;
}

Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that do not meet give zero width or height, never a negative size.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

void coverCrop(Vec2 art, Vec2 box, Vec2& uvMin, Vec2& uvMax) {
    uvMin = {0, 0};
    uvMax = {1, 1};
    if (!(art.x > 0) || !(art.y > 0) || !(box.x > 0) || !(box.y > 0)) return;
    const float artRatio = art.x / art.y, boxRatio = box.x / box.y;
    if (boxRatio > artRatio) {  // a wider box: all of the width, the middle of the height
        // Square art in a 200 x 100 box has ratios 1 and 2, so half the height shows: v runs from
        // 0.25 to 0.75.
        const float shown = artRatio / boxRatio;
        uvMin.y = (1 - shown) / 2;
        uvMax.y = 1 - uvMin.y;
    } else {
        const float shown = boxRatio / artRatio;
        uvMin.x = (1 - shown) / 2;
        uvMax.x = 1 - uvMin.x;
    }
}

CanvasRenderer::CanvasRenderer(Renderer& renderer) : renderer_(renderer) {}

void CanvasRenderer::draw(Engine&) {
    const auto& items = UI::layout();
    // Every image placed first, so that the pictures missing from the cache are made side by side.
    images_.clear();
    renderer_.beginRasterBatch();
    // An image that will not show still gets an entry, because the drawing pass matches entries to
    // items by counting images alone.
    for (const UIItem& item : items)
        if (dynamic_cast<const Image*>(item.graphic)) images_.push_back(placeImage(item));
    renderer_.endRasterBatch();
    // Advances once per Image item; this holds only while both loops walk the same list with the
    // same type test.
    std::size_t image = 0;
    for (const UIItem& item : items) {
        renderer_.setOwner(item.graphic, item.graphic->still);
        if (dynamic_cast<const Image*>(item.graphic))
            drawImage(item, images_[image++]);
        else if (dynamic_cast<const Text*>(item.graphic))
            drawText(item);
    }
}

CanvasRenderer::ImageDraw CanvasRenderer::placeImage(const UIItem& item) {
    const auto& image = static_cast<const Image&>(*item.graphic);
    ImageDraw placed;
    if (image.drawnColor().a <= 0) return placed;
    UIBox box = item.box;
    if (image.sprite) {
        if (!image.sprite.loaded()) return placed;  // a sprite that failed to load shows nothing, not a block
        if (image.preserveAspect) {
            const Vec2 natural = image.sprite.size();
            // The smaller ratio keeps both sides inside: 100 x 50 art in a 200 x 200 box scales by
            // 2 to 200 x 100, centred.
            const float fit = std::min(box.width() / natural.x, box.height() / natural.y);
            const Vec2 size = natural * fit;
            const Vec2 centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
            box = {centre - size * 0.5f, centre + size * 0.5f};
        } else if (image.coverAspect && image.fillMethod == FillMethod::None) {
            // The whole picture over a box grown to its proportions, the overflow clipped away.
            Vec2 lo, hi;
            coverCrop(image.sprite.size(), {box.width(), box.height()}, lo, hi);
            placed.cropped = true;
            // Taken from the box before it is enlarged below, since this is the area the picture
            // must not leave.
            placed.crop = boundsOf(box, item.toScreen);
            // Dividing by the visible fraction gives the whole picture's size: a 200 x 100 box
            // showing half the height of square art grows to 200 x 200.
            const Vec2 size{box.width() / (hi.x - lo.x), box.height() / (hi.y - lo.y)};
            const Vec2 centre{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
            box = {centre - size * 0.5f, centre + size * 0.5f};
        }
    }
    // The order is origin, end of the x side, end of the y side. Reference y runs up, so the first
    // is the lower left before any rotation, and the fourth corner follows from these three.
    placed.corners[0] = item.toScreen.apply(box.min);
    placed.corners[1] = item.toScreen.apply({box.max.x, box.min.y});
    placed.corners[2] = item.toScreen.apply({box.min.x, box.max.y});
    if (image.sprite) {
        placed.raster = renderer_.spriteRaster(image.sprite, placed.corners, {0.5f, 0.5f}, image.drawnSize);
        // Leaves `shown` false, so a sprite without a raster is skipped instead of being drawn as
        // a plain colour block.
        if (!placed.raster) return placed;
    }
    placed.shown = true;
    return placed;
}

void CanvasRenderer::drawImage(const UIItem& item, const ImageDraw& placed) {
    if (!placed.shown) return;
    const auto& image = static_cast<const Image&>(*item.graphic);
    const Color color = image.drawnColor();
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    if (placed.raster) {
        // The texture is looked at here, after the batch has ended, and not in placeImage, which
        // runs while it is still open.
        if (!placed.raster->texture) return;
        texture = placed.raster->texture;
        opaque = placed.raster->opaque;
    }
    const auto& corners = placed.corners;
    fillShape(image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount, shape_);
    if (shape_.empty()) return;
    // A covering image is cut by its own box as well as by the clip it inherits, as its quad
    // reaches beyond that box.
    renderer_.setClip(placed.cropped ? intersection(item.clip, placed.crop) : item.clip);
    if (image.fillMethod == FillMethod::Radial360) {
        renderer_.drawFan(texture, shape_, corners, color);
        return;
    }
    // The other fills are one rectangle: its corners within the picture are shape[0] and shape[2].
    const Vec2 lo = shape_[0], hi = shape_[2];
    // The image's sides as screen vectors, so a partial fill follows any rotation. A horizontal
    // fill of 0.25 from the right has lo (0.75, 0) and hi (1, 1), and the same values serve as
    // texture coordinates, which cuts the picture instead of squeezing it.
    const Vec2 ax = corners[1] - corners[0], ay = corners[2] - corners[0];
    const Vec2 part[3] = {corners[0] + ax * lo.x + ay * lo.y, corners[0] + ax * hi.x + ay * lo.y,
                          corners[0] + ax * lo.x + ay * hi.y};
    renderer_.drawQuad(texture, part, lo, hi, color, false, false, opaque);
}

void CanvasRenderer::drawText(const UIItem& item) {
    auto& label = static_cast<Text&>(*item.graphic);
    if (label.text.empty()) return;
    const Color color = label.drawnColor();
    const float s = item.scale;
    TextStyle style;
    // Text is rasterized at its final pixel size, not scaled afterwards; the floor of 1 keeps tiny
    // labels valid.
    style.pixelSize = std::max(1, static_cast<int>(std::lround(label.fontSize * s)));
    style.bold = label.bold;
    // A requested outline never rounds away to nothing: a width of 0.4 at scale 1 still gives one
    // pixel. Zero means no outline.
    style.outline =
        label.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(label.outlineWidth * s))) : 0;
    style.wrapWidth = label.wrap ? std::max(1, static_cast<int>(item.box.width() * s)) : 0;
    const int anchor = static_cast<int>(clampAnchor(label.alignment));
    // Column 0 is left, 1 centre, 2 right. Anchor 5 gives column 2 here and row 1 below: middle
    // right.
    style.align = anchor % 3;
    // Reuse last frame's picture while the string and style hold; look the cache up only on a change.
    if (!label.rendered_ || !label.rendered_->matches(label.text, style))
        label.rendered_ = renderer_.textPicture(label.text, style);
    TextTexture* picture = label.rendered_.get();
    if (!picture || !picture->fill) return;
    // Reusing the label's own picture bypasses the cache lookup, so its use this frame is recorded
    // here.
    picture->lastUsed = renderer_.frame();
    // Place the picture in the box by the anchor, in reference units.
    const float w = static_cast<float>(picture->width) / s, h = static_cast<float>(picture->height) / s;
    const UIBox& b = item.box;
    const float x = style.align == 0 ? b.min.x : style.align == 1 ? (b.min.x + b.max.x - w) / 2 : b.max.x - w;
    const int row = anchor / 3;  // 0 upper, 1 middle, 2 lower
    const float y = row == 0 ? b.max.y - h : row == 1 ? (b.min.y + b.max.y - h) / 2 : b.min.y;
    auto cornersAt = [&](float x0, float y0, float width, float height, Vec2(&out)[3]) {
        out[0] = item.toScreen.apply({x0, y0});
        out[1] = item.toScreen.apply({x0 + width, y0});
        out[2] = item.toScreen.apply({x0, y0 + height});
    };
    renderer_.setClip(item.clip);
    Vec2 corners[3];
    // Shadow, then outline, then fill: each later layer covers the one before it.
    if (label.shadow && label.shadowColor.a > 0) {
        cornersAt(x + label.shadowOffset.x, y + label.shadowOffset.y, w, h, corners);
        Color shade = label.shadowColor;
        // Fading the label fades its shadow too: alpha 0.5 on both leaves 0.25. The outline
        // follows the same rule.
        shade.a *= color.a;
        // A colour that holds is drawn from a copy with the colour in it: SDL blends tinted copies slowly.
        SDL_Texture* glyphs = renderer_.tinted(picture->fill, picture->fillPixels, picture->fillTints, shade);
        renderer_.drawQuad(glyphs, corners, {0, 0}, {1, 1}, shade);
    }
    if (picture->outline) {
        int ow = 0, oh = 0;
        SDL_QueryTexture(picture->outline, nullptr, nullptr, &ow, &oh);
        // The outline picture has its own size and is centred on the fill. At scale 2, a fill 100
        // pixels wide and an outline 108 wide are 50 and 54 units, so the outline starts 2 units
        // further left.
        const float gw = static_cast<float>(ow) / s, gh = static_cast<float>(oh) / s;
        cornersAt(x - (gw - w) / 2, y - (gh - h) / 2, gw, gh, corners);
        Color edge = label.outlineColor;
        edge.a *= color.a;
        SDL_Texture* glyphs =
            renderer_.tinted(picture->outline, picture->outlinePixels, picture->outlineTints, edge);
        renderer_.drawQuad(glyphs, corners, {0, 0}, {1, 1}, edge);
    }
    cornersAt(x, y, w, h, corners);
    // The fourth corner, needed because under rotation any of the four can be the extreme one. The
    // recorded rectangle is the upright screen-pixel box around the fill, without shadow or
    // outline.
    const Vec2 far = corners[1] + (corners[2] - corners[0]);
    const float left = std::min({corners[0].x, corners[1].x, corners[2].x, far.x});
    const float top = std::min({corners[0].y, corners[1].y, corners[2].y, far.y});
    label.drawnRect_ = {left, top, std::max({corners[0].x, corners[1].x, corners[2].x, far.x}) - left,
                        std::max({corners[0].y, corners[1].y, corners[2].y, far.y}) - top};
    Color fill = color;
    SDL_Texture* glyphs = renderer_.tinted(picture->fill, picture->fillPixels, picture->fillTints, fill);
    renderer_.drawQuad(glyphs, corners, {0, 0}, {1, 1}, fill);
}

}  // namespace engine
