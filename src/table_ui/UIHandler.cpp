/*
 * Draws the card table and answers the match engine's calls about it. The engine reports events
 * such as a deal, a played card or a won trick; most handlers just record state, play a sound or
 * fill texts, and the motion happens later in Update. There, StepCards moves the engine's Card
 * objects and copies them onto scene nodes, and StepFlights moves the deal animation. The handler
 * installs itself as the engine's table for its lifetime and hands the place back when destroyed.
 * Buttons and the back key also end here, and are passed on to the panels, the engine or the scene
 * manager.
 */
#include "table_ui/UIHandler.h"

#include <algorithm>
#include <cmath>

#include "features/MatchResult.h"
#include "match/GameController.h"
#include "menus/ResultPanels.h"
#include "platform/SceneManager.h"
#include "profile/DataManager.h"
#include "profile/StateKeys.h"
#include "services/AudioManager.h"
#include "table_ui/BidPanel.h"
#include "table_ui/HandLayout.h"
#include "table_ui/HintController.h"
#include "table_ui/PanelText.h"
#include "table_ui/PausePanelController.h"
#include "table_ui/StatusPanelController.h"
#include "table_ui/TableTutorial.h"
#include "ui/NodeKit.h"
#include "vocab/SceneNames.h"

namespace spades {

// Belongs to the first handler made: a second one leaves it alone, and the destructor clears it
// just when it points to the handler being destroyed.
UIHandler* UIHandler::_instance = nullptr;

namespace {
constexpr const char* kDefaultAvatar = "avatar/sam_porter";
constexpr const char* kDefaultBoard = "boards/green_felt";
constexpr const char* kDefaultFaces = "cards/classic_blue_faces";
constexpr const char* kDefaultBack = "cards/classic_blue_back";
constexpr double kBreakAnimTime = 1.5;
constexpr double kErrorAnimTime = 2;
constexpr float kFlightSpeed = 8;   // share of the way per second of game time
constexpr float kFlightSpin = 30;   // degrees per frame
constexpr float kFlightFade = 150;  // distance below which a flight fades out
constexpr float kSettled = 0.01f;   // closer than this a card or a flight has arrived
constexpr float kDrawOrderStep = 0.001f;
constexpr float kTrickOrderStep = 0.01f;

float Distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// The marker is a sibling of the avatar picture, so it is reached through their shared parent.
Node& LeaderMarker(Node& avatar) {
    return *avatar.parent()->Child(2);
}
}  // namespace

UIHandler::UIHandler(const TableContext& context, const TableNodes& tableNodes,
                     TableControllers controllers)
    : nodes(tableNodes),
      game_(context.game),
      scenes_(context.scenes),
      loop_(context.loop),
      store_(context.store),
      data_(context.data),
      audio_(context.audio),
      result_(context.result),
      ui_(controllers),
      previousTable_(context.game.table),
      lastTime_(context.loop.TimeSeconds()) {
    if (!_instance) _instance = this;
    // The initialiser list has already saved the earlier table in previousTable_, so the
    // destructor can put it back.
    game_.table = this;
    if (ui_.tutorial) game_.tutorialScript = ui_.tutorial;
    SetCardPictures();
    loop_.Add(this);
}

UIHandler::~UIHandler() {
    // Routines started with this handler as owner, such as the bid text reset, would otherwise
    // resume on a destroyed object.
    loop_.Routines().StopAll(this);
    loop_.Remove(this);
    if (_instance == this) _instance = nullptr;
    // At shutdown the match controller may already be gone (it clears its instance then).
    if (GameController::_instance != &game_) return;
    // The engine outlives the table: it must never call into a closed one.
    game_.table = previousTable_;
    // The script pointer is cleared just when it is still this table's, so one installed later by
    // someone else survives.
    if (ui_.tutorial && game_.tutorialScript == ui_.tutorial) game_.tutorialScript = nullptr;
}

// ---- opening and refreshers ----

void UIHandler::EnableUI() {
    result_.NewMatch();
    const bool team = IsPartnership(game_.gameMode);
    nodes.teamUI->SetActive(team);
    nodes.soloUI->SetActive(!team);
    // Seat 2 sits opposite the human and is the ally in partnership modes, an enemy in the others.
    nodes.avatarList[2]->Child(1)->color = team ? kAllyBackground : kEnemyBackground;
    SetAvatarPos();
}

void UIHandler::SetAvatarPos() {
    const Node& anchors =
        IsPartnership(game_.gameMode) ? *nodes.avatarTeamPos : *nodes.avatarSoloPos;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 at = anchors.Child(i)->position;
        nodes.avatarList[i]->parent()->position = at;
        // Seats 1 to 3 take their avatar's place as their position, from which their played cards
        // appear and to which dealt cards fly. The human seat is left out: its y sets the height
        // of the hand.
        if (i != 0) game_.Player(static_cast<int>(i)).position = {at.x, at.y, 0};
    }
}

