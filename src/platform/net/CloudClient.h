#pragma once
// The game's side of the cloud server (platform/net/CloudWire.h), one request at a time on
// the calling thread: HttpCloud runs one on its worker, the load test one per simulated player.
//
// Each request goes to the address that last answered, then to the others in turn; a round
// that got no answer from any (no connection, a timeout, 502 to 504) is tried again after a
// wait that doubles each round, with a drawn share added. A request that failed every round
// leaves the client offline for a while, doubling up to a minute: requests made then fail at
// once, so a game without a network plays on and the next save after the pause tries again.
// Every request is one the server may carry out twice (a write sets a value, a delete deletes),
// so sending it again after a lost answer changes nothing.
//
// Sessions: a request for an account's own entry or object is sent with that account's token,
// signed in first when there is none (with the password the player set up for the account, or
// with the secret this device keeps for one of its own player identifiers, made and kept in
// `keysFile` on the first use). Any other request goes with the account last signed in with an
// account sign-in, else the device's own account, else an anonymous session. A token the
// server no longer knows (401) is replaced by a new sign-in once. With an operator token, every
// request carries it instead.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/services/CloudDatabase.h"
#include "platform/services/SignIn.h"

namespace spades {

// The player's account on the cloud server, as the player set it up.
struct CloudAccount {
    std::string email;
    std::string password;
};

struct CloudClientSettings {
    std::vector<std::string> urls;   // "http://127.0.0.1:8080", tried in this order first
    std::string operatorToken;       // the operators' tools
    std::filesystem::path keysFile;  // the device's secrets; empty: kept in memory only
    std::optional<CloudAccount> account;
    int connectTimeoutMs = 2000;
    int timeoutMs = 5000;
    int rounds = 3;
    int backoffMs = 100;
    int offlineMs = 2000;
    int longestOfflineMs = 60000;
    std::uint64_t seed = 1;  // the waits' drawn shares
};

// "http://a:1,http://b:2": each an http:// or https:// address of a host (and port), no path.
std::optional<std::vector<std::string>> ParseCloudUrls(std::string_view list, std::string& problem);
// A JSON file {"email": "...", "password": "..."}.
std::optional<CloudAccount> LoadCloudAccount(const std::filesystem::path& file,
                                             std::string& problem);
// The operator token of SPADES_OPERATOR_TOKEN, or of `file` when one is given (its first line):
// at least 16 characters. Empty with no problem when neither is set.
std::optional<std::string> LoadOperatorToken(const std::filesystem::path& file,
                                             std::string& problem);

class CloudClient {
  public:
    // `wait` sleeps the given microseconds and says false when the wait was cut short (the
    // client is stopping: no more waits nor rounds).
    using Wait = std::function<bool(Micros)>;

    CloudClient(CloudClientSettings settings, const Clock& clock, Wait wait = {});
    ~CloudClient();
    CloudClient(const CloudClient&) = delete;
    CloudClient& operator=(const CloudClient&) = delete;

    CloudSnapshot Get(const CloudPath& path);
    CloudSnapshot Query(const CloudPath& path, const CloudQuery& query);
    ServiceResult Set(const CloudPath& path, const Json& value);
    ServiceResult Delete(const CloudPath& path);

    ServiceResult Upload(const std::string& name, const std::string& bytes);
    ServiceResult Download(const std::string& name, std::string& bytes);
    ServiceResult DeleteObject(const std::string& name);

    SignInResult SignInWithAccount();
    SignInResult SignInAnonymously();
    void SignOut();

    // Requests that went to another address after one failed to answer.
    std::uint64_t Failovers() const { return failovers_; }

  private:
    struct Answer {
        int status = 0;  // 0: no server answered
        std::string body;
        std::string failure;
        bool Ok() const { return status >= 200 && status < 300; }
    };
    struct Request {
        std::string method;
        std::string target;
        std::string body;
        std::string contentType;
    };
    class Http;

    // Sends the request to the addresses in turn, round after round.
    Answer Send(const Request& request, const std::string& token);
    // With the token of `account` ("" for the session of any other request), signed in again
    // once when the server no longer knows it.
    Answer Authorized(const Request& request, const std::optional<std::string>& account);
    std::optional<std::string> TokenFor(const std::optional<std::string>& account,
                                        std::string& failure);
    Answer SignInTo(const std::string& account, const std::string& secret);
    std::optional<std::string> DeviceSecret(const std::string& account);
    void Forget(const std::optional<std::string>& account);
    // The account whose token a request on `path` takes; nullopt: the session of the moment.
    std::optional<std::string> OwnerOf(const CloudPath& path, bool write) const;
    static ServiceResult Result(const Answer& a);

    CloudClientSettings settings_;
    const Clock& clock_;
    Wait wait_;
    Random random_;
    std::vector<std::unique_ptr<Http>> servers_;
    std::size_t preferred_ = 0;
    Micros offlineUntil_ = 0;
    int offlineMs_ = 0;
    std::uint64_t failovers_ = 0;
    std::map<std::string, std::string> tokens_;   // account key ("" anonymous) -> token
    std::map<std::string, std::string> names_;    // registered player name -> account key
    std::map<std::string, std::string> secrets_;  // the device's accounts
    std::string current_;                         // the account of requests that name none
    bool currentIsAccount_ = false;               // signed in with the player's account
};

}  // namespace spades
