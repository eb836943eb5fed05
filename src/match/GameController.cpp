/*
 * Drives a match from the table's opening to its result as a chain of timers and state changes. A
 * round goes from NewRound through the shuffle and the deal to the bids; EndOfBidding then opens
 * play. Update acts only in the Play state, so switching to Other holds the seats still while a
 * trick is shown. Each trick passes through FindMaxInStack and EndTrickPause, and EndRound scores
 * the round and leads to the result or status panel. Timers are owned by this object, so a screen
 * change or its destruction can cancel them all.
 */
#include "match/GameController.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "match/EventReward.h"
#include "match/MatchRecorder.h"
#include "match/MatchView.h"
#include "match/TableHooks.h"
#include "match/TrickRules.h"
#include "match/TutorialScript.h"
#include "profile/DataManager.h"
#include "profile/StateKeys.h"
#include "vocab/SceneNames.h"

namespace spades {

thread_local GameController* GameController::_instance = nullptr;

namespace {
// Stand-in used before any table is attached: the match waits at the flow hooks.
class NoTable final : public TableHooks {
  public:
    void EnableBidPanel() override {}
    void EnableStatusPanel() override {}
    void SetDeadPanel() override {}
};
NoTable noTable;
}  // namespace

GameController::GameController(FrameLoop& loop, Random& random, const KeyValueStore& store,
                               const ComputerPlayers& computers)
    : table(&noTable), loop_(loop), random_(random), store_(store), computers_(computers) {
    if (!_instance) _instance = this;
    for (int i = 0; i < 4; ++i) {
        PlayerController& p = Player(i);
        p.playerId = i;
        p.isAI = i != 0;
        p.game = this;
    }
    loop_.Add(this);
}

int GameController::ComputerBid(int seat) const {
    return computers_[static_cast<std::size_t>(seat)]->ChooseBid(MatchView(*this, seat));
}

CardId GameController::ComputerCard(int seat) const {
    // A tutorial match takes its cards from the script for whichever seat asks, without consulting
    // a computer player.
    if (tutorialMatch_) return tutorialScript->ScriptedCard(seat);
    return computers_[static_cast<std::size_t>(seat)]->ChooseCard(MatchView(*this, seat));
}

GameController::~GameController() {
    // Pending timers hold a pointer to this object, so they must end before it goes.
    loop_.Routines().StopAll(this);
    loop_.Remove(this);
    if (_instance == this) _instance = nullptr;
}

bool GameController::isTutorial() const {
    // The tutorial counts as due until its key is set in the store.
    return !IsSet(store_, StateKeys::Tutorial);
}

void GameController::OnSceneLoaded(std::string_view scene) {
    _scene = std::string(scene);
    onTable_ = scene == SceneNames::MainScene;
    // The routines of a match belong to its screen: a new screen ends them.
    loop_.Routines().StopAll(this);
    if (scene != SceneNames::MainScene) return;

    table->ShowPanel(true);
    deckCard.clear();
    isFirstRound = true;
    // Fixed here for the whole match, so a change to the stored key during play can't switch modes
    // midway. Without a script there is no tutorial, even when one is forced.
    tutorialMatch_ = tutorialScript != nullptr && (isTutorial() || kind.forceTutorial);
    firstPlayer = currentPlayer = tutorialMatch_ ? 0 : random_.Int(0, 4);
    if (tutorialMatch_)
        InitialTutorial();
    else
        InitialScene();
    // The ticket is spent as the match opens, whatever its outcome.
    if (kind.isWeeklyChallenge && dataManager) dataManager->AddTicket(-1);
    table->SetCampaign();
    if (MatchRecorder* r = Recording()) r->MatchStarted(*this);
}

void GameController::ResetSeats() {
    for (PlayerController& p : listPlayer)
        p.Reset();
    for (ComputerPlayer* c : computers_)
        c->OnMatchStarted();
    stackCard.clear();
    currentStack = {};
}

// Gives the saved campaign profile when the index fits the list, else the profile carried by the
// match kind. It returns a reference, so a change made through it, as in LockAfterLoss, lands in
// the stored data.
LevelProfile& GameController::CurrentProfile() {
    if (dataManager && kind.campaignIndex >= 0) {
        auto& list = dataManager->data.profileList;
        if (static_cast<std::size_t>(kind.campaignIndex) < list.size())
            return list[static_cast<std::size_t>(kind.campaignIndex)];
    }
    return kind.levelProfile;
}

const LevelProfile& GameController::CurrentProfile() const {
    return const_cast<GameController*>(this)->CurrentProfile();
}

void GameController::InitialScene() {
    ResetSeats();
    const LevelProfile& profile = CurrentProfile();
    gameMode = profile.mode;
    gameCount = 0;
    teamPoint = {};
    teamBag = {};
    gameOver = false;
    const bool partnership = IsPartnership(gameMode);
    // Seat 2 is the human's partner in a partnership, so the first two bots swap seats: bot1
    // becomes the partner and bot2 sits at seat 1.
    Player(1).aiLevel = partnership ? profile.bot2 : profile.bot1;
    Player(2).aiLevel = partnership ? profile.bot1 : profile.bot2;
    Player(3).aiLevel = profile.bot3;
    // Two sides need only entries 0 and 1; the other two get a fixed filler score.
    if (partnership) teamPoint[2] = teamPoint[3] = kUnusedSideScore;
    SetPlayerTeam();
    NewRound(0);
    targetPoint = gameMode == GameMode::flashMode ? kFlashTarget : profile.targetPoint;
}

void GameController::InitialTutorial() {
    ResetSeats();
    teamPoint = {};
    gameMode = GameMode::ClassicSolo;
    gameCount = 0;
    tutorialScript->InitialTutorial(*this);
    gameOver = false;
    for (int i = 1; i < 4; ++i)
        Player(i).aiLevel = AILevel::Lv1;
    SetPlayerTeam();
}

void GameController::SetPlayerTeam() {
    const bool partnership = IsPartnership(gameMode);
    // Partners sit opposite: seats 0 and 2 form team 0, seats 1 and 3 team 1. Otherwise each seat
    // is its own team.
    for (int i = 0; i < 4; ++i)
        Player(i).team = partnership ? i % 2 : i;
}

void GameController::NewRound(double time) {
    // Tutorial bids are left as they stand.
    if (!tutorialMatch_)
        for (PlayerController& p : listPlayer)
            p.ClearBid();
    table->SetPointText();
    table->ResetBidText();
    table->SetBagText();
    table->SetTargetHolder();
    Timers().After(time, this, [this] { StartRound(); });
}

void GameController::StartRound() {
    breakOn = false;
    state = GameState::Other;
    roundCount = 0;
    currentPlayer = firstPlayer;
    if (IsMirror(gameMode)) table->HideBidPanel();
    initialCard();
}

void GameController::initialCard() {
    deckCard.clear();
    const bool noFace = IsNoFace(gameMode);
    for (CardId id = 1; id <= 52; ++id) {
        const int rank = RankPosition(id);
        // Positions 10 to 12 are jack, queen and king; the ace at 13 stays. That drops 12 cards
        // and leaves 40, which is 10 for each seat.
        if (noFace && rank >= 10 && rank <= 12) continue;
        deckCard.push_back(id);
    }
    numberCardsOfEachPlayer = noFace ? 10 : 13;
    // Stays set until FinishDeal, covering the shuffle and all the flights.
    dealing = true;
    table->PlayShuffleAnim();
    if (table->ShowsCards()) {
        Timers().After(kShuffleTime, this, [this] { DealFlight(0); });
        return;
    }
    // Nothing shows the flights: the hands come after the shuffle and all their time at once.
    Timers().After(SecondsToMicros(kShuffleTime) + kDealFlights * SecondsToMicros(kFlightGap), this,
                   [this] { FinishDeal(); });
}

void GameController::DealFlight(int flight) {
    // Flights 0 to kDealFlights - 1 are shown, one seat after another; the call after the last
    // deals the hands.
    if (flight == kDealFlights) return FinishDeal();
    table->OnDealFlight(flight % 4);
    Timers().After(kFlightGap, this, [this, flight] { DealFlight(flight + 1); });
}

void GameController::FinishDeal() {
    // Every hand must be complete before any seat sets up its cards.
    DealCard();
    for (PlayerController& p : listPlayer)
        p.InitialCard();
    dealing = false;
}

void GameController::DealCard() {
    roundPlays.clear();
    // In a tutorial the hands already in place are kept and nothing is drawn.
    if (!tutorialMatch_) {
        for (PlayerController& p : listPlayer)
            p.playerDeck = {};
        // One card to each seat a pass, each drawn from what is left of the deck.
        for (int pass = 0; pass < numberCardsOfEachPlayer && !deckCard.empty(); ++pass) {
            for (PlayerController& p : listPlayer) {
                // The upper bound is exclusive, so the pick is a valid index. Erasing keeps the
                // order of the rest, so the same seed and deck give the same hands.
                const int pick = random_.Int(0, static_cast<int>(deckCard.size()));
                p.playerDeck.Add(deckCard[static_cast<std::size_t>(pick)]);
                deckCard.erase(deckCard.begin() + pick);
            }
        }
    }
    // A hand is a card set: it reads in ascending order without sorting.
    if (MatchRecorder* r = Recording()) r->HandsDealt(*this);
    table->OnHandsDealt();
}

void GameController::EndOfBidding() {
    table->HideBidPanel();
    if (firstPlayer == 0) Player(0).SuggestionCard();
    // The computer players hear that bidding is over before the state turns to Play, since from
    // then on Update may ask them for a card.
    GetBid();
    state = GameState::Play;
    table->SetBidText();
    // Asks for a frame so that Update gets to run the first turn.
    loop_.RequestFrame();
}

void GameController::GetBid() {
    for (int i = 0; i < 4; ++i)
        computers_[static_cast<std::size_t>(i)]->OnBiddingEnded(MatchView(*this, i));
}

void GameController::FindMaxInStack() {
    // The winner depends on who led, so it must be found before EndTrickPause replaces firstPlayer
    // and empties the trick.
    const int winner = TrickRules::TrickWinner(currentStack, firstPlayer);
    if (tutorialMatch_) tutorialScript->OnTrickCompleted();
    if (MatchRecorder* r = Recording()) r->TrickWon(winner);
    table->OnTrickWon(winner);
    // Leaving Play keeps Update from moving the next seat during the pause.
    state = GameState::Other;
    AddPoint(winner);
    Timers().After(kTrickPause, this, [this, winner] { EndTrickPause(winner); });
}

void GameController::EndTrickPause(int winner) {
    // After the last trick the human's hand is empty, and the script is not called on.
    if (tutorialMatch_ && !Player(0).playerDeck.empty()) tutorialScript->OnTrickPauseEnd();
    roundCount = 0;
    // The cards get their sweep target before the table is told and before ClearStack empties the
    // pile.
    for (Card& c : stackCard)
        c.ClearStack(Player(winner).position);
    table->OnTrickCleared(winner);
    ClearStack();
    table->SetBidText();
    // The winner leads the next trick.
    firstPlayer = currentPlayer = winner;
    state = GameState::Play;
    loop_.RequestFrame();
}

void GameController::ClearStack() {
    currentStack = {};
    stackCard.clear();
}

void GameController::EndRound() {
    if (gameMode == GameMode::flashMode) {
        ++gameCount;
        // The round limit applies only with a nonzero first event reward. With a limit of 3, the
        // match is over once the third round is counted.
        if (kind.eventProfile.currencyReward_1 != 0 && gameCount >= kind.eventProfile.limitRound)
            gameOver = true;
    }
    if (IsSoloScored(gameMode)) {
        // Each seat scores for itself, and its totals are then copied into the shared arrays.
        for (int i = 0; i < 4; ++i) {
            PlayerController& p = Player(i);
            p.EndOfRound();
            teamPoint[static_cast<std::size_t>(i)] = p.point;
            teamBag[static_cast<std::size_t>(i)] = p.bag;
        }
    } else {
        for (PlayerController& p : listPlayer)
            p.EndOfRound();
        // Runs after every seat has closed its round, and scores from the bids and tricks of both
        // partners.
        CalculateTeamPoint();
    }
    isFirstRound = false;
    if (MatchRecorder* r = Recording()) {
        r->RoundScored(*this);
        // Decided here, before the result shows: a match left in the pause before it counts.
        if (gameOver) r->MatchEnded(*this);
    }
    table->OnRoundScored();
    Timers().After(kPanelDelay, this, [this] { AfterRound(); });
}

void GameController::AfterRound() {
    if (gameOver)
        table->SetDeadPanel();
    else
        table->EnableStatusPanel();
}

void GameController::CalculateTeamPoint() {
    // Keeps the scores from before this round, since the loop below overwrites them.
    team1LastPoint = teamPoint[0];
    team2LastPoint = teamPoint[1];
    for (const int side : {1, 0}) {
        const PlayerController& a = Player(side);
        const PlayerController& b = Player(side + 2);
        const Score s = ScoreSide(
            {teamPoint[static_cast<std::size_t>(side)], teamBag[static_cast<std::size_t>(side)]},
            a.bid, a.trick, b.bid, b.trick, nilBonus);
        teamPoint[static_cast<std::size_t>(side)] = s.point;
        teamBag[static_cast<std::size_t>(side)] = s.bag;
    }
    // Tested once both sides carry the new score, so neither is judged on an old total.
    if (EndsMatch(teamPoint[0], targetPoint) || EndsMatch(teamPoint[1], targetPoint))
        gameOver = true;
}

// Records a loss: a secret campaign is locked for a set number of hours from now and saved. The
// result is true only for a daily course, which is also marked as lost.
bool GameController::LockAfterLoss() {
    if (!dataManager) return false;
    if (LevelProfile& profile = CurrentProfile(); profile.isSecret) {
        profile.lastGameWon = false;
        profile.timeLock = FormatDateTime(
            HoursAfter(dataManager->Clock().Now(), dataManager->secretCampaignLockTime));
        dataManager->Save();
    }
    if (!kind.isPlayDailyCourse) return false;
    kind.hasLoseDailyCourse = true;
    return true;
}

void GameController::CalculateEventReward() {
    // The drawn chips replace the event's stored rewards. Red is at least 1 in every tier, so the
    // first reward stays nonzero.
    const EventChips chips = DrawEventChips(TopMargin(teamPoint), random_);
    kind.eventProfile.currencyReward_1 = chips.red;
    kind.eventProfile.currencyReward_2 = chips.blue;
    kind.eventProfile.currencyReward_3 = chips.green;
}

void GameController::Update() {
    // A seat's turn check acts only in Play and only for the seat on turn.
    if (!onTable_ || state != GameState::Play) return;
    PlayerController& p = Player(currentPlayer);
    if (p.canPlay) p.Update();
}

}  // namespace spades
