/*
 * Keeps the last 2048 log lines in a fixed ring and echoes them to stderr. A line's sequence
 * number modulo the ring size is its slot, so one growing counter tells the writer where to store
 * and a reader how far back it can look. The echo flags decide only what reaches stderr; the ring
 * takes lines of any level.
 */
#include "platform/core/Log.h"

#include <array>
#include <cstdio>

#include "platform/core/LogText.h"

namespace engine {
namespace {

constexpr std::size_t kRingSize = 2048;

struct Ring {
    std::array<std::string, kRingSize> lines;
    std::uint64_t next = 0;  // sequence of the next line
    bool echo = true;
    bool verbose = false;
};

Ring& ring() {
    static Ring r;
    return r;
}

}  // namespace

void log(std::string_view line, LogLevel level) {
    Ring& r = ring();
    std::string& kept = r.lines[r.next % kRingSize];
    // Lines carry outside text (addresses, server errors): what reaches a terminal is made safe here.
    if (isSafeLogText(line))
        kept.assign(line);
    else
        kept = safeLogText(line);
    // From here the view names the stored copy, so the terminal gets the escaped text and not the
    // caller's bytes.
    line = kept;
    ++r.next;
    if (r.echo && (level != LogLevel::Debug || r.verbose)) {
        const char* tag = level == LogLevel::Error     ? "error: "
                          : level == LogLevel::Warning ? "warning: "
                                                       : "";
        std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
    }
}

std::uint64_t logNextSequence() {
    return ring().next;
}

std::vector<std::string> logLinesSince(std::uint64_t& from) {
    Ring& r = ring();
    const std::uint64_t oldest = r.next > kRingSize ? r.next - kRingSize : 0;
    // A reader that fell behind skips the overwritten lines: with next at 3000, oldest is 952, so
    // a `from` of 10 becomes 952.
    if (from < oldest) from = oldest;
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(r.next - from));
    for (; from < r.next; ++from) out.push_back(r.lines[from % kRingSize]);
    return out;
}

void setLogEcho(bool echo) {
    ring().echo = echo;
}

void setLogVerbose(bool verbose) {
    ring().verbose = verbose;
}

bool logVerbose() {
    return ring().verbose;
}

}  // namespace engine
