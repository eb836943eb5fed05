/*
 * Turns paths, queries, object names and errors into the text that goes over HTTP, and reads part
 * of it back. The functions share no state, so no order of calls is needed. Database keys are
 * percent-encoded one by one before '/' joins them, so a slash inside a key stays "%2F" and never
 * splits it.
 */
#include "platform/net/CloudWire.h"

#include <algorithm>
#include <charconv>

namespace spades::wire {

namespace {

bool Unreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == '~';
}

}  // namespace

std::string PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (Unreserved(c)) {
            out += c;
            continue;
        }
        // Unsigned first: a plain char may be negative, and its shift would index before kHex.
        // Byte 0xE9 gives 14 and 9, so "%E9".
        const auto u = static_cast<unsigned char>(c);
        out += '%';
        out += kHex[u >> 4];
        out += kHex[u & 15];
    }
    return out;
}

std::string DbTarget(const CloudPath& path) {
    std::string target(kDbPrefix);
    if (path.empty()) return target + "/";
    for (const std::string& key : path) {
        target += '/';
        target += PercentEncode(key);
    }
    return target;
}

std::string QueryParams(const CloudQuery& query) {
    std::string params = query.orderByValue ? "orderBy=value" : "orderBy=key";
    // Dumped as JSON so the type survives: the number 1 is sent as 1, the string "1" as %221%22.
    if (query.startAt) params += "&startAt=" + PercentEncode(query.startAt->dump());
    if (query.limitToLast) params += "&limitToLast=" + std::to_string(*query.limitToLast);
    return params;
}

std::optional<CloudQuery> ReadQueryParams(const std::string& orderBy, const std::string& startAt,
                                          const std::string& limitToLast, std::string& problem) {
    CloudQuery q;
    if (orderBy != "value" && orderBy != "key") {
        problem = "orderBy is value or key";
        return std::nullopt;
    }
    q.orderByValue = orderBy == "value";
    if (!startAt.empty()) {
        // With false as the third argument a syntax error yields a discarded value instead of an
        // exception.
        Json start = Json::parse(startAt, nullptr, false);
        if (start.is_discarded()) {
            problem = "startAt is no JSON";
            return std::nullopt;
        }
        q.startAt = std::move(start);
    }
    if (!limitToLast.empty()) {
        int n = 0;
        const char* end = limitToLast.data() + limitToLast.size();
        const auto [at, err] = std::from_chars(limitToLast.data(), end, n);
        // Checking `at` refuses trailing text such as "5x", and `err` an overflow; "-5" parses and
        // goes on to CloudQueryProblem.
        if (err != std::errc() || at != end) {
            problem = "limitToLast is no whole number";
            return std::nullopt;
        }
        q.limitToLast = n;
    }
    if (const char* wrong = CloudQueryProblem(q)) {
        problem = wrong;
        return std::nullopt;
    }
    return q;
}

std::string FileTarget(std::string_view name) {
    std::string target(kFilesPrefix);
    std::size_t at = 0;
    // With <= a trailing slash survives: "a/" runs a second time at 2 and adds '/' and an empty
    // part. An empty name yields the bare prefix.
    while (at <= name.size()) {
        const std::size_t slash = std::min(name.find('/', at), name.size());
        if (at > 0) target += '/';
        target += PercentEncode(name.substr(at, slash - at));
        at = slash + 1;
    }
    return target;
}

std::string EncodeAccountKey(std::string_view key) {
    std::string encoded(key);
    std::replace(encoded.begin(), encoded.end(), '.', ',');
    return encoded;
}

// Gives back the original only for a key that held no comma before encoding.
std::string DecodeAccountKey(std::string_view key) {
    std::string decoded(key);
    std::replace(decoded.begin(), decoded.end(), ',', '.');
    return decoded;
}

std::optional<std::string> EntryOwner(const CloudPath& path) {
    if (path.size() < 2 || (path[0] != kPlayerSave && path[0] != kPlayerID)) return std::nullopt;
    return path[1];
}

std::optional<std::string> ObjectOwner(std::string_view name) {
    constexpr std::string_view kSuffix = ".json";
    // The size test also keeps the subtraction from wrapping; ".json" alone would name an empty
    // account, so it has no owner.
    if (name.size() <= kSuffix.size() || name.find('/') != std::string_view::npos ||
        name.substr(name.size() - kSuffix.size()) != kSuffix)
        return std::nullopt;
    return std::string(name.substr(0, name.size() - kSuffix.size()));
}

std::string ErrorBody(std::string_view why) {
    // Without the replace handler, dump throws on bytes that are not UTF-8.
    return Json{{"error", why}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string ErrorOf(const std::string& body) {
    const Json j = Json::parse(body, nullptr, false);
    if (j.is_object() && j.contains("error") && j["error"].is_string())
        return j["error"].get<std::string>();
    return body;
}

}  // namespace spades::wire
