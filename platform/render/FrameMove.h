#pragma once
// FrameMove: a frame whose pictures all moved by the same whole pixels since the last one (a scrolled map,
// a panned camera) differs from it everywhere, yet most of it is the last frame's pixels moved. Such a frame
// is drawn by moving the pixels already on the target and repainting only what did not come with them:
// the strip the move uncovered, what stayed in place (a title bar over the scrolled view) where it is and
// where its moved copy went, and what changed besides. An op counts as moved with the frame only where
// moving its last pixels gives exactly the pixels it draws now: a copy or a fill whose whole-pixel
// rectangle (as SDL's software renderer cuts it) moved by that much, with everything else the same,
// a clip moved along with it, and a scaled or turned copy whole within the frame and its clip both times
// (SDL's scaled blit samples a cut picture from where the cut falls; a turned one is made apart, at its
// whole-pixel corner, and only then cut).
// Rows that are painted anew whatever they held (the uncovered strip, a fixed title bar over the view) are
// neither moved nor kept: only the rest of the frame is moved, so what does not scroll costs its repaint
// alone.
#include <SDL.h>

#include <vector>

#include "platform/render/DrawOp.h"

namespace engine {

/// The whole-pixel rectangle SDL's software renderer draws a copy or a fill into (its corner and size cut
/// toward zero, a fill at least a pixel); false for other ops.
bool drawnRect(const DrawOp& op, SDL_Rect& out);
/// `now` draws exactly the pixels `was` drew, moved by `by`, within `screen` (see the top).
bool movedCopyOf(const DrawOp& now, const DrawOp& was, SDL_Point by, SDL_Rect screen);
/// Moves the pixels of `frame` by `by`, except into the rows that a rectangle of `repainted` spans from side
/// to side: those, and what the move uncovers, keep stale pixels, for the caller to repaint.
void moveFramePixels(SDL_Surface& frame, SDL_Point by, const std::vector<SDL_Rect>& repainted = {});

}  // namespace engine
