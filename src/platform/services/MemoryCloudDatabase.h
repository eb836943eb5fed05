#pragma once
// The cloud database a player has until an online one exists: the JSON tree in memory for
// the life of the process, answering each request at once (through the reply queue, so in
// the next frame). Nothing is shared with other players or kept after the game closes.
#include "platform/services/CloudDatabase.h"

namespace spades {

class MemoryCloudDatabase final : public CloudDatabase {
  public:
    explicit MemoryCloudDatabase(ReplyQueue& replies) : CloudDatabase(replies) {}

    const Json& Tree() const { return root_; }

  private:
    void DoGet(const CloudPath& path, CloudReply reply) override;
    void DoQuery(const CloudPath& path, const CloudQuery& query, CloudReply reply) override;
    void DoSet(const CloudPath& path, Json value, WriteReply done) override;
    void DoDelete(const CloudPath& path, WriteReply done) override;

    const Json* At(const CloudPath& path) const;

    Json root_;  // null while empty
};

}  // namespace spades
