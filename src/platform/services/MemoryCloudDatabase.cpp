/*
 * Holds the whole cloud tree as one JSON value in memory and serves the checked requests from it.
 * Reads and queries walk down with At and copy what they find; writes create missing parents, and
 * deletes prune emptied ones. Answers go through the reply queue after the tree has been read or
 * changed.
 */
#include "platform/services/MemoryCloudDatabase.h"

#include <algorithm>
#include <utility>

namespace spades {

namespace {

using Child = std::pair<std::string, const Json*>;

// Equal values fall back to key order, so the result is fixed although std::sort is not stable.
bool BeforeInQuery(const Child& a, const Child& b, bool byValue) {
    if (byValue)
        if (const int c = CompareCloudValues(*a.second, *b.second); c != 0) return c < 0;
    return a.first < b.first;
}

bool AtOrAfterStart(const Child& child, const CloudQuery& q) {
    if (!q.startAt) return true;
    if (q.orderByValue) return CompareCloudValues(*child.second, *q.startAt) >= 0;
    return child.first >= q.startAt->get_ref<const std::string&>();
}

}  // namespace

// Walks without creating anything. A leaf or a missing key on the way gives nullptr; an empty path
// gives the root, even when that is null.
const Json* MemoryCloudDatabase::At(const CloudPath& path) const {
    const Json* node = &root_;
    for (const std::string& key : path) {
        if (!node->is_object()) return nullptr;
        const auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

void MemoryCloudDatabase::DoGet(const CloudPath& path, CloudReply reply) {
    CloudSnapshot s;
    s.status = ServiceStatus::Ok;
    // A missing path is still answered Ok, with the value left null.
    if (const Json* node = At(path)) s.value = *node;
    replies_.Answer(std::move(reply), std::move(s));
}

void MemoryCloudDatabase::DoQuery(const CloudPath& path, const CloudQuery& query,
                                  CloudReply reply) {
    CloudSnapshot s;
    s.status = ServiceStatus::Ok;
    const Json* node = At(path);
    if (node && node->is_object()) {
        std::vector<Child> children;
        for (const auto& [key, value] : node->items())
            children.emplace_back(key, &value);
        std::sort(children.begin(), children.end(), [&](const Child& a, const Child& b) {
            return BeforeInQuery(a, b, query.orderByValue);
        });
        // The start is applied before the limit. By value, children 3, 5, 8, 9 with startAt 5 and
        // limitToLast 2 shrink to 5, 8, 9 and then to 8, 9. With no child left, the answer stays
        // null.
        std::erase_if(children, [&](const Child& c) { return !AtOrAfterStart(c, query); });
        const std::size_t keep =
            query.limitToLast ? static_cast<std::size_t>(*query.limitToLast) : children.size();
        const std::size_t from = children.size() > keep ? children.size() - keep : 0;
        for (std::size_t i = from; i < children.size(); ++i)
            AppendNewMember(s.value, children[i].first, *children[i].second);
    }
    replies_.Answer(std::move(reply), std::move(s));
}

void MemoryCloudDatabase::DoSet(const CloudPath& path, Json value, WriteReply done) {
    Json* node = &root_;
    for (const std::string& key : path) {
        if (!node->is_object()) *node = Json::object();  // a leaf on the way becomes a parent
        // operator[] adds a missing key as null, which the next pass turns into an object or the
        // final assignment fills.
        node = &(*node)[key];
    }
    *node = std::move(value);
    replies_.Answer(std::move(done), ServiceResult::Done());
}

void MemoryCloudDatabase::DoDelete(const CloudPath& path, WriteReply done) {
    if (path.empty()) {
        root_ = Json();
    } else if (At(path)) {
        // Remove the key, then every parent it leaves empty.
        std::vector<Json*> chain{&root_};
        // chain[i] is the node reached by the first i keys. The At check above matters because
        // operator[] would create missing parents.
        for (std::size_t i = 0; i + 1 < path.size(); ++i)
            chain.push_back(&(*chain.back())[path[i]]);
        chain.back()->erase(path.back());
        // Works upward and stops at the first parent that still has members. Deleting a/b/c, where
        // each parent has one child, removes c, then b, then a, and the empty root becomes null.
        for (std::size_t i = chain.size() - 1; i > 0 && chain[i]->empty(); --i)
            chain[i - 1]->erase(path[i - 1]);
        if (root_.is_object() && root_.empty()) root_ = Json();
    }
    replies_.Answer(std::move(done), ServiceResult::Done());
}

}  // namespace spades