std::string UIHandler::AvatarPicture(std::int32_t id) const {
    const AvatarItem* a = data_ ? FindById(data_->AvatarItemData, id) : nullptr;
    return a ? a->Avatar : kDefaultAvatar;
}

void UIHandler::SetAvatar() {
    nodes.avatarList[0]->picture = data_ && !data_->avatar.empty() ? data_->avatar : kDefaultAvatar;
    const LevelProfile* p = &game_.CurrentProfile();
    const bool team = IsPartnership(game_.gameMode);
    // In the partnership modes computer player 1 is the human's partner opposite.
    const std::array<std::int32_t, 3> avatars{team ? p->bot2Avatar : p->bot1Avatar,
                                              team ? p->bot1Avatar : p->bot2Avatar, p->bot3Avatar};
    const auto names = BotShortNames(game_);
    const std::array<std::string, 3> seatNames{team ? names[1] : names[0],
                                               team ? names[0] : names[1], names[2]};
    for (std::size_t i = 1; i < 4; ++i) {
        nodes.avatarList[i]->picture = AvatarPicture(avatars[i - 1]);
        nodes.avatarList[i]->parent()->Child(1)->SetText(seatNames[i - 1]);
    }
}

void UIHandler::SetBoard() {
    nodes.board->picture = data_ && !data_->boardSkin.empty() ? data_->boardSkin : kDefaultBoard;
}

void UIHandler::SetCardPictures() {
    const std::string skin = data_ && !data_->cardSkin.empty() ? data_->cardSkin : kDefaultFaces;
    // Slots match card ids, so slot 0 stays unused; card 24 gets the skin's path followed by
    // "/24".
    for (CardId id = 1; id <= 52; ++id)
        faces_[static_cast<std::size_t>(id)] = skin + "/" + std::to_string(id);
    back_ = data_ && !data_->cardBack.empty() ? data_->cardBack : kDefaultBack;
}

void UIHandler::SetCard() {
    SetCardPictures();
    nodes.cardDeck->Child(1)->picture = back_;
    nodes.shuffleAnim->picture = back_;  // the next round's shuffle, after a change of design
    // Repaints just the human cards that already have a node. The rest take the new pictures from
    // faces_ and back_ when Sync next draws them.
    for (const Card& c : game_.Player(0).deckList)
        if (Node* n = cardNodes_[static_cast<std::size_t>(c.cardId)].get())
            n->picture = c.faceUp ? faces_[static_cast<std::size_t>(c.cardId)] : back_;
}

void UIHandler::SetItemIcon() {
    ui_.soloPausePanel.ShowItems();
    ui_.teamPausePanel.ShowItems();
}

void UIHandler::SetShuffleAnim() {
    shuffleReady_ = true;
    nodes.shuffleAnim->picture = back_;
}

