/*
 * Builds one DeadPanel for each kind in kPanels, points its buttons at the handlers here and files
 * it under the value of its ResultPanel. Open picks the panel that becomes open_, and the claim,
 * the doubled-prize event and the per-frame Update work on that one. Both ways out go through
 * Claim first, so the reward is added before the next scene is asked for.
 */
#include "menus/ResultPanels.h"

#include "vocab/SceneNames.h"

namespace spades {

namespace {
constexpr std::array<ResultPanel, 6> kPanels{ResultPanel::WinSolo,   ResultPanel::LoseSolo,
                                             ResultPanel::WinTeam,   ResultPanel::LoseTeam,
                                             ResultPanel::SecretWin, ResultPanel::Draw};
}  // namespace

ResultPanels::ResultPanels(Node& parent, ResultPanelsContext context)
    : context_(std::move(context)) {
    for (const ResultPanel kind : kPanels) {
        auto panel = std::make_unique<DeadPanel>(context_.game, context_.result, context_.scenes,
                                                 context_.data, BuildDeadPanel(parent, kind));
        const DeadPanelNodes& n = panel->Nodes();
        // The home button is used without a test, so the nodes built for each kind must include
        // one; the other two buttons may be absent.
        n.homeButton->button->onClick = [this] { Home(); };
        if (n.restartButton) n.restartButton->button->onClick = [this] { Restart(); };
        if (n.x2RewardButton) n.x2RewardButton->button->onClick = [this] { DoubleReward(); };
        panels_[static_cast<std::size_t>(kind)] = std::move(panel);
    }
    doubled_ = context_.result.prizeDoubled.Subscribe([this](const PrizeDoubled&) {
        if (!open_) return;
        open_->SetMultipleRewardInfo();
        open_->SetMultipleRewardButton();
    });
    context_.loop.Add(this);
}

ResultPanels::~ResultPanels() {
    context_.loop.Remove(this);
}

void ResultPanels::Open(ResultPanel panel) {
    const auto index = static_cast<std::size_t>(panel);
    // A kind without a panel, or a value past the array, leaves open_ as it was, so a panel opened
    // earlier stays the current one.
    if (index >= panels_.size() || !panels_[index]) return;
    open_ = panels_[index].get();
    open_->Open();
}

void ResultPanels::Claim() {
    if (!open_) return;
    if (open_ == panels_[static_cast<std::size_t>(ResultPanel::Draw)].get())
        context_.result.AddDrawReward();
    else
        context_.result.AddReward();  // nothing after a loss
}

void ResultPanels::Home() {
    Claim();
    if (open_) open_->LoadScene(SceneNames::MainMenu);
}

void ResultPanels::Restart() {
    Claim();
    // The flags stay: a restart plays the same kind of match again.
    context_.scenes.LoadScene(SceneNames::MainScene);
}

void ResultPanels::DoubleReward() {
    if (context_.result.DoubleReward() == DoubleRewardResult::NoVideo && context_.playErrorAnim)
        context_.playErrorAnim();
}

void ResultPanels::Update() {
    if (Shown()) open_->SetMultipleRewardButton();
}

}  // namespace spades
