#pragma once
// What the board asks of the parts around it, so that board/ includes neither the level controller
// (flow/) nor the ad layer (ads/): the scene fills these in when it puts the level together. An empty
// link answers as if the other part were not there (no level end, no ad break).
#include <functional>

namespace glimmer {

/// The board's view of the level controller.
struct LevelControllerLink {
    /// Whether the level's end has come: the pause control does nothing then.
    std::function<bool()> levelEnded;

    bool ended() const { return levelEnded && levelEnded(); }
};

/// The board's view of the ad layer.
struct AdBreakLink {
    /// The break the pause button opens with: the skippable video, or else the interstitial.
    std::function<void()> pauseBreak;

    void beforePause() const {
        if (pauseBreak) pauseBreak();
    }
};

}  // namespace glimmer
