/*
 * Carries database, file and sign-in requests to one of several cloud servers over HTTP, blocking
 * the caller until there is an answer or the tries run out. A public call works out which account
 * a path or object belongs to, Authorized gets that account's token, signing in when none is kept,
 * and Send tries the servers in turn. The answer's status and body then become a result or a
 * snapshot. Tokens, the current account, learned player names and the preferred server are kept
 * between calls and shape later ones; no lock guards them here.
 */
#include "platform/net/CloudClient.h"

#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <thread>
#include <utility>

#include <spdlog/spdlog.h>

#include "platform/Storage.h"
#include "platform/net/CloudWire.h"
#include "platform/net/Secrets.h"

namespace spades {

namespace fs = std::filesystem;

namespace {

// An empty token means there is no operator and passes; one of 1 to 15 characters is refused.
constexpr std::size_t kMinOperatorToken = 16;

bool IsAddress(std::string_view url) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (url.substr(0, scheme.size()) != scheme) continue;
        const std::string_view host = url.substr(scheme.size());
        return !host.empty() && host.find('/') == std::string_view::npos &&
               std::none_of(host.begin(), host.end(), [](char c) {
                   // Without the cast, bytes above 0x7f would be negative where char is signed and
                   // would count as control characters.
                   return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f;
               });
    }
    return false;
}

std::string Trimmed(std::string text) {
    const auto space = [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n';
    };
    while (!text.empty() && space(static_cast<unsigned char>(text.back())))
        text.pop_back();
    std::size_t from = 0;
    while (from < text.size() && space(static_cast<unsigned char>(text[from])))
        ++from;
    return text.substr(from);
}

// Parses without exceptions: broken text gives a discarded value, which is not an object, so
// callers must test is_object() before reading members.
Json BodyJson(const std::string& body) {
    return Json::parse(body, nullptr, false);
}

// True lets Send go on to its next round; a wait handed in by the caller can return false to end
// the retries.
bool WaitFor(Micros us) {
    std::this_thread::sleep_for(std::chrono::microseconds(us));
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> ParseCloudUrls(std::string_view list,
                                                       std::string& problem) {
    std::vector<std::string> urls;
    std::size_t at = 0;
    // The equal case matters: after a trailing comma, or with an empty list, it yields one empty
    // entry, which is refused.
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        std::string url(list.substr(at, comma - at));
        while (!url.empty() && url.back() == '/')
            url.pop_back();
        if (!IsAddress(url)) {
            problem = "'" + std::string(list.substr(at, comma - at)) +
                      "' is no http:// or https:// address of a server";
            return std::nullopt;
        }
        urls.push_back(std::move(url));
        at = comma + 1;
    }
    return urls;
}

std::optional<CloudAccount> LoadCloudAccount(const fs::path& file, std::string& problem) {
    const ReadResult read = ReadTextFile(file);
    if (read.status != ReadStatus::Ok) {
        problem = file.string() + " cannot be read" +
                  (read.status == ReadStatus::Missing ? ": no such file" : ": " + read.error);
        return std::nullopt;
    }
    const Json j = BodyJson(read.text);
    // The types are checked first because get() throws on a value of another type.
    if (!j.is_object() || !j.contains("email") || !j["email"].is_string() ||
        !j.contains("password") || !j["password"].is_string()) {
        problem = file.string() + " is no {\"email\": ..., \"password\": ...}";
        return std::nullopt;
    }
    CloudAccount a{j["email"].get<std::string>(), j["password"].get<std::string>()};
    if (a.email.find('@') == std::string::npos || a.password.empty()) {
        problem = file.string() + ": the email needs an '@' and the password a character";
        return std::nullopt;
    }
    return a;
}

