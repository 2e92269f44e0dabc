#include "platform/render/WindowPresenter.h"

namespace engine {

const std::vector<SDL_Rect>& WindowPresenter::plan(const SDL_Surface& frame, bool paintedInFull,
                                                   const std::vector<SDL_Rect>& repainted) {
    const SDL_Rect whole{0, 0, frame.w, frame.h};
    rects_.clear();
    const bool sameSurface = &frame == shownSurface_ && frame.w == shownWidth_ && frame.h == shownHeight_;
    if (!paintedInFull && sameSurface) {
        for (const SDL_Rect& damaged : repainted) {
            SDL_Rect part;
            if (SDL_IntersectRect(&damaged, &whole, &part)) rects_.push_back(part);
        }
    }
    // A frame drawn, yet with nothing of it inside the window, is handed over whole: it costs one frame,
    // where guessing that nothing changed could leave a stale picture up.
    if (rects_.empty()) rects_.push_back(whole);
    return rects_;
}

void WindowPresenter::shown(const SDL_Surface& frame, bool ok) {
    shownSurface_ = ok ? &frame : nullptr;
    shownWidth_ = frame.w;
    shownHeight_ = frame.h;
}

}  // namespace engine
