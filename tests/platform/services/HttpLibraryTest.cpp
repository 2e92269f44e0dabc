// libcurl is opened at the first download, not when the program starts: a start pays nothing for it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/services/Http.h"
#include "support/LocalServer.h"

namespace {

bool curlIsMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libcurl.so") != std::string::npos) return true;
    return false;
}

// Run in a process of its own (the death-test machinery starts the test binary afresh), so no earlier
// download of this binary has loaded the library already. Exit codes: 0 as promised, 1 mapped at start,
// 2 mapped by a refused address, 3 the download failed, 4 not mapped after it.
int downloadOnceAndSayWhenCurlLoaded() {
    if (curlIsMapped()) return 1;
    testsupport::LocalServer server;
    server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("hello", "text/plain");
    });
    server.start();
    engine::HttpClient client;
    engine::DownloadPtr refused = client.get({"ftp://127.0.0.1/x", engine::DownloadKind::Text, {}, {}, {}});
    client.poll();
    if (!refused->done() || curlIsMapped()) return 2;
    const std::string url = "http://127.0.0.1:" + std::to_string(server.port) + "/hello";
    engine::DownloadPtr hello = client.get({url, engine::DownloadKind::Text, {}, {}, {}});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    while (!hello->done() && std::chrono::steady_clock::now() < until) {
        client.poll();  // the first polls find the library still loading: the transfer waits its turn
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!hello->done() || hello->result().text != "hello") return 3;
    return curlIsMapped() ? 0 : 4;
}

TEST(HttpLibraryDeathTest, LibcurlIsOpenedByTheFirstDownloadAndNotBeforeIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(downloadOnceAndSayWhenCurlLoaded()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
