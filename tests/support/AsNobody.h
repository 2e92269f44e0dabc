#pragma once
// Permissions mean nothing to root, and tests often run as root: a case about an unreadable file runs
// its body in a child process as the user nobody, after handing the test's folder to nobody.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

namespace testsupport {

/// Runs `body` (as nobody in a child when we are root) and returns what it returned: the failures it
/// found, empty when it passed.
inline std::string runAsNobody(const std::filesystem::path& folder,
                               const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        std::string failures;
        std::error_code ec;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, ec))
            if (entry.is_directory(ec)) {
                [[maybe_unused]] const int changed = ::chown(entry.path().c_str(), 65534, 65534);
            }
        if (::chown(folder.c_str(), 65534, 65534) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) {
            failures = "cannot become nobody";
        } else {
            failures = body();
        }
        [[maybe_unused]] const ssize_t n = ::write(pipeFds[1], failures.data(), failures.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string failures;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        failures.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child died";
    return failures;
}

}  // namespace testsupport
