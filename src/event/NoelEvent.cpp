/*
 * Answers the panel's questions about the event and carries out entry, claim and exchange. It
 * keeps no state of its own: answers are worked out on each call from the profile, store, clock,
 * end date and leaderboard it refers to, which must therefore outlive it. Time questions go
 * through Remaining, on which Running, State and ClaimReward build. Claims and exchanges test
 * their conditions first, then change the profile, save it, and publish the change last, so
 * listeners read finished data.
 */
#include "event/NoelEvent.h"

#include <algorithm>

#include "campaign/GeneratedProfiles.h"
#include "online/ChallengeClock.h"
#include "profile/StateKeys.h"
#include "shop/ItemRules.h"

namespace spades {

namespace {

using std::chrono::milliseconds;

constexpr auto kEventFullBar = std::chrono::hours(24 * 21);

}  // namespace

NoelEvent::NoelEvent(const EventTables& eventTables, DataManager& data, KeyValueStore& store,
                     const WallClock& clock, const RemoteValues& remote, const Leaderboards& boards)
    : tables(eventTables),
      data_(data),
      store_(store),
      clock_(clock),
      remote_(remote),
      boards_(boards) {}

DateTime NoelEvent::EventClock() const {
    return ChallengeNow(clock_);
}

std::optional<milliseconds> NoelEvent::Remaining() const {
    if (!remote_.endEventDate) return std::nullopt;
    return *remote_.endEventDate - EventClock();
}

// Either sign of a board is enough, its arrival or a row in it. The end date is known once the
// first test is passed, so a false Running can only mean that the event is over.
EventState NoelEvent::State() const {
    const auto left = Remaining();
    // An answered board with nobody on it is an event nobody has scored in yet.
    if (!left || (!boards_.eventLeaderBoardArrived && boards_.eventLeaderBoard.empty()))
        return EventState::NoData;
    return Running() ? EventState::Running : EventState::Ended;
}

// Exactly 0 ms left still counts as running, while ClaimReward needs less than 0, so play and
// claim never overlap.
bool NoelEvent::Running() const {
    const auto left = Remaining();
    return left && left->count() >= 0;
}

// Each unit is cut down to a whole number and takes what the larger ones left: 273906000 ms gives
// "3d:4h:5m:6s". The last 999 ms read "0d:0h:0m:0s", and "Time To Claim" starts at -1 ms.
std::string NoelEvent::CountdownText(milliseconds remaining) {
    if (remaining.count() < 0) return "Time To Claim";
    using namespace std::chrono;
    const auto d = duration_cast<days>(remaining);
    const auto h = duration_cast<hours>(remaining - d);
    const auto m = duration_cast<minutes>(remaining - d - h);
    const auto s = duration_cast<seconds>(remaining - d - h - m);
    return std::to_string(d.count()) + "d:" + std::to_string(h.count()) +
           "h:" + std::to_string(m.count()) + "m:" + std::to_string(s.count()) + "s";
}

// 10.5 days left fill half the bar; more than 21 days stay at 1.
float NoelEvent::BarFill(milliseconds remaining) {
    if (remaining.count() < 0) return 0;
    const double share = static_cast<double>(remaining.count()) /
                         static_cast<double>(milliseconds(kEventFullBar).count());
    return static_cast<float>(std::min(share, 1.0));
}

// Rank 3 gives 2 and rank 6 gives 5. Rank 0 or below also gives 5; without the lower bound the
// cast would turn -1 into a huge index.
std::size_t NoelEvent::PrizeIndex(std::int32_t rank) {
    return rank >= 1 && rank <= 5 ? static_cast<std::size_t>(rank - 1) : kEventPrizes - 1;
}

// Sets the other modes' flags as well, so a MatchKind used for an earlier match carries none of
// them over.
void NoelEvent::SetUpMatch(MatchKind& kind) const {
    kind.levelProfile = MakeLevelProfile(tables.profile, data_.AvatarItemData);
    kind.campaignIndex = -1;
    kind.eventProfile = tables.profile;
    kind.isEvent = true;
    kind.isPlayDailyCourse = kind.isWeeklyChallenge = kind.hasItemToUnlock = false;
}

// The coins are tested before the match kind is touched, so a refusal leaves both alone. On true
// the fee is already paid.
bool NoelEvent::PlayEvent(MatchKind& kind, AnalyticsManager& analytics) {
    if (data_.data.coin < tables.profile.cost) return false;
    SetUpMatch(kind);
    data_.AddGold(-tables.profile.cost);
    analytics.LogAnalyticsEvent(AnalyticsManager::kPlayNoelEvent);
    return true;
}

bool NoelEvent::Claimed() const {
    return IsSet(store_, StateKeys::ClaimNoelEventFix);
}

std::optional<EventReward> NoelEvent::ClaimReward() {
    // The cheap refusals come first: already claimed, or no score or rank. An unknown end date
    // also refuses, as the end cannot be shown to have passed.
    if (Claimed() || !HasEntry()) return std::nullopt;
    const auto left = Remaining();
    if (!left || left->count() >= 0) return std::nullopt;
    const EventReward& prize = PlayerPrize();
    PlayerData& p = data_.data;
    AddClamped(p.coin, prize.coinReward);
    AddClamped(p.crystal, prize.cashReward);
    AddClamped(p.ticket, prize.ticket);
    // An item the player owns already (exchanged, or bought) is not owned twice.
    for (const ItemBase* item : {&prize.item1, &prize.item2, &prize.item3})
        if (item->id != 0 && !IsOwned(p, item->id)) p.itemList.push_back(*item);
    // One save covers the currencies and items together. The claim is marked only after it, so the
    // flag is not set ahead of the prize it stands for.
    data_.Save();
    SetFlag(store_, StateKeys::ClaimNoelEventFix, true);
    data_.events.currenciesChanged.Publish({});
    data_.events.itemsChanged.Publish({});
    return prize;
}

bool NoelEvent::Affordable(const ItemExchange& offer) const {
    const PlayerData& p = data_.data;
    return p.redChip >= offer.currency1Price && p.blueChip >= offer.currency2Price &&
           p.greenChip >= offer.currency3Price;
}

// The kind is tested first, so a ticket offer never counts as owned and can be taken repeatedly.
bool NoelEvent::CheckCondition(const ItemExchange& offer) const {
    return offer.item.type != ItemType::Ticket && IsOwned(data_.data, offer.item.id);
}

bool NoelEvent::InUse(const ItemExchange& offer) const {
    const PlayerData& p = data_.data;
    switch (offer.item.type) {
        case ItemType::Avatar:
            return p.currentAvatar.id == offer.item.id;
        case ItemType::Card:
            return p.currentCard.id == offer.item.id;
        case ItemType::Board:
            return p.currentBoard.id == offer.item.id;
        default:
            return false;
    }
}

bool NoelEvent::ExchangeItem(const ItemExchange& offer) {
    if (!Affordable(offer) || CheckCondition(offer)) return false;
    PlayerData& p = data_.data;
    // Widened to 64 bits before the minus sign, so the negation cannot overflow. Affordable has
    // already made sure that the chips cover the price: 12 chips less 5 leave 7.
    AddClamped(p.redChip, -std::int64_t{offer.currency1Price});
    AddClamped(p.blueChip, -std::int64_t{offer.currency2Price});
    AddClamped(p.greenChip, -std::int64_t{offer.currency3Price});
    const bool ticket = offer.item.type == ItemType::Ticket;
    // A ticket offer pays one ticket, whatever its record says.
    if (ticket)
        AddClamped(p.ticket, 1);
    else
        p.itemList.push_back(offer.item);
    data_.Save();
    data_.events.currenciesChanged.Publish({});
    if (!ticket) data_.events.itemsChanged.Publish({});
    return true;
}

void NoelEvent::UseItem(const ItemExchange& offer) {
    // Also turns away ticket offers, which CheckCondition never reports as owned.
    if (!CheckCondition(offer)) return;
    switch (offer.item.type) {
        case ItemType::Avatar:
            return data_.SetAvatar(offer.item);
        case ItemType::Card:
            return data_.SetCard(offer.item);
        case ItemType::Board:
            return data_.SetBoard(offer.item);
        default:
            return;
    }
}

}  // namespace spades
