#pragma once
// How a JSON tree lies in rows, shared by every store of the tree (SQLite here, PostgreSQL on
// the server), so the two order values and paths alike: a node's stored path is its keys
// joined by a byte no key holds, and a node's kind sorts values false < true < number < text
// < object. A null is never stored.
#include <cstddef>
#include <string>

#include "platform/services/CloudDatabase.h"

namespace spades::tree_rows {

enum Kind : int { kFalse = 1, kTrue = 2, kNumber = 3, kText = 4, kObject = 5 };

inline constexpr char kJoin = '\x01';  // between the keys of a stored path
inline constexpr char kPast = '\x02';  // a path followed by this sorts after its whole subtree

// The first `depth` keys of `path`, joined.
inline std::string StoredPath(const CloudPath& path, std::size_t depth) {
    std::string key;
    for (std::size_t i = 0; i < depth; ++i) {
        if (i > 0) key += kJoin;
        key += path[i];
    }
    return key;
}

inline std::string Child(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + kJoin + key;
}

inline int KindOf(const Json& v) {
    if (v.is_boolean()) return v.get<bool>() ? kTrue : kFalse;
    if (v.is_number()) return kNumber;
    if (v.is_string()) return kText;
    return kObject;
}

}  // namespace spades::tree_rows
