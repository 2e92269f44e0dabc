// The downloads' per-frame cost: one poll of the HTTP client while 10 transfers are in flight to a
// server that has taken the connections and not answered yet (the common state of a slow network).
// Goal: at most 20 µs a poll.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/BenchMain.h"
#include "platform/services/Http.h"

namespace {

// A loopback port that completes connections in the kernel and never answers.
struct SilentPort {
    int fd = -1;
    int port = 0;
    SilentPort() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd, 64);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~SilentPort() { ::close(fd); }
};

void PollWith10TransfersInFlight(benchmark::State& state) {
    SilentPort silent;
    engine::HttpClient client;  // default limits: the 10 s total outlasts the run
    for (int i = 0; i < 10; ++i)
        client.get({"http://127.0.0.1:" + std::to_string(silent.port) + "/feed" + std::to_string(i),
                    engine::DownloadKind::Text,
                    {},
                    {},
                    {}});
    for (int i = 0; i < 50; ++i) client.poll();  // connections made, requests sent
    for (auto _ : state) {
        client.poll();
        benchmark::ClobberMemory();
    }
    if (client.inFlight() != 10) state.SkipWithError("a transfer ended during the run");
}
BENCHMARK(PollWith10TransfersInFlight)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void PollWithNothingInFlight(benchmark::State& state) {
    engine::HttpClient client;
    for (auto _ : state) client.poll();
}
BENCHMARK(PollWithNothingInFlight)->Repetitions(5)->ReportAggregatesOnly(true);

const bool summary = bench::addSummary([](const bench::Medians& m) {
    if (m.count("PollWith10TransfersInFlight"))
        std::printf("median: poll with 10 transfers in flight %.2f us (goal <= 20 us)\n",
                    m.at("PollWith10TransfersInFlight"));
});

}  // namespace