void UIHandler::SetPointText() {
    const auto& points = game_.teamPoint;
    // max_element returns the first of equal values, so a tie marks the lowest index: points 50,
    // 80, 80, 20 mark seat 1.
    const auto top =
        static_cast<std::size_t>(std::max_element(points.begin(), points.end()) - points.begin());
    for (Node* avatar : nodes.avatarList)
        LeaderMarker(*avatar).SetActive(false);
    if (IsSoloScored(game_.gameMode)) {
        for (std::size_t i = 0; i < 4; ++i) {
            nodes.playerPoint[i]->SetText(std::to_string(points[i]));
            nodes.playerPoint[i]->color = kWhite;
        }
        LeaderMarker(*nodes.avatarList[top]).SetActive(true);
        nodes.playerPoint[top]->color = kLeaderColor;
        return;
    }
    // Child 0 belongs to the large form of the score table, so its active state tells which pair
    // of texts is on view. The other pair is not written, and is refilled when the table changes
    // form.
    const bool large = nodes.teamPointTable->Child(0)->active();
    (large ? nodes.team1PointMaximized : nodes.team1PointMinimized)
        ->SetText(std::to_string(points[0]));
    (large ? nodes.team2PointMaximized : nodes.team2PointMinimized)
        ->SetText(std::to_string(points[1]));
    // Team 0 is seats 0 and 2, team 1 is seats 1 and 3. The bound keeps top + 2 inside the four
    // avatars.
    if (top <= 1) {
        LeaderMarker(*nodes.avatarList[top]).SetActive(true);
        LeaderMarker(*nodes.avatarList[top + 2]).SetActive(true);
    }
}

// Shows tricks taken over the bid, so two tricks on a bid of three read "2/3". The colour is left
// as it was; SetBidText sets that.
void UIHandler::WriteBidText(int seat) {
    const auto i = static_cast<std::size_t>(seat);
    const PlayerController& p = game_.Player(seat);
    Node& text = *(IsSoloScored(game_.gameMode) ? nodes.playerBid : nodes.playerBidTeam)[i];
    text.SetText(std::to_string(p.trick) + "/" + std::to_string(p.bid));
}

void UIHandler::SetBidText() {
    const auto& texts = IsSoloScored(game_.gameMode) ? nodes.playerBid : nodes.playerBidTeam;
    for (int i = 0; i < 4; ++i) {
        WriteBidText(i);
        const PlayerController& p = game_.Player(i);
        // Reaching the bid is enough, so a bid of 0 takes the made colour before any trick is won.
        texts[static_cast<std::size_t>(i)]->color = p.trick >= p.bid ? kMadeBidColor : kWhite;
    }
}

void UIHandler::ResetBidText() {
    // A reset still running is stopped first; otherwise two routines would write the same plates
    // at different moments.
    if (resetBidRoutine_) loop_.Routines().Stop(resetBidRoutine_);
    resetBidRoutine_ = loop_.Routines().Start(ResetBidTextRoutine(), this);
}

Routine UIHandler::ResetBidTextRoutine() {
    co_await WaitForSeconds{0.5};
    // Read after the first wait, so the order starts from the seat that is current by then. With
    // seat 2 current, the plates change in the order 2, 3, 0, 1, half a second apart.
    int seat = game_.currentPlayer;
    for (int n = 0; n < 4; ++n) {
        if (n > 0) co_await WaitForSeconds{0.5};
        WriteBidText(seat);
        seat = (seat + 1) % 4;
    }
}

void UIHandler::SetBagText() {
    if (IsSoloScored(game_.gameMode)) {
        for (std::size_t i = 0; i < 4; ++i)
            nodes.playerBag[i]->SetText(std::to_string(game_.teamBag[i]));
        return;
    }
    // In team modes the bags are filled just while the large form is shown; MaximizedTable calls
    // this again when it opens.
    if (!nodes.teamPointTable->Child(0)->active()) return;
    nodes.team1Bag->SetText(std::to_string(game_.teamBag[0]));
    nodes.team2Bag->SetText(std::to_string(game_.teamBag[1]));
}

void UIHandler::SetTargetHolder() {
    // gameCount starts at 0, so a count of 2 with a limit of 5 reads 3 / 5.
    ShowTargetOrRound(game_, *nodes.targetPoint, *nodes.flashModeGameCount,
                      "Round \n" + std::to_string(game_.gameCount + 1) + " / " +
                          std::to_string(game_.kind.eventProfile.limitRound));
}

