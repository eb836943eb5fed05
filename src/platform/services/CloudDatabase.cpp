/*
 * Checks requests before a backend sees them: text paths become key lists, written values take the
 * tree's form, and query settings are tested. A public call ends either in one Do... method or in
 * Refuse, which logs and answers through the reply queue. Set takes the delete route when
 * normalizing leaves nothing, and SetRawJson feeds Set after parsing. CompareCloudValues and
 * AppendNewMember serve code that orders children and builds query answers.
 */
#include "platform/services/CloudDatabase.h"

#include <utility>

#include <spdlog/spdlog.h>

namespace spades {

namespace {

constexpr std::size_t kMaxCloudKeyBytes = 768;
constexpr const char* kBadCloudPath = "a key of the path is not allowed";

// Bytes are tested as unsigned, so UTF-8 letters, negative in a signed char, do not count as
// control characters. The limit counts bytes: a key of 768 passes, one of 769 fails.
bool IsCloudKey(std::string_view key) {
    if (key.empty() || key.size() > kMaxCloudKeyBytes) return false;
    for (const char c : key) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return false;
        switch (c) {
            case '.':
            case '#':
            case '$':
            case '[':
            case ']':
            case '/':
                return false;
            default:
                break;
        }
    }
    return true;
}

// Kinds are ranked before values are compared. False is 1 and true is 2, so booleans are settled
// by rank alone; lists and objects share 5.
int Rank(const Json& v) {
    if (v.is_null()) return 0;
    if (v.is_boolean()) return v.get<bool>() ? 2 : 1;
    if (v.is_number()) return 3;
    if (v.is_string()) return 4;
    return 5;
}

template <class T>
int Order(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The answer to a request refused where it enters, with its one log line.
template <class Reply, class Answer>
void Refuse(ReplyQueue& replies, Reply reply, Answer answer, std::string_view op,
            std::string_view path) {
    // Logged first, because the next step moves the answer and its error text away.
    spdlog::warn("cloud {} of '{}' refused: {}", op, path, answer.error);
    replies.Answer(std::move(reply), std::move(answer));
}

CloudSnapshot Refused(std::string why) {
    return CloudSnapshot{ServiceResult::Failure(std::move(why)), {}};
}

}  // namespace

// Rebuilds the value from the leaves up, so a parent emptied by its children vanishes too: [5,
// null, 7] becomes {"0": 5, "2": 7}, and {"a": {"b": null}} becomes null. A forbidden key at any
// depth fails the whole value, even where its child would vanish.
std::optional<Json> CloudTreeForm(const Json& value) {
    if (!value.is_structured()) return value;
    Json out = Json::object();
    const auto keep = [&out](std::string key, const Json& child) {
        auto kept = CloudTreeForm(child);
        if (!kept) return false;
        if (!kept->is_null()) out[std::move(key)] = std::move(*kept);
        return true;
    };
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i)
            if (!keep(std::to_string(i), value[i])) return std::nullopt;
    } else {
        for (const auto& [key, child] : value.items())
            if (!IsCloudKey(key) || !keep(key, child)) return std::nullopt;
    }
    if (out.empty()) return Json();
    return out;
}

const char* CloudQueryProblem(const CloudQuery& query) {
    if (query.limitToLast && *query.limitToLast < 1) return "a query limit must be at least 1";
    if (query.startAt && query.startAt->is_structured())
        return "a query starts at a key, a number, a text or a truth value";
    // By key, the start is compared with key strings and so must be text; by value, even null is a
    // valid start.
    if (!query.orderByValue && query.startAt && !query.startAt->is_string())
        return "a query by key starts at a key";
    return nullptr;
}

Json& AppendNewMember(Json& object, std::string key, Json value) {
    if (!object.is_object()) object = Json::object();
    // The cast reaches the vector under the object, past the map's own duplicate search. A key
    // already present would be stored twice, and the returned reference can dangle after the next
    // append.
    auto& members = static_cast<Json::object_t::Container&>(object.get_ref<Json::object_t&>());
    members.emplace_back(std::move(key), std::move(value));
    return members.back().second;
}

