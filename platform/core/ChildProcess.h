#pragma once
// Starting a child program (the address opener's xdg-open, the notification scheduler's systemd-run and
// systemctl, the renderer trial): one way, so every child gets the same clean start. It reads nothing of
// ours: standard input is /dev/null. It holds none of our descriptors (the data folder's lock, the
// preference database, fonts, sockets, pipes) but the standard three. Its arguments are a list, never
// seen by a shell, each at most kMaxArgumentBytes and all together at most kMaxArgumentsBytes, so a long
// text from outside cannot make the start fail for the system's own limit (E2BIG) instead.
//
//   engine::ChildStart start;
//   start.argv = {"xdg-open", url};
//   start.output = engine::ChildOutput::Inherit;            // its messages on our terminal
//   engine::Result<pid_t> pid = engine::startChild(start);  // the caller reaps it (waitpid)
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Status.h"

namespace engine {

enum class ChildOutput {
    Discard,  // standard output and error go to /dev/null
    Inherit,  // both are ours
};

struct ChildStart {
    std::vector<std::string> argv;  // argv[0] is the program
    bool searchPath = true;         // argv[0] without a "/" is looked up on PATH
    ChildOutput output = ChildOutput::Discard;
    int stdoutTo = -1;  // when not -1, this descriptor becomes the child's standard output
};

inline constexpr std::size_t kMaxArgumentBytes = 32 * 1024;
inline constexpr std::size_t kMaxArgumentsBytes = 256 * 1024;

/// Starts the child and returns its process id; the caller waits for it. Fails Invalid for an empty
/// list or an argument past the bounds, Unavailable when the program is not there or may not be run
/// (ENOENT, EACCES, ENOEXEC), Failed otherwise.
Result<pid_t> startChild(const ChildStart& start);

/// `text` cut to at most `maxBytes` bytes, at a UTF-8 character boundary.
std::string cutToBytes(std::string text, std::size_t maxBytes);

}  // namespace engine
