#pragma once
// The match controller: one match of four seats from the opening of the match screen to the
// result. It seats and sides the players, draws the first leader, and drives the rounds:
// deal (2.25 s shuffle, 32 card flights 0.13 s apart), bids, tricks (1.0 s pause after each),
// scoring, and 2 s later the round status panel (whose continue starts the next round after
// 2.5 s) or the result. Rules in brief:
//   - Seat n plays after seat n-1; seats 0 and 2 are side 0 and seats 1 and 3 side 1 in the
//     partnership modes; in the solo-scored modes each seat is its own side.
//   - Follow the led suit when you can; spades may not be led until broken (a spade played on
//     another suit, or a hand of nothing but spades leading one).
//   - The highest spade wins a trick, otherwise the highest card of the led suit.
//   - Bids, nil, bags and the -200 limit: see Scoring.h.
// Everything timed is a timer on the frame loop's scheduler, so the simulator runs the same
// code on a virtual clock. The computer players are given to it, one per seat, and see
// the match through a MatchView.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "match/ComputerPlayer.h"
#include "match/MatchKind.h"
#include "match/PlayerController.h"
#include "match/Scoring.h"
#include "platform/FrameLoop.h"
#include "platform/KeyValueStore.h"
#include "platform/Random.h"
#include "vocab/GameMode.h"

namespace spades {

class DataManager;
class MatchRecorder;
class TableHooks;
class TutorialScript;

// A card put into a trick, and the seat that played it.
struct SeatCard {
    std::int32_t seat = 0;
    CardId card = 0;
    bool operator==(const SeatCard&) const = default;
};

class GameController final : public Behaviour {
  public:
    // The first controller made on this thread (the simulator runs one match per thread).
    static thread_local GameController* _instance;

    // Timings of the match, in game seconds.
    static constexpr double kShuffleTime = 2.25;
    static constexpr int kDealFlights = 32;
    static constexpr double kFlightGap = 0.13;
    static constexpr double kTrickPause = 1.0;
    static constexpr double kRoundGap = 2.5;
    static constexpr double kPanelDelay = 2.0;

    GameController(FrameLoop& loop, Random& random, const KeyValueStore& store,
                   const ComputerPlayers& computers);
    ~GameController() override;
    GameController(const GameController&) = delete;
    GameController& operator=(const GameController&) = delete;

    std::vector<CardId> deckCard;
    std::array<PlayerController, 4> listPlayer;
    std::array<CardId, 4> currentStack{};
    std::array<std::int32_t, 4> teamPoint{};
    std::array<std::int32_t, 4> teamBag{};
    std::vector<Card> stackCard;  // the card objects of the current trick in play order (none
                                  // when the table shows no cards)
    // This round's cards in play order, the current trick's included: what every seat has
    // seen. Emptied by the deal.
    std::vector<SeatCard> roundPlays;
    std::int32_t currentPlayer = 0;
    std::int32_t roundCount = 0;
    std::int32_t numberCardsOfEachPlayer = 13;
    std::int32_t team1LastPoint = 0;
    std::int32_t team2LastPoint = 0;
    CurrentCard approx = CurrentCard::Heart;  // led suit of the current trick; text: SuitName()
    std::int32_t firstPlayer = 0;
    bool breakOn = false;
    GameMode gameMode = GameMode::ClassicSolo;
    GameState state = GameState::Other;
    bool gameOver = false;
    std::int32_t nilBonus = 0;
    std::int32_t targetPoint = 0;
    std::string _scene;
    bool dealing = false;
    bool isFirstRound = true;
    std::int32_t gameCount = 0;
    // The kind of match and its level profile, set by whoever opens it; what it leaves for
    // the menus.
    MatchKind kind;

    // The tutorial has never been completed (its key-value flag is not set).
    bool isTutorial() const;
    // This match is the scripted tutorial (decided when the match screen opened).
    bool TutorialMatch() const { return tutorialMatch_; }

    TableHooks* table = nullptr;
    TutorialScript* tutorialScript = nullptr;
    // Writes the matches down; may be null.
    MatchRecorder* recorder = nullptr;
    // The recorder while this match is one to write down (the tutorial is a script, not a
    // match of a seed), else null.
    MatchRecorder* Recording() const { return tutorialMatch_ ? nullptr : recorder; }
    // The profile owner; absent in headless runs. The weekly challenge's ticket and a secret
    // level's lock after a lost or abandoned match go through it.
    DataManager* dataManager = nullptr;

    FrameLoop& Loop() { return loop_; }
    Random& Rng() { return random_; }
    double Now() const { return loop_.TimeSeconds(); }
    // The level profile in force: the campaign entry the kind names, looked up now, or the
    // kind's own profile.
    LevelProfile& CurrentProfile();
    const LevelProfile& CurrentProfile() const;

    PlayerController& Player(int seat) { return listPlayer[static_cast<std::size_t>(seat)]; }
    const PlayerController& Player(int seat) const {
        return listPlayer[static_cast<std::size_t>(seat)];
    }
    // What the seat's computer player bids, or plays, now (tutorial: the scripted card).
    int ComputerBid(int seat) const;
    CardId ComputerCard(int seat) const;

    void OnSceneLoaded(std::string_view scene);
    void InitialScene();
    void InitialTutorial();
    void SetPlayerTeam();
    void NewRound() { NewRound(kRoundGap); }
    void NewRound(double time);
    void initialCard();
    void DealCard();
    // Closing of the bid panel, or an automatic Mirror bid: the round enters Play.
    void EndOfBidding();
    void GetBid();
    void FindingApprox(CardId value) { approx = SuitOf(value); }
    void FindMaxInStack();
    void AddPoint(int seat) { Player(seat).trick += 1; }
    void ClearStack();
    void EndRound();
    void CalculateTeamPoint();

    // The match screen is open (a match is on the table, running or ended).
    bool OnTable() const { return onTable_; }
    // A lost or abandoned match: a secret level is locked; true when it was a daily-course
    // stage (marked lost here; the course itself is locked by its owner, above the match).
    bool LockAfterLoss();
    // A won seasonal-event match: its chips, drawn from the match's generator, into the
    // event record's currencyReward_1..3 (red, blue, green; match/EventReward.h).
    void CalculateEventReward();

    void Update() override;

  private:
    Scheduler& Timers() { return loop_.Routines(); }
    void StartRound();  // after the round start's wait
    void DealFlight(int flight);
    void FinishDeal();
    void EndTrickPause(int winner);
    void AfterRound();  // 2 s after the scoring
    void ResetSeats();

    FrameLoop& loop_;
    Random& random_;
    const KeyValueStore& store_;
    ComputerPlayers computers_;
    bool tutorialMatch_ = false;
    bool onTable_ = false;  // the match screen is open
};

}  // namespace spades