void UIHandler::SetCampaign() {
    // The engine calls this last when the table opens: mode, seats and target are set.
    EnableUI();
    SetTargetHolder();
    SetBoard();
    SetCard();
    SetAvatar();
    SetPointText();
    SetBagText();  // the tutorial's round starts later: its plates are filled from the start
    // Comes after SetCard, which chooses the card back that SetShuffleAnim copies. In the tutorial
    // the ready flag stays unset here, and PlayShuffleAnim then plays the sound alone.
    if (!game_.TutorialMatch()) SetShuffleAnim();
    nodes.targetPointText->SetText(TargetLine(game_.targetPoint));
}

void UIHandler::MaximizedTable() {
    Node& table = *nodes.teamPointTable;
    // Children 0 to 2 make up the large form and 3 to 5 the small one. The switch has to precede
    // the two refreshers, since both look at child 0 to decide what to write.
    for (std::size_t i = 0; i < 6; ++i)
        table.Child(i)->SetActive(i < 3);
    SetBagText();
    SetPointText();
}

void UIHandler::MinimizedTable() {
    Node& table = *nodes.teamPointTable;
    for (std::size_t i = 0; i < 6; ++i)
        table.Child(i)->SetActive(i >= 3);
    SetPointText();
}

// ---- panels and flow ----

void UIHandler::ShowPanel(bool shown) {
    nodes.panel->SetActive(shown);
}

void UIHandler::HideBidPanel() {
    ui_.bidPanel.Close();
}

void UIHandler::EnableBidPanel() {
    ui_.bidPanel.Open();
    if (ui_.tutorial && game_.TutorialMatch()) ui_.tutorial->OnBidPanelOpened();
}

StatusPanelController& UIHandler::StatusVariant() {
    return IsPartnership(game_.gameMode) ? ui_.statusPanelTeam : ui_.statusPanel;
}

void UIHandler::EnableStatusPanel() {
    // The engine has already waited its 2 s after the round.
    StatusPanelController& panel = StatusVariant();
    // Set before opening: this is what separates the end of a round from OpenStatusPanel, which
    // shows the same panel without touching the flag.
    panel.endRound = true;
    panel.Open();
}

void UIHandler::OpenStatusPanel() {
    StatusVariant().Open();
}

void UIHandler::SetDeadPanel() {
    // The match result decides which panel is due; the tutorial's ending has a node of its own
    // outside the results panels.
    const ResultPanel panel = result_.SetDeadPanel();
    if (panel == ResultPanel::TutorialEnd)
        nodes.tutorialDeadPanel->SetActive(true);
    else
        ui_.results.Open(panel);
}

void UIHandler::NewRound() {
    game_.NewRound();
    ShowPanel(true);
}

void UIHandler::NextTutorial() {
    // A latch: the tutorial round is dealt once per table, however often this is called, and other
    // matches ignore the call.
    if (tutorialStarted_ || !game_.TutorialMatch()) return;
    tutorialStarted_ = true;
    game_.NewRound(0);
}

void UIHandler::CompleteTutotial() {
    // The stored flag and the live match settings are both updated before the menu loads, so that
    // the two agree.
    SetFlag(store_, StateKeys::Tutorial, true);
    game_.kind.isCompleteTutorial = true;
    game_.kind.forceTutorial = false;
    scenes_.LoadScene(SceneNames::MainMenu);
}

void UIHandler::EnablePausePanel() {
    // The deal runs on its own clock: the table's pause button waits for it like the back key.
    if (game_.TutorialMatch() || game_.dealing) return;
    if (ui_.soloPausePanel.Shown() || ui_.teamPausePanel.Shown()) return;
    (IsPartnership(game_.gameMode) ? ui_.teamPausePanel : ui_.soloPausePanel).Open();
}

void UIHandler::BackButtonAndroid() {
    const bool paused = ui_.soloPausePanel.Shown() || ui_.teamPausePanel.Shown();
    // With a pause panel or the bid panel open, or during the deal, the key does nothing, unless
    // the match has ended and a result is showing.
    if (!paused && !game_.dealing && !ui_.bidPanel.Shown() && !result_.endMatch) {
        EnablePausePanel();
        return;
    }
    // After a win the prize is claimed on the way out.
    if (result_.endMatch && ui_.results.Shown()) ui_.results.Home();
}