// A named file goes before the environment variable, and a file that cannot be read is an error
// without falling back to it. An empty string means no token was given; nullopt means a bad one.
std::optional<std::string> LoadOperatorToken(const fs::path& file, std::string& problem) {
    std::string token;
    if (!file.empty()) {
        const ReadResult read = ReadTextFile(file);
        if (read.status != ReadStatus::Ok) {
            problem = file.string() + " cannot be read" +
                      (read.status == ReadStatus::Missing ? ": no such file" : ": " + read.error);
            return std::nullopt;
        }
        // Only the first line counts; with no line break, find gives npos and the whole text is
        // taken. Trimming also removes the '\r' of a Windows line end.
        token = Trimmed(read.text.substr(0, read.text.find('\n')));
    } else if (const char* env = std::getenv("SPADES_OPERATOR_TOKEN")) {
        token = Trimmed(env);
    }
    if (!token.empty() && token.size() < kMinOperatorToken) {
        problem = "the operator token is shorter than " + std::to_string(kMinOperatorToken) +
                  " characters";
        return std::nullopt;
    }
    return token;
}

// One server's connection, kept open between requests.
class CloudClient::Http {
  public:
    Http(const std::string& url, const CloudClientSettings& s) : url_(url), client_(url) {
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_url_encode(false);  // the targets come percent-encoded
        // Milliseconds as whole seconds and the remaining microseconds: 2500 becomes 2 and 500000.
        const auto split = [](int ms) {
            return std::pair<time_t, time_t>{ms / 1000, ms % 1000 * 1000};
        };
        const auto [cs, cus] = split(s.connectTimeoutMs);
        const auto [ts, tus] = split(s.timeoutMs);
        client_.set_connection_timeout(cs, cus);
        client_.set_read_timeout(ts, tus);
        client_.set_write_timeout(ts, tus);
    }

    // Status 0 stands for no HTTP answer at all, with the reason in the failure text; Send and
    // Result depend on that. An empty token sends no Authorization header, as the sign-in requests
    // need.
    Answer Do(const Request& r, const std::string& token) {
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        httplib::Result res =
            r.method == "GET"    ? client_.Get(r.target, headers)
            : r.method == "PUT"  ? client_.Put(r.target, headers, r.body, r.contentType)
            : r.method == "POST" ? client_.Post(r.target, headers, r.body, r.contentType)
                                 : client_.Delete(r.target, headers);
        // The result must be tested before it is dereferenced, as it holds no response after a
        // connection error.
        if (!res) return {0, {}, "no answer from " + url_ + ": " + httplib::to_string(res.error())};
        return {res->status, std::move(res->body), {}};
    }

  private:
    std::string url_;
    httplib::Client client_;
};

CloudClient::CloudClient(CloudClientSettings settings, const Clock& clock, Wait wait)
    : settings_(std::move(settings)),
      clock_(clock),
      wait_(wait ? std::move(wait) : Wait(WaitFor)),
      random_(settings_.seed) {
    for (const std::string& url : settings_.urls)
        servers_.push_back(std::make_unique<Http>(url, settings_));
    if (settings_.keysFile.empty()) return;
    const ReadResult read = ReadTextFile(settings_.keysFile);
    // No secrets file is the normal state before the first device secret is made, so nothing is
    // logged.
    if (read.status != ReadStatus::Ok) return;
    const Json keys = BodyJson(read.text);
    if (!keys.is_object()) {
        spdlog::warn("{} holds no secrets of this device's accounts; left unused",
                     settings_.keysFile.string());
        return;
    }
    for (const auto& [account, secret] : keys.items())
        if (secret.is_string()) secrets_[account] = secret.get<std::string>();
}

CloudClient::~CloudClient() = default;

