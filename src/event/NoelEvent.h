#pragma once
// The seasonal event's rules over the profile, the key-value state and what the cloud gave:
// the event clock (universal time less five hours, every player's the same) against the end
// date, the countdown, the final prize by rank (ranks 1 to 5 take prizes 0 to 4, every other
// rank prize 5), the entry fee of an event match and the match it opens, the final prize
// claimed once per installation ("ClaimNoelEventFix"), and the chip exchange: an offer is
// affordable when every colour covers its price, a cosmetic is taken once and then put into
// use, a ticket offer pays one ticket each time. The event panel shows what these return and
// forwards presses; grants go through the profile owner, which saves and announces them.
//
// The claim is judged on the event clock, like the panel that offers it: a player west of
// the event's zone would otherwise see the claim button hours before it paid anything.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "event/EventTables.h"
#include "match/MatchKind.h"
#include "online/Leaderboards.h"
#include "online/RemoteValues.h"
#include "platform/DateTime.h"
#include "platform/KeyValueStore.h"
#include "profile/DataManager.h"
#include "services/AnalyticsManager.h"

namespace spades {

// What the panel shows: nothing known yet (no end date, or no leaderboard answer), the event
// running, or ended (with the claim).
enum class EventState { NoData, Running, Ended };

class NoelEvent {
  public:
    NoelEvent(const EventTables& tables, DataManager& data, KeyValueStore& store,
              const WallClock& clock, const RemoteValues& remote, const Leaderboards& boards);

    const EventTables& tables;

    DateTime EventClock() const;
    EventState State() const;
    // The event clock at or before the end.
    bool Running() const;
    // The end minus the event clock (negative once ended); none without an end date.
    std::optional<std::chrono::milliseconds> Remaining() const;
    // "3d:4h:5m:6s", or "Time To Claim" once the time is negative.
    static std::string CountdownText(std::chrono::milliseconds remaining);
    // The share of 21 days left, 0 to 1.
    static float BarFill(std::chrono::milliseconds remaining);

    static std::size_t PrizeIndex(std::int32_t rank);
    // The player's rank and score as the cloud last gave them; an entry needs both (before
    // the rank has arrived the player shows as one without an entry).
    std::int32_t Rank() const { return boards_.playerIndex; }
    std::int32_t Score() const { return boards_.playerHighScore; }
    bool HasEntry() const { return Score() != 0 && Rank() >= 1; }
    const EventReward& Prize(std::size_t index) const { return tables.listReward.at(index); }
    const EventReward& PlayerPrize() const { return Prize(PrizeIndex(Rank())); }

    // The entry fee: false, and nothing changes, when the coins are short. Otherwise the
    // match kind is set to an event match of the event's record, the fee paid and
    // "Play_Noel_Event" logged; the caller opens the table.
    bool PlayEvent(MatchKind& kind, AnalyticsManager& analytics);
    // The same match kind without the fee (a match opened from the command line).
    void SetUpMatch(MatchKind& kind) const;

    // Once per installation, after the end, with an entry: the player's prize, granted (coins,
    // crystals, tickets, then the items not owned yet). Nullopt when nothing was granted.
    std::optional<EventReward> ClaimReward();
    bool Claimed() const;

    // Chip exchange.
    bool Affordable(const ItemExchange& offer) const;
    // The offer's cosmetic is owned (a ticket offer never is).
    bool CheckCondition(const ItemExchange& offer) const;
    bool InUse(const ItemExchange& offer) const;
    // Affordable, and not an owned cosmetic: the chips paid and the item or the ticket given.
    bool ExchangeItem(const ItemExchange& offer);
    // An owned cosmetic becomes the one in use of its kind.
    void UseItem(const ItemExchange& offer);

  private:
    DataManager& data_;
    KeyValueStore& store_;
    const WallClock& clock_;
    const RemoteValues& remote_;
    const Leaderboards& boards_;
};

}  // namespace spades
