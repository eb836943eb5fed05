#pragma once
// Two cloud servers for a test, sharing one store: the ones scripts/cloud started (their
// addresses, log files, process ids and operator token in SPADES_CLOUD_URLS, SPADES_CLOUD_LOGS,
// SPADES_CLOUD_PIDS and SPADES_OPERATOR_TOKEN; PostgreSQL in the integration tests), or, with
// none, two in this process over one SQLite file of a temporary folder, each with its own
// store, as two server processes on one machine would be. Either way the tests speak HTTP on
// loopback and read the servers' JSON log lines.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/DateTime.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "platform/net/CloudClient.h"
#include "server/CloudServer.h"
#include "server/CloudStore.h"

namespace spades::test {

inline constexpr const char* kTestOperatorToken = "operator-token-of-the-tests-0123";

// A loopback port that nothing listens on (bound for a moment, then let go).
inline int UnusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    ::close(fd);
    return ntohs(a.sin_port);
}

inline std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> parts;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ',');)
        parts.push_back(part);
    return parts;
}

class CloudServers {
  public:
    // In this process, unless scripts/cloud has started servers.
    explicit CloudServers(ServerSettings settings = {}) {
        if (const char* urls = std::getenv("SPADES_CLOUD_URLS")) {
            external_ = true;
            urls_ = SplitList(urls);
            logFiles_ =
                SplitList(std::getenv("SPADES_CLOUD_LOGS") ? std::getenv("SPADES_CLOUD_LOGS") : "");
            operatorToken_ =
                std::getenv("SPADES_OPERATOR_TOKEN") ? std::getenv("SPADES_OPERATOR_TOKEN") : "";
            return;
        }
        operatorToken_ = kTestOperatorToken;
        settings.operatorToken = operatorToken_;
        settings.port = 0;
        settings.threads = 32;
        for (const char* name : {"a", "b"}) {
            std::string problem;
            auto& s = servers_.emplace_back(std::make_unique<InProcess>());
            s->store =
                OpenCloudStore("sqlite:" + (dir_.path / "cloud.sqlite").string(), 4, problem);
            if (!s->store) throw std::runtime_error(problem);
            ServerSettings mine = settings;
            mine.name = name;
            s->server = std::make_unique<CloudServer>(*s->store, mine, clock,
                                                      [this](const std::string& line) {
                                                          const std::lock_guard lock(mutex_);
                                                          lines_.push_back(line);
                                                      });
            const auto port = s->server->Bind(problem);
            if (!port) throw std::runtime_error(problem);
            urls_.push_back("http://127.0.0.1:" + std::to_string(*port));
            s->thread = std::thread([&server = *s->server] { server.Serve(); });
        }
    }
    ~CloudServers() {
        for (auto& s : servers_) {
            s->server->Stop();
            s->thread.join();
        }
    }

    bool External() const { return external_; }
    const std::vector<std::string>& Urls() const { return urls_; }
    const std::string& OperatorToken() const { return operatorToken_; }

    // Every log line the servers wrote so far.
    std::vector<std::string> LogLines() {
        if (!external_) {
            const std::lock_guard lock(mutex_);
            return lines_;
        }
        std::vector<std::string> lines;
        for (const std::string& f : logFiles_) {
            std::stringstream in(ReadTextFile(f).text);
            for (std::string line; std::getline(in, line);)
                lines.push_back(line);
        }
        return lines;
    }

    // A client of both servers, the first named tried first.
    CloudClientSettings Client(std::size_t first = 0) const {
        CloudClientSettings c;
        for (std::size_t i = 0; i < urls_.size(); ++i)
            c.urls.push_back(urls_[(first + i) % urls_.size()]);
        c.rounds = 2;
        c.backoffMs = 20;
        c.offlineMs = 0;
        return c;
    }

    // The in-process servers' clock of universal time (sessions end on it).
    FixedWallClock clock{MakeDateTime(2024, 3, 17, 10, 0, 0)};

  private:
    struct InProcess {
        std::unique_ptr<CloudStore> store;
        std::unique_ptr<CloudServer> server;
        std::thread thread;
    };

    bool external_ = false;
    TempDir dir_;
    std::vector<std::unique_ptr<InProcess>> servers_;
    std::vector<std::string> urls_;
    std::vector<std::string> logFiles_;
    std::string operatorToken_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace spades::test