void UIHandler::LoadScene(std::string_view name) {
    // Only the way to the main menu leaves the match and clears the special match kinds. Other
    // scenes, and ReloadScene, keep them, so the same kind of match can go on.
    if (name == SceneNames::MainMenu) {
        result_.LeaveMatch();
        game_.kind.isPlayDailyCourse = game_.kind.isWeeklyChallenge = game_.kind.isEvent = false;
    }
    scenes_.LoadScene(name);
}

void UIHandler::ReloadScene() {
    scenes_.LoadScene(SceneNames::MainScene);
}

void UIHandler::QuitGame() {
    scenes_.RequestQuit();
}

void UIHandler::PlayClickSound() {
    if (audio_) audio_->PlayClickSound();
}

void UIHandler::PlayErrorAnim() {
    nodes.internetError->SetActive(true);
    nodes.internetError->PlayEffect("error", false, kErrorAnimTime);
}

void UIHandler::Sound(SoundEffect effect) {
    if (audio_) audio_->PlaySfx(effect);
}

// ---- effects ----

void UIHandler::PlayShuffleAnim() {
    Sound(SoundEffect::Shuffle);
    if (!shuffleReady_) return;
    nodes.shuffleAnim->SetActive(true);
    nodes.shuffleAnim->PlayEffect("Shuffle", false, GameController::kShuffleTime);
}

void UIHandler::PlayBreakOnAnim() {
    nodes.breakOnAnimation->SetActive(true);
    Sound(SoundEffect::BreakOn);
    nodes.breakOnAnimation->PlayEffect("Break", false, kBreakAnimTime);
}

void UIHandler::OnDealFlight(int seat) {
    Sound(SoundEffect::Dealing);
    Node& f = AddPicture(*nodes.flights, "flight", back_, nodes.cardDeck->position, kCardSize,
                         Layer::World);
    f.z = 40;
    const Vec3 to = game_.Player(seat).position;
    // The target is fixed at launch, so a flight under way does not follow later changes of the
    // seat's position.
    flights_.push_back({&f, {to.x, to.y}});
}

void UIHandler::StepFlights(double dt) {
    // Each step covers a share of the remaining way, so flights slow down as they near the seat. A
    // step of 0.05 s covers 40 percent; from 0.125 s on the cap of 1 lands the card exactly
    // instead of overshooting.
    const float t = std::min(1.0f, kFlightSpeed * static_cast<float>(dt));
    for (auto it = flights_.begin(); it != flights_.end();) {
        Node* n = it->node.get();
        // A new flight skips its first step, so it is seen at the deck once, however long the
        // frame took.
        if (n && it->fresh) {
            it->fresh = false;
            ++it;
            continue;
        }
        if (n) {
            n->position = {n->position.x + (it->target.x - n->position.x) * t,
                           n->position.y + (it->target.y - n->position.y) * t};
            n->rotation += kFlightSpin;
            const float left =
                std::hypot(it->target.x - n->position.x, it->target.y - n->position.y);
            // Opaque until 150 units from the target, then fading in proportion: at 75 units alpha
            // is 0.5.
            n->color.a = std::min(1.0f, left / kFlightFade);
            if (left >= kSettled) {
                ++it;
                continue;
            }
            n->parent()->Detach(*n);
        }
        // Reached when the flight has arrived or its node is already gone. erase returns the next
        // entry, so the iterator is not advanced as well.
        it = flights_.erase(it);
    }
}

void UIHandler::ShowBidFx() {
    Node& fx = *nodes.bidFX;
    const Node* selected = scenes_.Selected();
    const Node* owner = selected ? selected->parent() : nullptr;
    // The highlight is shown just for a selected child of the active bid panel, and not for the
    // highlight itself, which would otherwise mark its own position.
    if (!owner || owner->name != "BidPanel" || !owner->ActiveInHierarchy() || selected == &fx) {
        fx.SetActive(false);
        return;
    }
    // Already on this button: returning here keeps the looping effect from restarting every frame.
    if (fx.active() && fx.position == selected->position) return;
    fx.position = selected->position;
    fx.SetActive(true);
    fx.PlayEffect("bid", true);
}

