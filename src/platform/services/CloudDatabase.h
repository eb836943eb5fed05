#pragma once
// The hosted database: one JSON tree whose values are addressed by slash-separated paths
// ("PlayerID/ID123456789"). Values are read, written, deleted and queried in order; every
// answer arrives later through the reply queue, never inside the call. The backend client and
// the leaderboards use it; the application owns one implementation.
//
// The tree keeps no empty objects and no nulls (writing null or {} deletes), and lists are
// kept as objects keyed "0", "1", ... A key may not be empty nor hold any of . # $ [ ] / or a
// control character; a request whose path or value breaks that is answered Failed.
//
// Ordered queries list the children of a node: by key (byte order), or by value, where null <
// false < true < numbers < texts < objects, numbers by size, texts in byte order and equal
// values in key order. startAt keeps the children at or after that key or value; limitToLast
// keeps the last n. A query answers an object whose members are in that order.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JsonRecord.h"
#include "platform/ReplyQueue.h"
#include "platform/services/ServiceResult.h"

namespace spades {

using CloudPath = std::vector<std::string>;

// The largest value one write takes, as compact JSON: a profile copy with some 30,000 claimed
// wins in its played list.
inline constexpr std::size_t kMaxCloudValueBytes = std::size_t{16} << 20;

// nullopt for a path with a key the tree does not allow; "" and "/" are the root.
std::optional<CloudPath> ParseCloudPath(std::string_view path);
// -1, 0 or 1: the order of values in a query by value.
int CompareCloudValues(const Json& a, const Json& b);
// The value as the tree keeps it (lists become objects, nulls and empty objects vanish; null
// when nothing is left); nullopt when a key inside is not allowed.
std::optional<Json> CloudTreeForm(const Json& value);
// Adds a member that `object` does not have yet, without the search operator[] makes, so an
// object of many members is built in linear time; returns the new member.
Json& AppendNewMember(Json& object, std::string key, Json value);

struct CloudQuery {
    bool orderByValue = false;  // else by key
    std::optional<Json> startAt;
    std::optional<int> limitToLast;  // at least 1
};

// What is wrong with a query, nullptr when nothing is.
const char* CloudQueryProblem(const CloudQuery& query);

struct CloudSnapshot : ServiceResult {
    Json value;  // null: nothing at that path (or no child matched the query)
};

using CloudReply = std::function<void(const CloudSnapshot&)>;
using WriteReply = std::function<void(const ServiceResult&)>;

class CloudDatabase {
  public:
    virtual ~CloudDatabase() = default;
    CloudDatabase(const CloudDatabase&) = delete;
    CloudDatabase& operator=(const CloudDatabase&) = delete;

    void Get(std::string_view path, CloudReply reply);
    void Query(std::string_view path, const CloudQuery& query, CloudReply reply);
    // A write's answer says only whether it was taken; `done` may be empty.
    void Set(std::string_view path, Json value, WriteReply done = {});
    // The text is parsed as JSON first; text that is not JSON is answered Failed.
    void SetRawJson(std::string_view path, std::string_view json, WriteReply done = {});
    void Delete(std::string_view path, WriteReply done = {});

  protected:
    explicit CloudDatabase(ReplyQueue& replies) : replies_(replies) {}

    // Called with checked paths and values; each answers through replies_.
    virtual void DoGet(const CloudPath& path, CloudReply reply) = 0;
    virtual void DoQuery(const CloudPath& path, const CloudQuery& query, CloudReply reply) = 0;
    virtual void DoSet(const CloudPath& path, Json value, WriteReply done) = 0;
    virtual void DoDelete(const CloudPath& path, WriteReply done) = 0;

    ReplyQueue& replies_;
};

}  // namespace spades
