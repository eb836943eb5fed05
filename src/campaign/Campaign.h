#pragma once
// The campaign feature: keeps the player's campaign list in step with the shipped content and
// does what opening a level does to its entry. The application makes it right after the
// profile owner: a save the owner loaded is synced with the content at once (the owner loads
// before anyone can listen), and a first run's new profile gets the content's list. The map
// and the level popups open levels through it.
#include <cstdint>
#include <optional>

#include "platform/EventChannel.h"
#include "profile/DataManager.h"

namespace spades {

class Campaign {
  public:
    explicit Campaign(DataManager& data);
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;

    DataManager& Data() { return data_; }

    // The entry the level opens on (its index in the campaign list); nullopt for a level the
    // list lacks. A secret level that was never opened is stamped with the current time (and
    // the profile saved), so it is playable at once when its requirement is met. The entry's
    // computer players take their catalogue names, one word a line, and keep them.
    std::optional<std::size_t> OpenLevel(std::int32_t level);

  private:
    DataManager& data_;
    Subscription newPlayer_;
};

}  // namespace spades
