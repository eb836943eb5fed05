#include "server/AccessRules.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "online/LeaderboardPaths.h"
#include "online/RemoteValues.h"
#include "platform/net/CloudWire.h"

namespace spades {

namespace {

using Kind = Caller::Kind;

constexpr std::string_view kWeeklyBoard = "PlayerData ";
constexpr std::string_view kPrizes = "WeeklyChallengeReward ";

bool IsBoard(const CloudPath& path) {
    if (path.empty()) return false;
    const std::string& top = path.front();
    if (top == kNoelLeaderBoardPath) return true;
    return top.rfind(kWeeklyBoard, 0) == 0 &&
           ParseWeekDateKey(std::string_view(top).substr(kWeeklyBoard.size())).has_value();
}

bool IsOperatorPlace(const CloudPath& path) {
    if (path.empty()) return false;
    const std::string& top = path.front();
    for (const std::string_view place :
         {RemotePaths::WeeklyChallenge, RemotePaths::EventEndDate, RemotePaths::CurrentEvent,
          RemotePaths::ForceUpdate, RemotePaths::CurrentVersion})
        if (top == place) return true;
    return top.rfind(kPrizes, 0) == 0;
}

Verdict Refuse(int status, std::string why) {
    return {status, std::move(why), {}};
}

bool IsScore(const Json& v) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned())
        return v.get<std::uint64_t>() <=
               static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
    const auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() &&
           n <= std::numeric_limits<std::int32_t>::max();
}

// A player identifier the game makes ("ID" and nine digits): the name of the account of that
// key, or of the account it passed to; nobody else may take it before its own account does.
bool IsPlayerIdentifier(std::string_view name) {
    return name.size() == 11 && name.substr(0, 2) == "ID" &&
           std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Verdict NoSession() {
    return Refuse(401, "sign in first: the request carries no valid token");
}

Verdict OperatorWrite(const CloudPath& path, const Json* value) {
    if (IsOperatorPlace(path) && path.size() == 1) {
        std::string problem;
        if (value && !CheckOperatorValue(path.front(), *value, problem))
            return Refuse(400, "'" + path.front() + "' " + problem);
        return {};
    }
    if (IsBoard(path) && path.size() == 2 && !value) return {};
    return Refuse(403, "the operator token writes the operators' values and removes rows only");
}

Verdict PlayerWrite(const Caller& caller, const CloudPath& path, const Json* value) {
    if (const auto owner = wire::EntryOwner(path)) {
        if (*owner != wire::EncodeAccountKey(caller.account))
            return Refuse(403, "the entry belongs to another account");
        if (path.size() != 2) return Refuse(400, "an account's entry is one text");
        if (!value) return {};
        if (!value->is_string()) return Refuse(400, "an account's entry is one text");
        if (path.front() == wire::kPlayerSave) return {};
        const auto& name = value->get_ref<const std::string&>();
        if (!IsPlayerName(name)) return Refuse(400, "'" + name + "' is no player name");
        if (IsPlayerIdentifier(name) && name != caller.account && name != caller.name)
            return Refuse(403, "'" + name + "' is the identifier of another account");
        return {200, {}, name};
    }
    if (IsBoard(path)) {
        if (path.size() != 2) return Refuse(403, "a leaderboard holds one row a player");
        if (caller.name.empty() || path[1] != caller.name)
            return Refuse(403, "the row belongs to another player: this account's name is '" +
                                   caller.name + "'");
        if (value && !IsScore(*value))
            return Refuse(400, "a leaderboard row is a whole number of 32 bits");
        return {};
    }
    if (IsOperatorPlace(path)) return Refuse(403, "the operators' values need the operator token");
    return Refuse(403, "an account writes only its own entries and rows");
}

}  // namespace

Verdict MayRead(const Caller& caller, const CloudPath& path) {
    switch (caller.kind) {
        case Kind::Nobody:
            return NoSession();
        case Kind::Operator:
            return {};
        case Kind::Anonymous:
        case Kind::Player:
            break;
    }
    if (IsBoard(path) || IsOperatorPlace(path)) return {};
    if (const auto owner = wire::EntryOwner(path);
        owner && caller.kind == Kind::Player && *owner == wire::EncodeAccountKey(caller.account))
        return {};
    return Refuse(403,
                  "a player reads the leaderboards, the operators' values and its own entries");
}

Verdict MayWrite(const Caller& caller, const CloudPath& path, const Json* value) {
    switch (caller.kind) {
        case Kind::Nobody:
            return NoSession();
        case Kind::Operator:
            return OperatorWrite(path, value);
        case Kind::Anonymous:
            return Refuse(403, "an anonymous session writes nothing");
        case Kind::Player:
            break;
    }
    return PlayerWrite(caller, path, value);
}

Verdict MayUseObject(const Caller& caller, std::string_view name) {
    if (caller.kind == Kind::Nobody) return NoSession();
    if (caller.kind == Kind::Player && wire::ObjectOwner(name) == caller.account) return {};
    return Refuse(403, "an account uses only its own object, '<account key>.json'");
}

}  // namespace spades
