#pragma once
// How a JSON tree lies in rows, shared by every store of the tree (SQLite here, PostgreSQL on
// the server), so the two order values and paths alike: a node's stored path is its keys
// joined by a byte no key holds, and a node's kind sorts values false < true < number < text
// < object. A null is never stored.
#include <cstddef>
#include <string>
#include <vector>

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

// A subtree put back together from its rows, read parents first and each subtree whole before
// the next sibling: the open objects from the top down to the last row's parent are a stack.
// `whole`: the rows are the whole tree (its top keys are members of one object), else the
// first row is the subtree's own top.
class TreeAssembler {
  public:
    explicit TreeAssembler(bool whole) : whole_(whole) {}

    void Add(const std::string& path, Json value) {
        while (!open_.empty() &&
               !(path.size() > open_.back().length && path[open_.back().length] == kJoin))
            open_.pop_back();
        Json* node = nullptr;
        if (!open_.empty()) {
            node = &AppendNewMember(*open_.back().node, path.substr(open_.back().length + 1),
                                    std::move(value));
        } else if (whole_) {
            if (top_.is_null()) top_ = Json::object();
            node = &AppendNewMember(top_, path, std::move(value));
        } else {
            top_ = std::move(value);
            node = &top_;
        }
        if (node->is_object()) open_.push_back({path.size(), node});
    }
    // Null when no row came.
    Json Take() { return std::move(top_); }

  private:
    struct Open {
        std::size_t length;  // of the stored path
        Json* node;
    };
    bool whole_;
    Json top_;
    std::vector<Open> open_;
};

}  // namespace spades::tree_rows
