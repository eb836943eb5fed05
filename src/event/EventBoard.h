#pragma once
// Reads the seasonal event's leaderboard ("NoelLeaderBoard": one member per player name, its
// value the player's event score) into the leaderboards: the five best, lowest first, and the
// player's own rank and score. Refresh empties the top five at once and asks for both; each
// answer that comes fills its part and runs `onRead` (an answer lost leaves the board as it
// was emptied). The event panel refreshes it when it opens.
#include <functional>

#include "online/Leaderboards.h"
#include "platform/KeyValueStore.h"
#include "platform/ReplyQueue.h"
#include "platform/services/CloudDatabase.h"
#include "profile/DataManager.h"

namespace spades {

class EventBoard {
  public:
    EventBoard(CloudDatabase& cloud, Leaderboards& boards, KeyValueStore& store,
               const DataManager& data)
        : cloud_(cloud), boards_(boards), store_(store), data_(data) {}
    EventBoard(const EventBoard&) = delete;
    EventBoard& operator=(const EventBoard&) = delete;

    void Refresh(std::function<void()> onRead);

  private:
    // The top five, lowest first.
    void GetNoelLeaderBoard(std::function<void()> onRead);
    // The player's rank among every member with a score (99 and 0 when not listed); a listed
    // score is kept as "NoelHighScore" too.
    void GetPlayerNoelScore(std::function<void()> onRead);

    CloudDatabase& cloud_;
    Leaderboards& boards_;
    KeyValueStore& store_;
    const DataManager& data_;
    ReplyTarget target_;
};

}  // namespace spades
