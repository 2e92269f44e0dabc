#pragma once
// Stands in for the ad layer's rewarded video in the level controller's tests: says whether a video
// is ready and counts the requests. The outcome is given by calling the controller's handlers, as the
// ad layer does.
#include "flow/GameOver.h"

namespace flowtest {

struct VideoDouble {
    static inline bool ready = false;
    static inline int requests = 0;

    static bool isReady() { return ready; }
    static void watch() { ++requests; }
    /// Routes the controller's video calls here, with a video ready or not.
    static void install(bool videoReady) {
        ready = videoReady;
        requests = 0;
        glimmer::GameOver::videoCalls = {&isReady, &watch};
    }
    static void uninstall() { glimmer::GameOver::useAdLayerVideo(); }
};

}  // namespace flowtest
