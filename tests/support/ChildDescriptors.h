#pragma once
// A stand-in program that records the descriptors it was started with, for the tests of every child
// the game starts. The script runs `ls -l /proc/self/fd` (ls inherits exactly what the script was given,
// since the shell keeps its own handle on the script close-on-exec); ls's own handle on the folder it
// lists is told apart by its target.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace testsupport {

/// Writes an executable `name` into `folder` that lists its descriptors into `listing` (atomically, so a
/// reader never sees half a list) and exits with `status`.
inline std::string descriptorListingProgram(const std::string& folder, const std::string& name,
                                            const std::string& listing, int status = 0) {
    const std::string path = folder + "/" + name;
    std::ofstream(path) << "#!/bin/sh\nls -l /proc/self/fd/ > '" << listing << ".part'\nmv '" << listing
                        << ".part' '" << listing << "'\nexit " << status << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

/// The descriptors a listing recorded, number to target, without the lister's own handle on the listed
/// folder; empty when no listing appeared within `waitMs`.
inline std::map<int, std::string> listedDescriptors(const std::string& listing, int waitMs = 5000) {
    std::map<int, std::string> fds;
    for (int i = 0; i < waitMs / 10 && ::access(listing.c_str(), R_OK) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const std::size_t arrow = line.find(" -> ");
        if (arrow == std::string::npos) continue;
        const std::size_t numberAt = line.rfind(' ', arrow - 1) + 1;
        const int fd = std::stoi(line.substr(numberAt, arrow - numberAt));
        const std::string target = line.substr(arrow + 4);
        if (target.starts_with("/proc/") && target.ends_with("/fd")) continue;  // ls's own
        fds[fd] = target;
    }
    return fds;
}

}  // namespace testsupport