// Tries all servers in each round, starting at the preferred one, with a growing pause between
// rounds. The same request may reach more than one server, for instance when the first one's
// answer is lost.
CloudClient::Answer CloudClient::Send(const Request& request, const std::string& token) {
    if (servers_.empty()) return {0, {}, "no cloud server is set up"};
    // During the offline time requests fail at once, so callers do not sit through the timeouts
    // and pauses again.
    if (clock_.Now() < offlineUntil_) return {0, {}, "offline: no cloud server answered lately"};
    Answer last;
    for (int round = 0; round < settings_.rounds; ++round) {
        for (std::size_t k = 0; k < servers_.size(); ++k) {
            const std::size_t at = (preferred_ + k) % servers_.size();
            Answer a = servers_[at]->Do(request, token);
            // 502 to 504 are a gateway's errors for a server behind it, so the next server is
            // tried. Other statuses, 401 and 500 among them, are answers and go back to the
            // caller.
            const bool answered = a.status != 0 && (a.status < 502 || a.status > 504);
            if (answered) {
                if (at != preferred_) ++failovers_;
                // Later requests start at the server that answered, without first waiting for a
                // dead one.
                preferred_ = at;
                offlineMs_ = 0;
                return a;
            }
            last = std::move(a);
        }
        if (round + 1 == settings_.rounds) break;
        const double share = 1 + 0.5 * Random::UnitFromBits(random_.NextBits());
        // Doubles each round and is stretched by a random part of up to half, so that many clients
        // do not return in step: with a backoff of 200 ms, the pause after the second round is 400
        // to 600 ms.
        const auto pause = static_cast<Micros>(settings_.backoffMs * 1000.0 * (1 << round) * share);
        if (!wait_(pause)) break;
    }
    // The offline time doubles with each failed request up to the limit, and an answer sets it
    // back to zero: starting from 1000 ms with a limit of 5000, it goes 1000, 2000, 4000, 5000.
    offlineMs_ = offlineMs_ == 0 ? settings_.offlineMs
                                 : std::min(offlineMs_ * 2, settings_.longestOfflineMs);
    offlineUntil_ = clock_.Now() + Micros{offlineMs_} * 1000;
    // Covers the case where no round ran, so that the caller still gets a reason.
    if (last.status == 0 && last.failure.empty()) last.failure = "no cloud server answered";
    return last;
}

// Gives the kept secret of a player identifier or makes one. A new secret works for the rest of
// this run even if it cannot be saved.
std::optional<std::string> CloudClient::DeviceSecret(const std::string& account) {
    if (const auto it = secrets_.find(account); it != secrets_.end()) return it->second;
    // Only a player identifier this device makes; an e-mail account signs in with its password.
    if (account.find('@') != std::string::npos) return std::nullopt;
    const std::string secret = RandomToken();
    secrets_[account] = secret;
    if (!settings_.keysFile.empty()) {
        // The file is replaced as a whole, so it must be given all the secrets, not just the new
        // one.
        Json keys = Json::object();
        for (const auto& [a, s] : secrets_)
            keys[a] = s;
        if (!WriteTextFileAtomic(settings_.keysFile, keys.dump(2)))
            spdlog::warn("the secret of '{}' is not kept: the next run cannot sign in to it",
                         account);
    }
    return secret;
}

// Signs in and keeps the token under the account's name. It leaves current_ alone; the callers
// decide whether the account becomes the current one.
CloudClient::Answer CloudClient::SignInTo(const std::string& account, const std::string& secret) {
    Json body{{"account", account}, {"secret", secret}};
    // The device's session goes along, so the account may take over the player's name.
    if (const auto it = tokens_.find(current_);
        !current_.empty() && it != tokens_.end() && current_ != account)
        body["previous"] = it->second;
    Answer a = Send({"POST", "/v1/signin", body.dump(), "application/json"}, "");
    if (!a.Ok()) return a;
    const Json j = BodyJson(a.body);
    // A reply without a token becomes status 0, so callers treat it as a failure despite the good
    // HTTP status.
    if (!j.is_object() || !j.contains("token") || !j["token"].is_string())
        return {0, {}, "the sign-in's answer holds no token"};
    tokens_[account] = j["token"].get<std::string>();
    return a;
}

