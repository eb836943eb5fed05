#include "table_ui/HintController.h"

#include "ai/coach/Coach.h"
#include "match/BidRules.h"
#include "match/GameController.h"
#include "match/MatchView.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "profile/StateKeys.h"
#include "table_ui/BidPanel.h"

namespace spades {

namespace {
constexpr float kSpinPerFrame = -12;  // degrees, clockwise
constexpr float kWaitingAlpha = 0.4f;
}  // namespace

HintController::HintController(GameController& game, FrameLoop& loop, const KeyValueStore& store,
                               ReplyQueue& replies, Random& random, const BidPanel& bids,
                               HintNodes nodes, std::function<void(Micros)> onShown, int budget)
    : game_(game),
      loop_(loop),
      store_(store),
      replies_(replies),
      random_(random),
      bids_(bids),
      nodes_(nodes),
      onShown_(std::move(onShown)),
      budget_(budget) {
    nodes_.button->button->onClick = [this] { Press(); };
    loop_.Add(this);
    Update();
}

HintController::~HintController() {
    loop_.Remove(this);
}

bool HintController::Offered() const {
    return !game_.TutorialMatch() && !IsSet(store_, StateKeys::HintsOff);
}

std::optional<HintController::Decision> HintController::Current() const {
    const PlayerController& me = game_.Player(0);
    if (bids_.Shown()) return Decision{me.playerDeck.Bits(), 0, true};
    if (game_.state == GameState::Play && game_.currentPlayer == 0 && !me.playerDeck.empty())
        return Decision{me.playerDeck.Bits(), game_.roundPlays.size(), false};
    return std::nullopt;
}

void HintController::Press() {
    const auto now = Current();
    if (!now || !Offered()) return;
    // Shown already, or on its way; a question whose answer was lost is asked again.
    if (asked_ == now && (answer_ >= 0 || !worker_.Idle())) return;
    Ask(*now);
}

void HintController::Ask(const Decision& decision) {
    const MatchView seat0(game_, 0);
    CoachView view = decision.bid ? BidView(seat0) : CoachView::Of(seat0);
    const std::uint64_t seed = random_.NextBits();
    asked_ = decision;
    pending_ = true;
    answer_ = -1;
    askedAt_ = timer_.Now();
    const int request = ++request_;
    auto reply = target_.Bind([this, request](int answer) { OnAnswer(request, answer); });
    worker_.Run([&replies = replies_, view = std::move(view), seed, budget = budget_,
                 bid = decision.bid, reply = std::move(reply)] {
        const int answer = bid ? SearchBid(view, seed, budget) : SearchCard(view, seed, budget);
        replies.Post([reply, answer] { reply(answer); });
    });
    Show();
}

void HintController::OnAnswer(int request, int answer) {
    if (request != request_ || !pending_) return;
    pending_ = false;
    // A bid the panel does not offer gives way to the nearest one it does.
    answer_ = asked_->bid
                  ? ClosestAllowedBid(AllowedHumanBids(game_.gameMode, game_.Player(0).playerDeck,
                                                       game_.TutorialMatch()),
                                      answer)
                  : answer;
    Show();
    loop_.RequestFrame();
    if (onShown_) onShown_(timer_.Now() - askedAt_);
}

void HintController::Forget() {
    asked_.reset();
    ++request_;
    pending_ = false;
    answer_ = -1;
}

std::optional<int> HintController::ShownBid() const {
    if (!asked_ || !asked_->bid || answer_ < 0) return std::nullopt;
    return answer_;
}

CardId HintController::ShownCard() const {
    return asked_ && !asked_->bid && answer_ > 0 ? static_cast<CardId>(answer_) : CardId{0};
}

void HintController::Show() {
    Node& button = *nodes_.button;
    button.Child(0)->SetActive(!pending_);
    nodes_.spinner->SetActive(pending_);
    const auto bid = ShownBid();
    Node& mark = *nodes_.mark;
    mark.SetActive(bid && bids_.Shown());
    if (bid) mark.position = nodes_.bidPanel->Child(static_cast<std::size_t>(*bid))->position;
}

void HintController::Update() {
    const bool offered = Offered();
    const auto now = Current();
    // The turn went on (or the player switched hints off): what was asked no longer applies.
    if (asked_ && (asked_ != now || !offered)) Forget();
    Node& button = *nodes_.button;
    button.SetActive(offered);
    button.button->interactable = offered && now;
    button.color.a = now ? 1 : kWaitingAlpha;
    if (pending_) nodes_.spinner->rotation += kSpinPerFrame;
    Show();
    // A virtual run waits here for the coach instead of jumping ahead in game time. A job is
    // done only once its answer is posted, so asking in this order misses no answer that the
    // queue's own turn this frame came too early to see.
    if (!worker_.Idle() || replies_.Pending() > 0) loop_.RequestFrame();
}

}  // namespace spades
