#pragma once
// The engine log: the game's fixed diagnostic lines go here. Each line is written to stderr and kept in
// a ring buffer, so the driver can report what was logged since its last look.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Appends one line to the log. Main thread only. A line holding newlines stays one entry.
void log(std::string_view line, LogLevel level = LogLevel::Info);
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

}  // namespace engine
