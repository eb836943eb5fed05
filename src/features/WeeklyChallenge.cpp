/*
 * Runs the weekly challenge as a cycle held in the store: an end time, a claimed flag, and the
 * prize and rank last recorded. While a week runs the flag is set, and rank replies keep recording
 * the prize. After the end, SetUI settles the week through InitTimeData, which adds tickets and
 * clears the flag, and ClaimReward pays the recorded prize and starts the next week. Settling
 * waits until the prize table has been read.
 */
#include "features/WeeklyChallenge.h"

#include <array>

#include <spdlog/spdlog.h>

#include "online/ChallengeClock.h"
#include "online/RemoteValues.h"
#include "profile/StateKeys.h"

namespace spades {

namespace {
constexpr std::size_t kPrizeRows = 6;  // ranks 1 to 5, then everyone below
}  // namespace

WeeklyChallenge::WeeklyChallenge(DataManager& profile, KeyValueStore& store,
                                 Leaderboards& leaderboards, const WallClock& clock)
    : profile_(profile), store_(store), leaderboards_(leaderboards), clock_(clock) {
    newPlayer_ = profile_.events.newPlayer.Subscribe([this](const NewPlayer&) { InitialData(); });
}

// Claimed starts out true because a new player is owed nothing, and InitTimeData settles a week
// only while the flag is set.
void WeeklyChallenge::InitialData() {
    SetFlag(store_, StateKeys::WeeklyClaimed, true);
    NewWeeklyLockTime();
}

void WeeklyChallenge::NewWeeklyLockTime() {
    Write(store_, StateKeys::WeeklyLockTime, GetNextWeekDay(ChallengeNow(clock_)));
    // The high score belongs to one week, so a caller that needs the old score must read it before
    // this call.
    profile_.data.weeklyChallengeHighScore = 0;
    profile_.Save();
}

void WeeklyChallenge::SetChallengeReward(const Json& snapshot) {
    // The table is rebuilt, not appended to, so a second read cannot shift the rows.
    std::string problem;
    auto rows = ReadPrizeTable(snapshot, problem);
    if (!rows) {
        spdlog::warn("the weekly prize table from the cloud {}; the table stands", problem);
        return;
    }
    state.rewardList = std::move(*rows);
}

void WeeklyChallenge::UpdateWeeklyChallengeData(std::string text) {
    state.weeklyChallengeData = std::move(text);
    SetWeeklyChallengeData();
}

void WeeklyChallenge::SetWeeklyChallengeData() {
    const Json j = ParseJson(state.weeklyChallengeData);
    if (!j.is_object()) {
        spdlog::warn(
            "the weekly challenge profile is not a JSON object; the challenge keeps its "
            "previous profile");
        return;
    }
    state.data = FromJson<LevelProfile>(j);
}

void WeeklyChallenge::SetPlayerLeaderBoardIndex(std::int32_t index, std::int32_t score) {
    leaderboards_.playerIndexInLeaderBoard = index;
    profile_.data.weeklyChallengeHighScore = score;
    // A cleared flag means an ended week's prize is waiting, and a later rank must not overwrite
    // it. Without an end time no week has started, and InitTimeData records the prize itself.
    if (!store_.GetText(StateKeys::WeeklyLockTime.name).empty() &&
        IsSet(store_, StateKeys::WeeklyClaimed))
        SaveReward();
}

std::optional<WeekleChallengeReward> WeeklyChallenge::PrizeOfRank(std::int32_t rank) const {
    const auto& rows = state.rewardList;
    if (rows.size() != kPrizeRows) return std::nullopt;
    // Rank 3 takes row 2; rank 12, 0 or a negative rank takes the last row.
    return rows[rank >= 1 && rank <= 5 ? static_cast<std::size_t>(rank - 1) : 5];
}

void WeeklyChallenge::SaveReward() {
    const std::int32_t rank = leaderboards_.playerIndexInLeaderBoard;
    const auto prize = PrizeOfRank(rank);
    if (!prize) {
        // A later rank reply records it.
        spdlog::warn("weekly prize table not read yet; the prize of rank {} is not recorded", rank);
        return;
    }
    // Prize and rank are written together or not at all, so the recorded pair matches.
    Write(store_, StateKeys::WeeklyReward, *prize);
    Write(store_, StateKeys::PlayerIndex, rank);
}

bool WeeklyChallenge::claimed() const {
    return IsSet(store_, StateKeys::WeeklyClaimed);
}

WeekleChallengeReward WeeklyChallenge::GetReward() const {
    return Read<WeekleChallengeReward>(store_, StateKeys::WeeklyReward)
        .value_or(WeekleChallengeReward{});
}

std::int32_t WeeklyChallenge::RecordedRank() const {
    return Read(store_, StateKeys::PlayerIndex);
}

std::optional<DateTime> WeeklyChallenge::GetTimeData() const {
    const std::string text = store_.GetText(StateKeys::WeeklyLockTime.name);
    if (text.empty()) return std::nullopt;
    return ParseDateTime(text);
}

void WeeklyChallenge::ResetClaimData() {
    SetFlag(store_, StateKeys::WeeklyClaimed, false);
}

bool WeeklyChallenge::CanShowChallenge() const {
    // A leaderboard that arrived empty is enough, but the challenge profile must have been read
    // too.
    return (leaderboards_.leaderBoardArrived || !leaderboards_.leaderBoard.empty()) &&
           state.data.has_value();
}

bool WeeklyChallenge::InBreak() const {
    return InWeeklyBreak(ChallengeNow(clock_));
}

WeeklyChallenge::Part WeeklyChallenge::SetUI() {
    // Comes first because settling an ended week can clear the claimed flag tested next.
    InitTimeData();
    return !claimed() || InBreak() ? Part::Claim : Part::Play;
}

void WeeklyChallenge::InitTimeData() {
    if (store_.GetText(StateKeys::WeeklyLockTime.name).empty()) {
        SetFlag(store_, StateKeys::WeeklyClaimed, true);
        NewWeeklyLockTime();
        SaveReward();
        return;
    }
    const auto end = GetTimeData();
    // The end instant itself still belongs to the week. An unclaimed week was settled before, and
    // stopping here keeps its tickets and place from being counted again on each redraw.
    if (!end || ChallengeNow(clock_) <= *end || !claimed()) return;
    const std::int32_t rank = leaderboards_.playerIndexInLeaderBoard;
    if (!PrizeOfRank(rank)) {
        // The tickets, the prize and the pending mark go together, once the table is read.
        spdlog::info("the ended week waits for its prize table to be settled");
        return;
    }
    PlayerData& player = profile_.data;
    AddClamped(player.ticket, 5);
    // The final place counts once per week, not with every rank read while it runs.
    if (rank >= 1 && rank <= 5)
        AddClamped(rank == 1 ? player.weeklyTop1Count : player.weeklyTop5Count, 1);
    // The final prize is recorded before the flag is cleared, since from then on rank replies no
    // longer touch it.
    SaveReward();
    ResetClaimData();
    // With a score of 0 there is no prize to collect, and ClaimReward would refuse it, so the flag
    // is set again and the next week starts at once. The tickets are kept.
    if (player.weeklyChallengeHighScore == 0) {
        SetFlag(store_, StateKeys::WeeklyClaimed, true);
        NewWeeklyLockTime();  // saves
    } else {
        profile_.Save();
    }
    profile_.events.currenciesChanged.Publish({});
}

WeeklyChallenge::Start WeeklyChallenge::Challenge(MatchKind& kind, AnalyticsManager& analytics) {
    const auto end = GetTimeData();
    // An ended week cannot be played; the redraw lets SetUI settle it.
    if (!end || ChallengeNow(clock_) > *end) return Start::Redraw;
    // The ticket is checked here but not taken.
    if (profile_.data.ticket <= 0) return Start::NoTicket;
    if (!state.data) return Start::Redraw;  // nothing to play: the notice
    analytics.LogAnalyticsEvent(analytics.weeklyChallenge);
    kind.levelProfile = *state.data;
    kind.campaignIndex = -1;
    kind.isWeeklyChallenge = true;
    // MatchResult branches on these flags, so one left from an earlier match would settle this one
    // as the wrong kind.
    kind.isPlayDailyCourse = kind.isEvent = kind.hasItemToUnlock = false;
    profile_.Save();
    return Start::Started;
}

std::optional<WeekleChallengeReward> WeeklyChallenge::ClaimReward() {
    // Tested before NewWeeklyLockTime sets the score to 0. After a claim both conditions refuse a
    // second one.
    if (claimed() || profile_.data.weeklyChallengeHighScore == 0) return std::nullopt;
    NewWeeklyLockTime();
    SetFlag(store_, StateKeys::WeeklyClaimed, true);
    // Paid from the stored record, so a rank that has moved since the week was settled does not
    // change the prize.
    const WeekleChallengeReward reward = GetReward();
    profile_.AddWeeklyReward(reward);
    return reward;
}

bool WeeklyChallenge::WatchAdsForTicket(AdsManager& ads, int) {
    // True means only that the video was shown; the ticket comes with the grant, through the
    // subscription made by TicketVideo.
    return ads.ShowFor(AdBonus::Ticket);
}

// The callback captures this, so the subscription must not outlive the challenge.
Subscription WeeklyChallenge::TicketVideo(AdsManager& ads) {
    return ads.OnGranted(AdBonus::Ticket, [this] { profile_.AddTicket(1); });
}

}  // namespace spades
