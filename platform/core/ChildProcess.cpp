/*
 * Starts a program through posix_spawn with a bounded argument list and prepared descriptors, and
 * cuts text to a byte limit. startChild checks the arguments, queues the descriptor changes in a
 * FileActions, builds the null-terminated argv and turns the spawn's error number into a Status.
 * Nothing here waits for the child.
 */
#include "platform/core/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace engine {
namespace {

// Holds the descriptor changes that the child carries out in the order they were added. The first
// step that fails clears ok_, which turns later steps into no-ops and makes get return null.
class FileActions {
public:
    FileActions() { ok_ = posix_spawn_file_actions_init(&actions_) == 0; }
    ~FileActions() {
        if (ok_) posix_spawn_file_actions_destroy(&actions_);
    }
    FileActions(const FileActions&) = delete;
    FileActions& operator=(const FileActions&) = delete;

    void open(int fd, const char* path, int flags) {
        ok_ = ok_ && posix_spawn_file_actions_addopen(&actions_, fd, path, flags, 0) == 0;
    }
    void dup2(int from, int to) { ok_ = ok_ && posix_spawn_file_actions_adddup2(&actions_, from, to) == 0; }
    void closeFrom(int fd) { ok_ = ok_ && posix_spawn_file_actions_addclosefrom_np(&actions_, fd) == 0; }
    const posix_spawn_file_actions_t* get() const { return ok_ ? &actions_ : nullptr; }

private:
    posix_spawn_file_actions_t actions_{};
    bool ok_ = false;
};

}  // namespace

Result<pid_t> startChild(const ChildStart& start) {
    if (start.argv.empty() || start.argv[0].empty()) return Status::invalid("no program to start");
    std::size_t total = 0;
    for (const std::string& a : start.argv) {
        if (a.size() > kMaxArgumentBytes)
            return Status::invalid("an argument of " + start.argv[0] + " is longer than " +
                                   std::to_string(kMaxArgumentBytes) + " bytes");
        // The extra byte is the terminating zero: eight arguments of 32767 bytes come to exactly
        // 262144 and still pass.
        total += a.size() + 1;
    }
    if (total > kMaxArgumentsBytes)
        return Status::invalid("the arguments of " + start.argv[0] + " are too long");

    FileActions files;
    files.open(STDIN_FILENO, "/dev/null", O_RDONLY);
    if (start.stdoutTo >= 0)
        files.dup2(start.stdoutTo, STDOUT_FILENO);
    else if (start.output == ChildOutput::Discard)
        files.open(STDOUT_FILENO, "/dev/null", O_WRONLY);
    if (start.output == ChildOutput::Discard) files.open(STDERR_FILENO, "/dev/null", O_WRONLY);
    // Has to come after the dup2, which needs stdoutTo still open in the child.
    files.closeFrom(STDERR_FILENO + 1);
    // A null actions pointer would tell posix_spawn to change nothing, and the child would run
    // with our descriptors, so the start stops here.
    if (!files.get()) return Status::failure("the child's descriptors could not be set up");

    std::vector<char*> argv;
    argv.reserve(start.argv.size() + 1);
    for (const std::string& a : start.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // Both calls return the error number itself instead of setting errno.
    const int error = start.searchPath
                          ? posix_spawnp(&pid, argv[0], files.get(), nullptr, argv.data(), environ)
                          : posix_spawn(&pid, argv[0], files.get(), nullptr, argv.data(), environ);
    if (error == 0) return pid;
    const std::string why = "cannot start " + start.argv[0] + ": " + std::strerror(error);
    if (error == ENOENT || error == EACCES || error == ENOEXEC || error == ENOTDIR)
        return Status::unavailable(why);
    return Status::failure(why);
}

// "aé" is three bytes: with a limit of 2, text[2] is a continuation byte, so the end moves back to
// 1 and "a" remains.
std::string cutToBytes(std::string text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Back over continuation bytes to the start of the character that would be cut.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    text.resize(end);
    return text;
}

}  // namespace engine
