/*
 * Runs the gift wheel without any display: it draws a spin's sector, keeps the waiting period and
 * grants prizes. RandomReward only records the drawn sector in state, and AddReward pays it out
 * later, so a caller has to follow each successful spin with one AddReward. The lock, the spin
 * count and the milestone prizes are mirrored in the key-value store, and Open brings them back
 * into state before anything is shown. Claiming the second milestone redraws both prizes and
 * starts the count again.
 */
#include "features/DailyGift.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "features/WeightedPick.h"
#include "profile/StateKeys.h"

namespace spades {

namespace {

float WeightOf(const DailyGiftReward& r) {
    return r.percent;
}
float WeightOfMilestone(const MilestoneReward& r) {
    return r.percent;
}

}  // namespace

DailyGift::DailyGift(const DailyGiftTables& t, DataManager& data, KeyValueStore& store,
                     Random& random, AnalyticsManager& analytics, NotifManager& notifications)
    : tables(t),
      data_(data),
      store_(store),
      random_(random),
      analytics_(analytics),
      notifications_(notifications) {}

void DailyGift::Open() {
    // A stored 0 leaves the count in state as it is.
    if (const std::int32_t stored = Read(store_, StateKeys::DailyGiftRollCount); stored != 0)
        state.rollCount = static_cast<float>(stored);
    SetTime();
    // When a milestone prize is missing, this draws new ones and sets the count just read back to
    // 0.
    GetMilestoneReward();
}

void DailyGift::SetTime() {
    const DateTime now = data_.Clock().Now();
    state.timeLock = *Read(store_, StateKeys::DailyGiftTimeLock, data_.Clock());
    // With a wait of 4 hours, a lock ending at 18:00 and a clock set back to 10:00, the latest
    // possible end is 14:00, and that replaces the stored one.
    const DateTime latest = HoursAfter(now, tables.luckyWheelDelayTime);
    if (state.timeLock > latest) {
        spdlog::info("the clock went back; the gift wheel's wait is brought back with it");
        state.timeLock = latest;
        Write(store_, StateKeys::DailyGiftTimeLock, latest);
    }
    // Only raises the flag; within this class RandomReward is what lowers it.
    if (now >= state.timeLock) state.canSpin = true;
}

std::chrono::milliseconds DailyGift::TimeLeft() {
    // Also refreshes canSpin, so a caller that reads the flag should ask for the time left first.
    SetTime();
    return std::max(std::chrono::milliseconds(0), state.timeLock - data_.Clock().Now());
}

float DailyGift::Fill() const {
    return std::min(1.0f, state.rollCount / tables.rewardCount);
}

std::int32_t DailyGift::MiddleMilestone() const {
    // Uses the floating-point rounding mode in force, by default to the nearest even number: 12
    // spins give 5.5 and so 6.
    return static_cast<std::int32_t>(std::nearbyint((tables.rewardCount - 1) * 0.5f));
}

bool DailyGift::RandomReward() {
    if (!state.canSpin) return false;
    const auto& sectors = tables.rewardList;
    // The draw spans the actual sum of the weights, so the sectors' weights need not add up to 100
    // here.
    float total = 0;
    for (const DailyGiftReward& s : sectors)
        total += s.percent;
    const float r = random_.Fraction(0, total);
    if (const auto picked = PickByWeight(sectors, r, WeightOf))
        state.indexOfReward = static_cast<std::int32_t>(*picked);
    state.canSpin = false;
    state.rollCount += 1;
    // One reading of the clock serves both the lock and the reminder, so the reminder's delay is
    // exactly the waiting period: 4 hours give 14400 seconds.
    const DateTime now = data_.Clock().Now();
    state.timeLock = HoursAfter(now, tables.luckyWheelDelayTime);
    analytics_.LogAnalyticsEvent(analytics_.rollLuckyWheel);
    notifications_.SendDailyGiftNotification(
        std::chrono::duration<double>(state.timeLock - now).count());
    Write(store_, StateKeys::DailyGiftTimeLock, state.timeLock);
    Write(store_, StateKeys::DailyGiftRollCount, static_cast<std::int32_t>(state.rollCount));
    return true;
}

GiftGrant DailyGift::Prize(std::int32_t multiple) const {
    const DailyGiftReward& sector =
        tables.rewardList[static_cast<std::size_t>(state.indexOfReward)];
    return {sector.type, multiple * sector.amount};
}

GiftGrant DailyGift::AddReward() {
    // The prize is worked out before the flag is cleared; the other way round, a watched video
    // would count for nothing.
    const GiftGrant grant = Prize(state.watchedAds ? 2 : 1);
    state.watchedAds = false;
    Grant(grant);
    return grant;
}

void DailyGift::Grant(const GiftGrant& grant) {
    switch (grant.type) {
        case RewardType::Coin:
            data_.AddGold(grant.amount);
            break;
        case RewardType::Cash:
            data_.AddCrystal(grant.amount);
            break;
        case RewardType::Ticket:
            data_.AddTicket(grant.amount);
            break;
    }
}

bool DailyGift::MilestoneClaimed(int milestone) const {
    return IsSet(store_, milestone == 1 ? StateKeys::FirstMilestonClaimed
                                        : StateKeys::SecondMilestoneClaimed);
}

bool DailyGift::MilestoneDue(int milestone) const {
    // With a rewardCount of 10 the first milestone is due from 4 spins and the second from 10.
    return state.rollCount >=
           (milestone == 1 ? static_cast<float>(MiddleMilestone()) : tables.rewardCount);
}

std::optional<GiftGrant> DailyGift::ClaimMilestone(int milestone) {
    const bool first = milestone == 1;
    if (MilestoneClaimed(milestone) || !MilestoneDue(milestone)) return std::nullopt;
    const MilestoneReward& prize = first ? state.firstMilestoneReward : state.secondMilestoneReward;
    // A copy, since prize refers into state and GenerateMilestoneReward overwrites that for the
    // second milestone.
    const GiftGrant grant{prize.type, prize.amount};
    Grant(grant);
    data_.Save();
    SetFlag(store_, first ? StateKeys::FirstMilestonClaimed : StateKeys::SecondMilestoneClaimed,
            true);
    // Has to come after the flag is set: it clears both claimed flags, and a later set would mark
    // the new second prize as taken.
    if (!first) GenerateMilestoneReward();
    return grant;
}

void DailyGift::GenerateMilestoneReward() {
    const auto missing = [this] {
        return !ReadJson(store_, StateKeys::FirstMilestone) ||
               !ReadJson(store_, StateKeys::SecondMilestone);
    };
    // A draw that no candidate covers keeps the key's last prize; with none yet, draw again.
    do {
        for (const auto& [list, key] :
             {std::pair{&tables.firstMilestone, StateKeys::FirstMilestone},
              std::pair{&tables.secondMilestone, StateKeys::SecondMilestone}}) {
            // Drawn over a fixed 0 to 100, unlike the wheel's draw over the sum of its weights.
            const float r = random_.Fraction(0, 100);
            if (const auto picked = PickByWeight(*list, r, WeightOfMilestone))
                Write(store_, key, (*list)[*picked]);
        }
    } while (missing());
    SetFlag(store_, StateKeys::FirstMilestonClaimed, false);
    SetFlag(store_, StateKeys::SecondMilestoneClaimed, false);
    Write(store_, StateKeys::DailyGiftRollCount, 0);
    state.rollCount = 0;
    // The new prizes reach state by being read back; the loop above ends only once both keys are
    // present.
    GetMilestoneReward();
}

void DailyGift::GetMilestoneReward() {
    auto first = Read<MilestoneReward>(store_, StateKeys::FirstMilestone);
    auto second = Read<MilestoneReward>(store_, StateKeys::SecondMilestone);
    if (!first || !second) return GenerateMilestoneReward();
    state.firstMilestoneReward = *first;
    state.secondMilestoneReward = *second;
}

Invitation DailyGift::CompleteClaimReward() {
    const std::string account = Read(store_, StateKeys::Email);
    const bool signedIn = account.find("@" + tables.webmailDomain) != std::string::npos;
    const bool rated = IsSet(store_, StateKeys::RateMe);
    // Int(0, 2) gives 0 or 1, so either invitation comes up half the time.
    if (!signedIn && !rated) return random_.Int(0, 2) == 1 ? Invitation::LogIn : Invitation::RateMe;
    if (!rated) return Invitation::RateMe;
    if (!signedIn) return Invitation::LogIn;
    return Invitation::None;
}

}  // namespace spades