// Looks for a token in a fixed order: the operator token, a session kept for the account, an
// anonymous sign-in when there is no account at all, then a sign-in with the password or the
// device's secret. No account given means the current one.
std::optional<std::string> CloudClient::TokenFor(const std::optional<std::string>& account,
                                                 std::string& failure) {
    if (!settings_.operatorToken.empty()) return settings_.operatorToken;
    const std::string key = account.value_or(current_);
    if (const auto it = tokens_.find(key); it != tokens_.end()) return it->second;
    if (key.empty()) {
        Answer a = Send({"POST", "/v1/signin/anonymous", "{}", "application/json"}, "");
        const Json j = BodyJson(a.body);
        if (!a.Ok() || !j.is_object() || !j.contains("token") || !j["token"].is_string()) {
            failure = a.Ok() ? "the sign-in's answer holds no token" : Result(a).error;
            return std::nullopt;
        }
        // The empty key holds the anonymous session, so the next request without an account finds
        // it again.
        return tokens_[""] = j["token"].get<std::string>();
    }
    std::optional<std::string> secret;
    if (settings_.account && settings_.account->email == key)
        secret = settings_.account->password;
    else
        secret = DeviceSecret(key);
    if (!secret) {
        failure = "this device cannot sign in to '" + key + "'";
        return std::nullopt;
    }
    Answer a = SignInTo(key, *secret);
    if (!a.Ok()) {
        failure = Result(a).error;
        return std::nullopt;
    }
    // The player just signed in also serves later requests that name no account, unless a real
    // account is signed in, which keeps its place.
    if (!currentIsAccount_) current_ = key;
    return tokens_[key];
}

void CloudClient::Forget(const std::optional<std::string>& account) {
    // Must choose the key as TokenFor does, or the refused token would stay and be used again.
    tokens_.erase(account.value_or(current_));
}

CloudClient::Answer CloudClient::Authorized(const Request& request,
                                            const std::optional<std::string>& account) {
    for (int attempt = 0;; ++attempt) {
        std::string failure;
        const auto token = TokenFor(account, failure);
        if (!token) return {0, {}, failure};
        Answer a = Send(request, *token);
        // A second 401 is final, so a token that is refused even when fresh cannot loop. An
        // operator token comes from the settings, and a new sign-in would not change it.
        if (a.status != 401 || attempt == 1 || !settings_.operatorToken.empty()) return a;
        Forget(account);  // expired or ended: one new sign-in
    }
}

ServiceResult CloudClient::Result(const Answer& a) {
    if (a.Ok()) return ServiceResult::Done();
    if (a.status == 0) return ServiceResult::Failure(a.failure);
    return ServiceResult::Failure("HTTP " + std::to_string(a.status) + ": " +
                                  wire::ErrorOf(a.body));
}

namespace {

CloudSnapshot Snapshot(const ServiceResult& r, const std::string& body) {
    CloudSnapshot s;
    // Copies just the status and error part, leaving the value at its default for a failed
    // request.
    static_cast<ServiceResult&>(s) = r;
    if (!r.Ok()) return s;
    Json j = BodyJson(body);
    if (!j.is_object() || !j.contains("value")) {
        s = CloudSnapshot{ServiceResult::Failure("the server's answer holds no value"), {}};
        return s;
    }
    s.value = std::move(j["value"]);
    return s;
}

}  // namespace

// Finds the account a request must be sent as; nullopt leaves it to the current session. If names_
// maps "Ann" to player p1, a write to a path ending in "Ann" goes as p1, while a read of it uses
// the current session.
std::optional<std::string> CloudClient::OwnerOf(const CloudPath& path, bool write) const {
    if (const auto owner = wire::EntryOwner(path)) return wire::DecodeAccountKey(*owner);
    // A write under a registered player name (a board's row) goes with the account that
    // registered it.
    if (!write || path.empty()) return std::nullopt;
    if (const auto it = names_.find(path.back()); it != names_.end()) return it->second;
    return std::nullopt;
}

CloudSnapshot CloudClient::Get(const CloudPath& path) {
    const auto account = OwnerOf(path, false);
    const Answer a = Authorized({"GET", wire::DbTarget(path), {}, {}}, account);
    CloudSnapshot s = Snapshot(Result(a), a.body);
    // Learns which account holds a player name from the stored entry, so that later writes under
    // that name find their owner in OwnerOf.
    if (s.Ok() && account && path.size() == 2 && path[0] == wire::kPlayerID && s.value.is_string())
        names_[s.value.get<std::string>()] = *account;
    return s;
}

