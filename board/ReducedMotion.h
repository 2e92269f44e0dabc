#pragma once
// The player's wish for less motion: no screen shakes, bursts or twinkles (the game's rules and timings
// stay as they are). Asked for by the "ReducedMotion" preference (1) or, for one run, --reduced-motion.
// SDL 2 does not tell a program the desktop's own animation setting, so there is nothing to read there.
namespace glimmer {

struct ReducedMotion {
    /// Whether shakes, bursts and twinkles are off now.
    static bool on();
    /// Set from the command line for this run, whatever the preference says.
    static inline bool forced = false;
};

}  // namespace glimmer
