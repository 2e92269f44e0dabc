#pragma once
// The player's wish for less motion: no screen shakes, bursts or twinkles (the game's rules and timings
// stay as they are). Asked for by the "ReducedMotion" preference (1; 0 keeps the motion) or, for one
// run, --reduced-motion; without the preference, a window follows the desktop's own animation setting
// where it says one (engine::desktopWantsLessMotion: GNOME's). Head-less runs never look at the desktop,
// so a seeded script plays the same on every machine.
namespace glimmer {

struct ReducedMotion {
    /// Whether shakes, bursts and twinkles are off now.
    static bool on();
    /// Set from the command line for this run, whatever the preference says.
    static inline bool forced = false;
    /// Whether the desktop's setting counts when the player has not chosen (the window's runs).
    static inline bool followDesktop = false;
};

}  // namespace glimmer
