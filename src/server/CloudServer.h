#pragma once
// The cloud server: the cloud database, the file store and sign-in over HTTP/JSON
// (platform/net/CloudWire.h), each request checked by the access rules (server/AccessRules.h)
// and carried out on a store (server/CloudStore.h). It keeps nothing of its own between
// requests, so several servers share one store.
//
// Sign-in: an account key and its secret; the first sign-in of a key registers it (the secret
// kept as a salted Argon2id hash), every later one must give the same secret. The answer is a
// random token, kept only as its hash, that ends after `sessionSeconds`. A sign-in that carries
// the token of the device's session it follows ("previous") passes that session's player name
// to the account, when the account holds none yet.
//
// Every request gets one JSON log line (time, method, path, status, milliseconds, account,
// bytes, and the error of a refusal); tokens and secrets are never logged. A body larger than
// `maxBodyBytes` is refused with 413, a database value larger than one write takes as well.
// Stop() ends it gently: /readyz says 503 at once, no new connection is taken, and the
// requests under way are answered.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/DateTime.h"
#include "server/CloudStore.h"

namespace spades {

struct ServerSettings {
    std::string host = "127.0.0.1";
    int port = 8080;    // 0: any free port
    int threads = 256;  // each holds one open connection
    std::size_t maxBodyBytes = std::size_t{24} << 20;
    std::int64_t sessionSeconds = 24 * 3600;
    std::string operatorToken;  // empty: the operators' values cannot be written
    std::string name;           // in every log line, to tell servers apart
};

class CloudServer {
  public:
    using LogLine = std::function<void(const std::string& line)>;

    CloudServer(CloudStore& store, ServerSettings settings, const WallClock& clock, LogLine log);
    ~CloudServer();
    CloudServer(const CloudServer&) = delete;
    CloudServer& operator=(const CloudServer&) = delete;

    // The port it listens on (the one chosen, for port 0); nullopt with the reason.
    std::optional<int> Bind(std::string& problem);
    // Answers requests until Stop().
    void Serve();
    // Any thread.
    void Stop();

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace spades