// ---- cards ----

Node& UIHandler::CardNode(CardId id) {
    // Nodes are made on first use and found again by id. After a node is destroyed its reference
    // yields null, and the next call builds a fresh one, inactive until Sync shows it.
    // TouchController reads the id back from the name given here.
    NodeRef& ref = cardNodes_[static_cast<std::size_t>(id)];
    if (Node* n = ref.get()) return *n;
    Node& n = nodes.cards->AddChild("Card" + std::to_string(id));
    n.layer = Layer::World;
    n.tag = "Card";
    n.size = kCardSize;
    n.SetActive(false);
    ref = &n;
    return n;
}

void UIHandler::OnHandsDealt() {
    trickWinner_ = -1;
    nodes.cards->DestroyChildren();
    // Empty references make StepCards treat the new cards as fresh and raise them from the seat's
    // edge. The sweep is emptied too, or its old cards would get nodes again.
    cardNodes_ = {};
    sweeping_.clear();
}

void UIHandler::OnHumanCardsChanged() {
    ArrangePlayerHand(game_.Player(0).deckList, game_.Player(0).position.y);
    loop_.RequestFrame();
}

void UIHandler::OnCardPlayed(int seat, CardId card) {
    Sound(SoundEffect::PlayCard);
    if (seat != 0) {
        // A computer's card shows up at its seat and flies in from there.
        for (Card& c : game_.stackCard)
            if (c.cardId == card) c.current = game_.Player(seat).position;
    } else if (ui_.tutorial && game_.TutorialMatch()) {
        ui_.tutorial->DisablePlayTutorial();
    }
    loop_.RequestFrame();
}

void UIHandler::OnTrickWon(int winner) {
    // Kept until the trick is cleared, so that TurnSeat can light the winner during the pause.
    trickWinner_ = winner;
}

void UIHandler::OnTrickCleared(int /*winner*/) {
    trickWinner_ = -1;
    Sound(SoundEffect::ClearStack);
    // The engine drops its trick objects right after this; the sweep is ours to finish.
    sweeping_.insert(sweeping_.end(), game_.stackCard.begin(), game_.stackCard.end());
    loop_.RequestFrame();
}

void UIHandler::OnRoundScored() {
    SetPointText();
    SetBagText();
}

// Moves a card by one frame and tells whether it still needs more. A cleared card counts as moving
// until it is hidden; others stop within 0.01 of their target and are snapped onto it, so that
// drawing can come to rest.
bool UIHandler::StepCard(Card& c) {
    if (!c.move && !c.moveToCenter && !c.cleared) return false;
    c.Step();
    if (c.cleared) return !c.hidden;
    if (Distance(c.current, c.position) >= kSettled) return true;
    c.current = c.position;
    return false;
}

void UIHandler::Sync(Node& n, const Card& c, float zBias, bool touchable) {
    n.SetActive(!c.hidden);
    n.position = {c.current.x, c.current.y};
    n.rotation = c.rotation;
    // A lower z lies in front. Order 5 brings a card forward by 0.005, and zBias then sets whole
    // groups apart, such as later cards of a trick over earlier ones.
    n.z = c.current.z - kDrawOrderStep * static_cast<float>(c.order) + zBias;
    const auto id = static_cast<std::size_t>(c.cardId);
    n.picture = c.faceUp ? faces_[id] : back_;
    const float tint = c.dimmed ? 0.5f : 1.0f;
    n.color = {tint, tint, tint, c.alpha};
    n.raycastTarget = touchable && !c.hidden;
}

