// One coach decision at the default budget: the bid and the first lead at the opening of a
// round, a card in the middle (sixth trick) and near the end (eleventh trick), in ClassicSolo
// and ClassicTeam. Each iteration decides in the next of 32 positions dealt from a fixed seed
// and played up to that point by the playout policy. Run pinned to one core: scripts/bench.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/coach/BidModel.h"
#include "ai/coach/CoachSearch.h"
#include "ai/coach/DealSampler.h"
#include "ai/coach/Playout.h"
#include "match/Scoring.h"
#include "platform/Random.h"

namespace {

using namespace spades;

// A round of `mode` dealt from `seed`, bid by the bid model and played by the policy until
// `cards` cards are down, seen from the seat then on turn.
CoachView Position(GameMode mode, std::uint64_t seed, int cards) {
    Random random(seed);
    DealConstraints deal;
    deal.cards = DeckCards(mode);
    deal.room.fill(static_cast<int>(deal.cards.size()) / 4);
    RoundState st;
    SampleDeal(deal, random, st.hands);
    st.deck = deal.cards;
    st.partnership = IsPartnership(mode);
    st.leader = random.Int(0, 4);
    for (int s = 0; s < 4; ++s)
        st.bids[static_cast<std::size_t>(s)] =
            ModelBid(st.hands[static_cast<std::size_t>(s)], mode);

    CoachView v;
    v.mode = mode;
    v.cardsPerHand = deal.room[0];
    v.leader = st.leader;
    if (st.partnership) v.teamPoint[2] = v.teamPoint[3] = kUnusedSideScore;
    for (int k = 0; k < cards; ++k) {
        const CardId c = PolicyCard(st);
        v.plays.push_back({st.Turn(), c});
        st.Play(c);
    }
    v.seat = st.Turn();
    v.hand = st.hands[static_cast<std::size_t>(v.seat)];
    v.bids = cards > 0 ? st.bids : std::array<int, 4>{};
    v.tricks = st.tricks;
    v.leader = st.leader;
    v.trick = st.trick;
    v.spadesBroken = st.broken;
    return v;
}

std::vector<CoachView> Positions(GameMode mode, int cards) {
    std::vector<CoachView> all;
    for (std::uint64_t seed = 1; seed <= 32; ++seed)
        all.push_back(Position(mode, seed, cards));
    return all;
}

GameMode ModeOf(const benchmark::State& state) {
    return state.range(0) ? GameMode::ClassicTeam : GameMode::ClassicSolo;
}

void BM_CoachBid(benchmark::State& state) {
    const std::vector<CoachView> positions = Positions(ModeOf(state), 0);
    std::size_t i = 0;
    for (auto _ : state) {
        const CoachView& v = positions[i++ % positions.size()];
        benchmark::DoNotOptimize(SearchBid(v, i, kDefaultCoachBudget));
    }
}

void BM_CoachCard(benchmark::State& state) {
    const std::vector<CoachView> positions =
        Positions(ModeOf(state), static_cast<int>(state.range(1)));
    std::size_t i = 0;
    for (auto _ : state) {
        const CoachView& v = positions[i++ % positions.size()];
        benchmark::DoNotOptimize(SearchCard(v, i, kDefaultCoachBudget));
    }
}

// Whole playouts from the opening, the unit the budget counts.
void BM_PlayoutFromOpening(benchmark::State& state) {
    const GameMode mode = ModeOf(state);
    std::vector<RoundState> deals;
    Random random(3);
    for (int k = 0; k < 64; ++k) {
        DealConstraints deal;
        deal.cards = DeckCards(mode);
        deal.room.fill(13);
        RoundState st;
        SampleDeal(deal, random, st.hands);
        st.deck = deal.cards;
        st.partnership = IsPartnership(mode);
        for (int s = 0; s < 4; ++s)
            st.bids[static_cast<std::size_t>(s)] =
                ModelBid(st.hands[static_cast<std::size_t>(s)], mode);
        deals.push_back(st);
    }
    std::size_t i = 0;
    for (auto _ : state) {
        RoundState st = deals[i++ % deals.size()];
        PlayOut(st);
        benchmark::DoNotOptimize(st.tricks);
    }
}

constexpr int kRepeats = 5;

BENCHMARK(BM_CoachBid)
    ->ArgName("team")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepeats)
    ->ReportAggregatesOnly(true);
// Cards down before the decision: 0 the first lead, 20 the sixth trick, 40 the eleventh.
BENCHMARK(BM_CoachCard)
    ->ArgNames({"team", "down"})
    ->ArgsProduct({{0, 1}, {0, 20, 40}})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(kRepeats)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PlayoutFromOpening)->ArgName("team")->Arg(0)->Arg(1);

}  // namespace