CloudSnapshot CloudClient::Query(const CloudPath& path, const CloudQuery& query) {
    const Answer a =
        Authorized({"GET", wire::DbTarget(path) + "?" + wire::QueryParams(query), {}, {}},
                   OwnerOf(path, false));
    return Snapshot(Result(a), a.body);
}

ServiceResult CloudClient::Set(const CloudPath& path, const Json& value) {
    const auto account = OwnerOf(path, true);
    const Answer a =
        Authorized({"PUT", wire::DbTarget(path), value.dump(), "application/json"}, account);
    // The name is learned after the server has accepted it; a refused name must not redirect later
    // writes.
    if (a.Ok() && account && path.size() == 2 && path[0] == wire::kPlayerID && value.is_string())
        names_[value.get<std::string>()] = *account;
    return Result(a);
}

ServiceResult CloudClient::Delete(const CloudPath& path) {
    return Result(Authorized({"DELETE", wire::DbTarget(path), {}, {}}, OwnerOf(path, true)));
}

ServiceResult CloudClient::Upload(const std::string& name, const std::string& bytes) {
    return Result(Authorized({"PUT", wire::FileTarget(name), bytes, "application/octet-stream"},
                             wire::ObjectOwner(name)));
}

ServiceResult CloudClient::Download(const std::string& name, std::string& bytes) {
    Answer a = Authorized({"GET", wire::FileTarget(name), {}, {}}, wire::ObjectOwner(name));
    // The caller's bytes stay as they were when the download fails.
    if (a.Ok()) bytes = std::move(a.body);
    return Result(a);
}

ServiceResult CloudClient::DeleteObject(const std::string& name) {
    return Result(Authorized({"DELETE", wire::FileTarget(name), {}, {}}, wire::ObjectOwner(name)));
}

SignInResult CloudClient::SignInWithAccount() {
    SignInResult r;
    if (!settings_.account) {
        r.error = "no account is set up for this device";
        return r;
    }
    const CloudAccount& account = *settings_.account;
    static_cast<ServiceResult&>(r) = Result(SignInTo(account.email, account.password));
    if (!r.Ok()) return r;
    // Changed after the sign-in succeeded, so a failed one leaves the earlier player current.
    current_ = account.email;
    currentIsAccount_ = true;
    r.userId = r.displayName = r.email = account.email;
    return r;
}

SignInResult CloudClient::SignInAnonymously() {
    SignInResult r;
    std::string failure;
    // Dropping the kept anonymous token makes TokenFor ask the server for a new session and not
    // return the old one.
    tokens_.erase("");
    const std::string was = current_;
    // TokenFor takes the anonymous way when the current account is empty, so it is cleared for
    // this one call and put back before either return.
    current_.clear();
    const auto token = TokenFor(std::nullopt, failure);
    current_ = was;
    if (!token) {
        r.error = failure;
        return r;
    }
    r.status = ServiceStatus::Ok;
    // The id is made from the token's hash, so it stays the same for one session without showing
    // the token.
    r.userId = "anonymous-" + TokenHash(*token).substr(0, 16);
    return r;
}

// Ends an account's session; a player signed in with a device secret is left as it is.
void CloudClient::SignOut() {
    if (!currentIsAccount_) return;
    if (const auto it = tokens_.find(current_); it != tokens_.end()) {
        const Answer a = Send({"POST", "/v1/signout", "{}", "application/json"}, it->second);
        if (!a.Ok()) spdlog::info("the cloud session was not ended: {}", Result(a).error);
        // Forgotten here even when the server could not be told. The iterator is still valid
        // because Send does not change tokens_.
        tokens_.erase(it);
    }
    current_.clear();
    currentIsAccount_ = false;
}

}  // namespace spades
