#pragma once
// Real HTTP servers on 127.0.0.1 for tests: a cpp-httplib server on a thread of its own, on a free port,
// stopped by the destructor; and a silent listener that takes connections and never answers. Hostile
// handlers loop a bounded number of times and also end as soon as the client has gone or the server
// stops, so no test waits on them.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class LocalServer {
public:
    LocalServer() { server.set_keep_alive_max_count(1); }
    ~LocalServer() { stop(); }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    /// Binds a free port and serves on a thread; call after adding the handlers.
    void start() {
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // The socket listens from bind on; connections queue until the loop takes them.
        for (int i = 0; i < 200 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void stop() {
        stopping = true;
        if (thread.joinable()) {
            server.stop();
            thread.join();
        }
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    /// A fixed answer at `path`.
    void text(const std::string& path, std::string body, std::string type = "text/plain") {
        server.Get(path, [body, type](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, type);
        });
    }
    /// The targets (path and query) of the requests seen so far, once recordRequests() is on.
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex);
        return seen;
    }

    /// Sends one byte a second, up to `bytes` bytes, while the client listens.
    void trickle(const std::string& path, int bytes) {
        server.Get(path, [bytes, this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider(
                "text/plain", [bytes, this](std::size_t offset, httplib::DataSink& sink) {
                    if (stopping || static_cast<int>(offset) >= bytes || !sink.write("x", 1)) return false;
                    for (int i = 0; i < 20 && !stopping; ++i)
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                    return true;
                });
        });
    }
    /// An endless body: 16 KiB chunks until the client hangs up (at most 64 MiB).
    void endless(const std::string& path) {
        server.Get(path, [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this](std::size_t offset, httplib::DataSink& sink) {
                                                 static const std::string chunk(16 * 1024, 'z');
                                                 if (stopping || offset > 64u * 1024 * 1024) return false;
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
    }
    void redirect(const std::string& path, const std::string& location) {
        server.Get(path, [location](const httplib::Request&, httplib::Response& res) {
            res.status = 302;
            res.set_header("Location", location);
        });
    }
    void binary(const std::string& path, std::vector<std::uint8_t> bytes, std::string type) {
        server.Get(path, [bytes, type](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(bytes.begin(), bytes.end()), type);
        });
    }

    httplib::Server server;
    int port = 0;

private:
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::mutex mutex;
    std::vector<std::string> seen;

public:
    /// Records every request's target before its handler runs.
    void recordRequests() {
        server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            std::lock_guard lock(mutex);
            seen.push_back(req.target);
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
};

/// A port that accepts connections (the kernel completes them) and never reads or answers.
class SilentServer {
public:
    SilentServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd, 64);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }
    int fd = -1;
    int port = 0;
};

/// A port on which nothing listens (connections are refused at once).
inline int closedPort() {
    SilentServer s;
    return s.port;  // closed again when `s` goes
}

}  // namespace testsupport