void UIHandler::StepCards() {
    bool moving = false;
    const CardId hinted = ui_.hint ? ui_.hint->ShownCard() : CardId{0};
    Node& edge = *nodes.hintEdge;
    // Switched off every frame and on again only if the hinted card is found and visible, so no
    // edge stays behind once that card is gone.
    edge.SetActive(false);
    for (int s = 0; s < 4; ++s)
        for (Card& c : game_.Player(s).deckList) {
            // Must be asked before CardNode, which creates the missing node and would make every
            // card look old.
            const bool fresh = !cardNodes_[static_cast<std::size_t>(c.cardId)].get();
            Node& n = CardNode(c.cardId);
            if (s != 0) {
                n.SetActive(false);  // computer hands stay hidden until played
                continue;
            }
            if (fresh) {
                // A dealt card first shows at the seat's edge and rises into the fan.
                const Vec3 seat = game_.Player(0).position;
                // Only the height starts elsewhere; x and z are already those of the card's place,
                // so it rises straight up.
                c.current = {c.position.x, seat.y, c.position.z};
            }
            moving |= StepCard(c);
            Sync(n, c, 0, c.touchable);
            if (c.cardId != hinted || !n.active()) continue;
            // The lift goes to the node, not to the Card. Sync rewrites the node's position each
            // frame, so lifts do not add up and the card's own motion is undisturbed.
            n.position.y += kHintLift;
            edge.SetActive(true);
            edge.position = n.position;
            edge.rotation = n.rotation;
            edge.z = n.z - kDrawOrderStep / 2;  // on the card, under the cards in front of it
        }
    for (std::size_t k = 0; k < game_.stackCard.size(); ++k) {
        Card& c = game_.stackCard[k];
        moving |= StepCard(c);
        Sync(CardNode(c.cardId), c, -kTrickOrderStep * static_cast<float>(k), false);
    }
    // k advances only past cards that stay: erasing moves the next card into slot k, and stepping
    // on would skip it for this frame.
    for (std::size_t k = 0; k < sweeping_.size();) {
        Card& c = sweeping_[k];
        moving |= StepCard(c);
        Node& n = CardNode(c.cardId);
        Sync(n, c, -kTrickOrderStep * static_cast<float>(k), false);
        if (!c.hidden) {
            ++k;
            continue;
        }
        n.parent()->Detach(n);
        sweeping_.erase(sweeping_.begin() + static_cast<std::ptrdiff_t>(k));
    }
    // Card motion is per frame: a virtual run keeps drawing until the cards have arrived.
    if (moving) loop_.RequestFrame();
}

// The seat whose glow should be lit, or -1 for none. The checks go by priority: a finished match
// lights nobody, an open bid panel lights the human, and outside play it is the last trick's
// winner, if one is still recorded.
int UIHandler::TurnSeat() const {
    if (result_.endMatch) return -1;
    if (ui_.bidPanel.Shown()) return 0;
    // Between tricks the winner is the one to lead.
    if (game_.state != GameState::Play) return trickWinner_;
    const int seat = game_.currentPlayer;
    // A seat with no cards left has nothing to play, so its glow goes out after its last card.
    return game_.Player(seat).playerDeck.empty() ? -1 : seat;
}

void UIHandler::ShowTurn() {
    const int turn = TurnSeat();
    for (std::size_t i = 0; i < 4; ++i) {
        Node& glow = *nodes.avatarList[i]->Child(0);
        const bool shown = static_cast<int>(i) == turn;
        // Started just on the change from dark to lit; calling PlayEffect every frame would keep
        // setting the loop back to its beginning.
        if (shown && !glow.active()) glow.PlayEffect("turn", true);
        glow.SetActive(shown);
    }
}

void UIHandler::Update() {
    const double now = loop_.TimeSeconds();
    // Time since the last update drives the flights alone; cards move by a fixed step per frame
    // instead.
    const double dt = now - lastTime_;
    lastTime_ = now;
    StepCards();
    StepFlights(dt);
    ShowBidFx();
    ShowTurn();
    nodes.cardDeck->SetActive(game_.dealing);
    // Dimmed in the same two cases in which EnablePausePanel refuses to open, so the button looks
    // as unavailable as it is.
    nodes.pauseButton->color.a = game_.dealing || game_.TutorialMatch() ? 0.4f : 1;
    // These effects play once without looping, and their nodes are hidden here as soon as they
    // finish.
    for (Node* fx : {nodes.shuffleAnim, nodes.breakOnAnimation, nodes.internetError})
        if (fx->active() && !fx->effect.playing) fx->SetActive(false);
}

}  // namespace spades
