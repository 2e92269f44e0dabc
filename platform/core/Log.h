#pragma once
// The engine log: the game's fixed diagnostic lines go here. Each line is kept in a ring buffer, so the
// driver can report what was logged since its last look, and written to stderr, except debug lines,
// which reach the terminal only when verbose output is on: a player's terminal gets what was done about
// a failure, not the game's running commentary.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// Appends one line to the log. Main thread only. A line holding newlines stays one entry.
void log(std::string_view line, LogLevel level = LogLevel::Info);
inline void logDebug(std::string_view line) {
    log(line, LogLevel::Debug);
}
inline void logWarning(std::string_view line) {
    log(line, LogLevel::Warning);
}
inline void logError(std::string_view line) {
    log(line, LogLevel::Error);
}

/// Sequence number that the next logged line will carry; lines are numbered from 0.
std::uint64_t logNextSequence();

/// The lines still in the ring whose sequence is at least `from`, oldest first; `from` is moved past
/// the last one returned.
std::vector<std::string> logLinesSince(std::uint64_t& from);

/// Whether lines are echoed to stderr (on by default; tests may turn it off to keep output short).
void setLogEcho(bool echo);
/// Whether debug lines are echoed too (off by default; `--verbose`).
void setLogVerbose(bool verbose);
bool logVerbose();

}  // namespace engine
