#pragma once
// WindowPresenter: which parts of a frame drawn on a window's surface (SDL's software renderer) go to the
// window. Handing over the whole surface every frame makes the display server copy every pixel of it, when
// a chain segment changed a few hundred; so only the rectangles the renderer repainted go, and the whole
// frame when it was painted in full or is on a surface other than the one shown last (a resize makes the
// surface anew, and it starts black), or when the last hand-over failed.
#include <SDL.h>

#include <vector>

namespace engine {

class WindowPresenter {
public:
    /// The rectangles of `frame` to hand to the window (within it, at least one): all of it when
    /// `paintedInFull`, else `repainted`, unless the frame cannot build on the last one shown (see the top).
    const std::vector<SDL_Rect>& plan(const SDL_Surface& frame, bool paintedInFull,
                                      const std::vector<SDL_Rect>& repainted);
    /// What became of the planned hand-over: after a failure, the next frame goes whole.
    void shown(const SDL_Surface& frame, bool ok);

private:
    std::vector<SDL_Rect> rects_;
    const SDL_Surface* shownSurface_ = nullptr;  // the surface last handed over, once it went well
    int shownWidth_ = 0, shownHeight_ = 0;
};

}  // namespace engine
