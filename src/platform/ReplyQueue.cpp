/*
 * Buffers closures under a mutex and runs them in batches from the frame loop, which it joins on
 * construction and leaves on destruction. Delivery swaps the whole buffer out, shuffles and thins
 * it if disorder is set, then runs the batch. The mutex covers the buffer alone; disorder
 * settings, generator and delivery flag are used without it.
 */
#include "platform/ReplyQueue.h"

#include <utility>

namespace spades {

ReplyQueue::ReplyQueue(FrameLoop& loop) : loop_(loop) {
    loop_.Add(this);
}

ReplyQueue::~ReplyQueue() {
    loop_.Remove(this);
}

void ReplyQueue::Post(Reply reply) {
    if (!reply) return;
    const std::lock_guard lock(mutex_);
    pending_.push_back(std::move(reply));
}

std::size_t ReplyQueue::Pending() const {
    const std::lock_guard lock(mutex_);
    return pending_.size();
}

void ReplyQueue::SetDisorder(std::optional<ReplyDisorder> disorder) {
    disorder_ = disorder;
    if (disorder_) random_.Seed(disorder_->seed);
}

bool ReplyQueue::Chance(double share) {
    constexpr int kSteps = 1 << 20;
    // A share of 0.25 accepts 262144 of the 1048576 steps; 0 never hits and 1 always does.
    return random_.Int(0, kSteps) < static_cast<int>(share * kSteps);
}

std::size_t ReplyQueue::Deliver() {
    if (delivering_) return 0;
    std::vector<Reply> turn;
    {
        // The lock ends before the replies run, because a reply may call Post, which takes the
        // same mutex.
        const std::lock_guard lock(mutex_);
        turn.swap(pending_);
    }
    if (disorder_) {
        for (std::size_t i = turn.size(); i > 1; --i)
            std::swap(turn[i - 1],
                      turn[static_cast<std::size_t>(random_.Int(0, static_cast<int>(i)))]);
        std::vector<Reply> kept, held;
        for (Reply& r : turn) {
            // Holding is drawn only for replies that were not dropped: with both shares at 0.5,
            // about a quarter are held.
            if (Chance(disorder_->dropShare))
                ++dropped_;
            else if (Chance(disorder_->holdShare))
                held.push_back(std::move(r));
            else
                kept.push_back(std::move(r));
        }
        turn = std::move(kept);
        if (!held.empty()) {
            // Ahead of what arrives meanwhile; the next turn shuffles them all again.
            const std::lock_guard lock(mutex_);
            held.insert(held.end(), std::make_move_iterator(pending_.begin()),
                        std::make_move_iterator(pending_.end()));
            pending_ = std::move(held);
        }
    }
    delivering_ = true;
    for (Reply& r : turn)
        r();
    delivering_ = false;
    return turn.size();
}

void ReplyQueue::Update() {
    Deliver();
    if (Pending() > 0) loop_.RequestFrame();
}

}  // namespace spades
