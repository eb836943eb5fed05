#pragma once
// How the game and the cloud server speak over HTTP/JSON: one request per operation of the
// cloud database, the file store and sign-in.
//
//   GET    /v1/db/K1/K2...                      a value: {"value": ...}, null when none
//   GET    /v1/db/K1/K2...?orderBy=value|key[&startAt=JSON][&limitToLast=N]
//                                               a query: {"value": {members in order}}
//   PUT    /v1/db/K1/K2...   body: JSON         a write
//   DELETE /v1/db/K1/K2...
//   PUT | GET | DELETE /v1/files/NAME           an object's bytes
//   POST   /v1/signin  {"account", "secret"[, "previous"]}
//                                               {"token", "account", "expiresAt"}
//   POST   /v1/signin/anonymous                 the same, for no account
//   POST   /v1/signout                          ends the session of the token sent
//   GET    /healthz, /readyz
//
// Keys and the parts of object names are percent-encoded. Every request but sign-in and the
// health checks carries "Authorization: Bearer TOKEN"; a refusal is answered with
// {"error": "..."}. The owner of an entry is the account whose encoded key the path names
// ("PlayerSave/<key>", "PlayerID/<key>") or whose key names the object ("<key>.json"): the
// server lets only that account write it, and the game's client signs in to that account to
// send it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/CloudDatabase.h"

namespace spades::wire {

inline constexpr std::string_view kPlayerSave = "PlayerSave";
inline constexpr std::string_view kPlayerID = "PlayerID";
inline constexpr std::string_view kDbPrefix = "/v1/db";
inline constexpr std::string_view kFilesPrefix = "/v1/files/";

std::string PercentEncode(std::string_view text);
std::string DbTarget(const CloudPath& path);
// "orderBy=value&startAt=1&limitToLast=5".
std::string QueryParams(const CloudQuery& query);
// The query of a request's parameters (each empty when absent); nullopt, with what is wrong,
// for parameters that are no query. `orderBy` empty: not a query at all.
std::optional<CloudQuery> ReadQueryParams(const std::string& orderBy, const std::string& startAt,
                                          const std::string& limitToLast, std::string& problem);
std::string FileTarget(std::string_view name);

// The account key as a key of the tree: every '.' becomes ','; and back.
std::string EncodeAccountKey(std::string_view key);
std::string DecodeAccountKey(std::string_view key);
// The encoded account key of a "PlayerSave" or "PlayerID" entry (or a path inside one).
std::optional<std::string> EntryOwner(const CloudPath& path);
// The account key of an object "<key>.json" at the root of the store.
std::optional<std::string> ObjectOwner(std::string_view name);

std::string ErrorBody(std::string_view why);
// The "error" of a refusal's body, or the body itself when it is no such JSON.
std::string ErrorOf(const std::string& body);

}  // namespace spades::wire
