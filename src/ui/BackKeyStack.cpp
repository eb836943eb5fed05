/*
 * Handlers sit in one list in the order they were added; the stack owns that list and each handle
 * only watches it through a weak pointer. Push and SetDefault both append through Add and differ
 * only in a flag. The frame loop drives the rest: Update asks the scene manager about the key and
 * Press searches the list from its newest end.
 */
#include "ui/BackKeyStack.h"

#include <algorithm>
#include <utility>

namespace spades {

struct BackKeyEntries {
    struct Entry {
        std::uint64_t id;
        bool isDefault;
        BackKeyStack::Handler handler;
    };
    std::vector<Entry> list;  // oldest first
    std::uint64_t nextId = 1;
};

BackKeyHandle::BackKeyHandle(BackKeyHandle&& other) noexcept
    : stack_(std::move(other.stack_)), id_(std::exchange(other.id_, 0)) {}

BackKeyHandle& BackKeyHandle::operator=(BackKeyHandle&& other) noexcept {
    if (this != &other) {
        // Takes the handler held so far out of the list first; overwriting the id alone would
        // leave it there with no handle able to remove it.
        Release();
        stack_ = std::move(other.stack_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void BackKeyHandle::Release() {
    // The lock fails once the stack is destroyed, and also on an empty or moved-from handle, so
    // Release may run in any order with the stack's end and more than once.
    if (const auto entries = stack_.lock())
        std::erase_if(entries->list,
                      [this](const BackKeyEntries::Entry& e) { return e.id == id_; });
    stack_.reset();
    id_ = 0;
}

BackKeyStack::BackKeyStack(FrameLoop& loop, const SceneManager& scenes)
    : loop_(loop), scenes_(scenes), entries_(std::make_shared<BackKeyEntries>()) {
    loop_.Add(this);
}

BackKeyStack::~BackKeyStack() {
    loop_.Remove(this);
}

BackKeyHandle BackKeyStack::Add(Handler handler, bool isDefault) {
    // Ids start at 1 and are not reused, so 0 can mark an empty handle and a handle erases no
    // entry but its own.
    const std::uint64_t id = entries_->nextId++;
    entries_->list.push_back({id, isDefault, std::move(handler)});
    return BackKeyHandle(entries_, id);
}

BackKeyHandle BackKeyStack::Push(Handler handler) {
    return Add(std::move(handler), false);
}

BackKeyHandle BackKeyStack::SetDefault(Handler handler) {
    return Add(std::move(handler), true);
}

void BackKeyStack::Press() {
    const auto& list = entries_->list;
    auto chosen =
        std::find_if(list.rbegin(), list.rend(), [](const auto& e) { return !e.isDefault; });
    // Defaults are looked at only when no pushed entry exists: with A and B pushed and then a
    // default added, B still gets the press.
    if (chosen == list.rend())
        chosen =
            std::find_if(list.rbegin(), list.rend(), [](const auto& e) { return e.isDefault; });
    // An empty function that was chosen uses up the press; the search does not go on to an older
    // entry.
    if (chosen == list.rend() || !chosen->handler) return;
    // A copy: the handler may close its overlay and so remove itself.
    const Handler handler = chosen->handler;
    handler();
}

std::size_t BackKeyStack::Depth() const {
    return static_cast<std::size_t>(std::count_if(entries_->list.begin(), entries_->list.end(),
                                                  [](const auto& e) { return !e.isDefault; }));
}

void BackKeyStack::Update() {
    if (scenes_.BackPressedThisFrame()) Press();
}

}  // namespace spades