std::optional<CloudPath> ParseCloudPath(std::string_view path) {
    CloudPath keys;
    std::size_t at = 0;
    // Empty parts are skipped, so "/a//b/" gives the keys a and b. With no slash left, min yields
    // the end of the path, and slash + 1 then ends the loop.
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view key = path.substr(at, slash - at);
        if (!key.empty()) {
            if (!IsCloudKey(key)) return std::nullopt;
            keys.emplace_back(key);
        }
        at = slash + 1;
    }
    return keys;
}

int CompareCloudValues(const Json& a, const Json& b) {
    const int ra = Rank(a), rb = Rank(b);
    if (ra != rb) return Order(ra, rb);
    if (ra == 3) {
        // Whole numbers are not compared as doubles, which cannot tell 9007199254740993 from
        // 9007199254740992.
        if (a.is_number_integer() && b.is_number_integer())
            return Order(a.get<std::int64_t>(), b.get<std::int64_t>());
        return Order(a.get<double>(), b.get<double>());
    }
    if (ra == 4) return Order(a.get_ref<const std::string&>(), b.get_ref<const std::string&>());
    return 0;
}

void CloudDatabase::Get(std::string_view path, CloudReply reply) {
    const auto keys = ParseCloudPath(path);
    if (!keys) return Refuse(replies_, std::move(reply), Refused(kBadCloudPath), "read", path);
    DoGet(*keys, std::move(reply));
}

void CloudDatabase::Query(std::string_view path, const CloudQuery& query, CloudReply reply) {
    const auto keys = ParseCloudPath(path);
    CloudSnapshot s;
    if (!keys)
        s.error = kBadCloudPath;
    else if (const char* problem = CloudQueryProblem(query))
        s.error = problem;
    else
        return DoQuery(*keys, query, std::move(reply));
    Refuse(replies_, std::move(reply), std::move(s), "query", path);
}

void CloudDatabase::Set(std::string_view path, Json value, WriteReply done) {
    const auto keys = ParseCloudPath(path);
    if (!keys)
        return Refuse(replies_, std::move(done), ServiceResult::Failure(kBadCloudPath), "write",
                      path);
    auto tree = CloudTreeForm(value);
    if (!tree)
        return Refuse(replies_, std::move(done),
                      ServiceResult::Failure("a key of the value is not allowed"), "write", path);
    // A value that reduces to null becomes a delete, so DoSet is not handed null from here.
    if (tree->is_null()) return DoDelete(*keys, std::move(done));
    // Measures the normalized value, the one that is passed on; exactly 16,777,216 bytes still
    // passes.
    if (const std::size_t bytes = tree->dump().size(); bytes > kMaxCloudValueBytes)
        return Refuse(replies_, std::move(done),
                      ServiceResult::Failure("the value is " + std::to_string(bytes) +
                                             " bytes, more than one write takes"),
                      "write", path);
    DoSet(*keys, std::move(*tree), std::move(done));
}

void CloudDatabase::SetRawJson(std::string_view path, std::string_view json, WriteReply done) {
    // The last argument turns exceptions off, so bad text yields a discarded value to test.
    Json value = Json::parse(json.begin(), json.end(), nullptr, false);
    if (value.is_discarded())
        return Refuse(replies_, std::move(done), ServiceResult::Failure("the text is not JSON"),
                      "write", path);
    Set(path, std::move(value), std::move(done));
}

void CloudDatabase::Delete(std::string_view path, WriteReply done) {
    // An empty path is valid here and asks for the whole tree to be deleted.
    const auto keys = ParseCloudPath(path);
    if (!keys)
        return Refuse(replies_, std::move(done), ServiceResult::Failure(kBadCloudPath), "delete",
                      path);
    DoDelete(*keys, std::move(done));
}

}  // namespace spades
