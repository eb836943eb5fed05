#pragma once
// The screen side of a match: it answers the engine's table hooks, shows each seat's picture,
// score, bags and bid-and-trick count, the target or the round counter, moves the card nodes
// after the engine's card objects, plays the table's effects and sounds, and leads to the
// status and pause panels and, through the result sequence, to the result panel it names.
// Made by the table scene builder, which attaches it as the engine's table; leaving the scene
// detaches it again.
#include <array>
#include <string_view>
#include <vector>

#include "match/Card.h"
#include "match/TableHooks.h"
#include "platform/Audio.h"
#include "platform/FrameLoop.h"
#include "platform/Scheduler.h"
#include "table_ui/TableNodes.h"
#include "table_ui/TableScene.h"

namespace spades {

class BidPanel;
class HintController;
class MatchResult;
class PausePanelController;
class ResultPanels;
class StatusPanelController;
class TableTutorial;

inline constexpr Color kLeaderColor{0.5607f, 1, 0.1019f, 1};
inline constexpr Color kMadeBidColor{0.3529f, 1, 1, 1};
inline constexpr Color kAllyBackground{0.30f, 0.55f, 1, 1};
inline constexpr Color kEnemyBackground{1, 0.35f, 0.30f, 1};
inline constexpr Vec2 kCardSize{96, 134};
// How far the card a hint names rises out of the hand: the middle of the upper row then just
// clears the player's own numbers.
inline constexpr float kHintLift = 8;

struct TableControllers {
    BidPanel& bidPanel;
    StatusPanelController& statusPanel;
    StatusPanelController& statusPanelTeam;
    PausePanelController& soloPausePanel;
    PausePanelController& teamPausePanel;
    ResultPanels& results;
    TableTutorial* tutorial;  // null outside a scripted first match
    HintController* hint;     // null on a table without hints (no reply queue given)
};

class UIHandler final : public TableHooks, public Behaviour {
  public:
    static UIHandler* _instance;

    UIHandler(const TableContext& context, const TableNodes& nodes, TableControllers controllers);
    ~UIHandler() override;
    UIHandler(const UIHandler&) = delete;
    UIHandler& operator=(const UIHandler&) = delete;

    TableNodes nodes;

    // Opening of the table and its refreshers.
    void EnableUI();
    void SetAvatarPos();
    void SetAvatar();
    void SetBoard();
    void SetCard();
    // The item icons of both pause panels.
    void SetItemIcon();
    void SetShuffleAnim();
    void MinimizedTable();
    void MaximizedTable();

    // Engine hooks.
    void EnableBidPanel() override;
    void EnableStatusPanel() override;
    // The engine has waited its 2 s after the last round: the result sequence runs and its
    // panel opens.
    void SetDeadPanel() override;
    void SetPointText() override;
    void SetBidText() override;
    void SetBagText() override;
    void SetTargetHolder() override;
    void SetCampaign() override;
    void ResetBidText() override;
    void ShowPanel(bool shown) override;
    void HideBidPanel() override;
    void PlayShuffleAnim() override;
    void OnDealFlight(int seat) override;
    void OnHandsDealt() override;
    void PlayBreakOnAnim() override;
    void OnCardPlayed(int seat, CardId card) override;
    void OnTrickWon(int winner) override;
    void OnTrickCleared(int winner) override;
    void OnHumanCardsChanged() override;
    void OnRoundScored() override;

    // Buttons and keys.
    void NewRound();
    void OpenStatusPanel();  // the table's status button: the panel without the way on
    void EnablePausePanel();
    void BackButtonAndroid();
    // Leaving for the menu before the match's result counts as its loss (MatchResult's
    // LeaveMatch: the secret level's or the course's lock, with its reminder).
    void LoadScene(std::string_view name);
    void ReloadScene();
    void QuitGame();
    void NextTutorial();
    void CompleteTutotial();
    void PlayClickSound();
    // The notice that no video is ready to double the prize.
    void PlayErrorAnim();

    void Update() override;
    const HintController* Hint() const { return ui_.hint; }

  private:
    struct Flight {
        NodeRef node;
        Vec2 target;
        bool fresh = true;  // made this frame: drawn once where it starts
    };

    Routine ResetBidTextRoutine();
    StatusPanelController& StatusVariant();
    std::string AvatarPicture(std::int32_t id) const;
    void SetCardPictures();
    Node& CardNode(CardId id);
    void Sync(Node& node, const Card& card, float zBias, bool touchable);
    bool StepCard(Card& card);
    void StepCards();
    void StepFlights(double dt);
    void ShowBidFx();
    // The seat whose turn it is, or -1 (dealing, between rounds, after the match): the one
    // bidding, the one to play, and between tricks the trick's winner, who leads next.
    int TurnSeat() const;
    void ShowTurn();  // the glow on that seat's picture
    void WriteBidText(int seat);
    void Sound(SoundEffect effect);

    GameController& game_;
    SceneManager& scenes_;
    FrameLoop& loop_;
    KeyValueStore& store_;
    DataManager* data_;
    AudioManager* audio_;
    MatchResult& result_;
    TableControllers ui_;
    TableHooks* previousTable_;
    std::array<std::string, 53> faces_;  // picture names by card id
    std::string back_;
    std::array<NodeRef, 53> cardNodes_;  // by card id
    std::vector<Card> sweeping_;         // a cleared trick flying to its winner
    std::vector<Flight> flights_;
    RoutineId resetBidRoutine_ = 0;
    int trickWinner_ = -1;  // from the trick's fourth card until it is swept
    bool shuffleReady_ = false;
    bool tutorialStarted_ = false;
    double lastTime_ = 0;
};

}  // namespace spades
