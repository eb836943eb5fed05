/*
 * Builds the panel that closes a match and fills it from the game's state when it opens.
 * BuildDeadPanel makes the nodes a kind of panel can need and leaves the pointers to the others
 * null, so the filling code tests those pointers instead of the kind. SetPanelInfo chooses the
 * score layout, then decides from the human side's place among the scores which buttons and prizes
 * appear. The prize amounts are set and the empty lines hidden before the remaining lines are
 * centred, so that order must stay.
 */
#include "menus/DeadPanel.h"

#include <algorithm>

#include "match/Scoring.h"
#include "profile/Catalogue.h"
#include "table_ui/PanelText.h"
#include "table_ui/ScoreTable.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {

constexpr float kWidth = 520;
constexpr float kPrizeHeight = 800;  // panels with prize lines
constexpr float kPlainHeight = 600;
// Below the window's top edge.
constexpr float kHeadingY = 50, kTitleY = 100, kCaptionY = 130, kTargetY = 154;
// The rows end at 219 + 200 = 419 below the top edge, which keeps them clear of the prize caption
// centred at 445.
constexpr float kRowsTop = 219, kRowsHeight = 200;
constexpr float kPrizeCaptionY = 445, kPrizeY = 485, kItemsY = 565;
constexpr float kPrizeButtonsY = 655, kPlainButtonsY = 479;
// Measured from the button row. On the plain panel the row lies at 300 - 479 = -179 and restart at
// -249, so its lower edge at -274 still fits above the panel's edge at -300.
constexpr float kRestartBelow = 70;
constexpr float kButtonX = 120;  // the double-prize button on the left, home on the right
constexpr Vec2 kButtonSize{220, 60};
constexpr float kPrizeGap = 150;  // between the centres of the prize lines shown

constexpr Color kLoseHeading{0.95f, 0.4f, 0.36f, 1};
constexpr Color kChestTint{0.9f, 0.62f, 0.3f, 1};

// Decides the panel's height, the heading, the home button's caption and whether the prize nodes
// and the double-prize button exist at all. A new kind that pays a prize must be added here, or
// ShowPrize returns without showing anything.
bool HasPrizes(ResultPanel p) {
    return p == ResultPanel::WinSolo || p == ResultPanel::WinTeam || p == ResultPanel::SecretWin ||
           p == ResultPanel::Draw;
}

std::string Heading(ResultPanel p) {
    if (p == ResultPanel::Draw) return "DRAW";
    return HasPrizes(p) ? "YOU WIN" : "YOU LOSE";
}

// A prize line, hidden until there is a prize for it; the amount's node is returned.
Node& PrizeLine(Node& parent, std::string name, std::string icon, Color tint) {
    Node& amount = AddPrizeLine(parent, std::move(name), std::move(icon), tint);
    // The parent is the whole line, so the icon goes with the amount. SetLine and HideLine switch
    // the same parent.
    amount.parent()->SetActive(false);
    return amount;
}

// A prize line with its amount; a coin, crystal or chest line is hidden for none, while the
// event's lines show even a nothing.
void SetLine(Node* amount, std::int32_t value, bool showNone = false) {
    if (!amount) return;
    amount->SetText(std::to_string(value));
    // A value of 0 normally hides the line, since an amount of nothing is no prize. With showNone
    // the line stays and reads "0".
    amount->parent()->SetActive(value != 0 || showNone);
}

void HideLine(Node* amount) {
    if (amount) amount->parent()->SetActive(false);
}

// A button with its label and icon, all at one opacity.
void SetOpacity(Node& button, float alpha) {
    button.color.a = alpha;
    // Reaches direct children only; a node nested deeper would keep its own opacity.
    for (const auto& child : button.Children())
        child->color.a = alpha;
}

}  // namespace

std::string_view ResultPanelName(ResultPanel panel) {
    // There is no default label, so a compiler that checks enum switches can point out a panel
    // kind added without a name.
    switch (panel) {
        case ResultPanel::WinSolo:
            return "winSoloPanel";
        case ResultPanel::LoseSolo:
            return "loseSoloPanel";
        case ResultPanel::WinTeam:
            return "winTeamPanel";
        case ResultPanel::LoseTeam:
            return "loseTeamPanel";
        case ResultPanel::SecretWin:
            return "secretWinPanel";
        case ResultPanel::Draw:
            return "drawPanel";
        case ResultPanel::TutorialEnd:
            return "tutorialDeadPanel";
        case ResultPanel::None:
            break;
    }
    return "";
}

DeadPanelNodes BuildDeadPanel(Node& parent, ResultPanel kind) {
    const bool prizes = HasPrizes(kind);
    const float height = prizes ? kPrizeHeight : kPlainHeight;
    const float top = height / 2;
    // Turns a distance below the window's top edge into a y measured from its centre: on the 800
    // high panel, 50 below the top is 400 - 50 = 350.
    const auto at = [top](float below) { return top - below; };

    DeadPanelNodes n;
    Node& panel =
        AddModalPanel(parent, std::string(ResultPanelName(kind)), 0.6f, {0, 0}, {kWidth, height});
    n.panel = &panel;
    n.heading = &Bold(AddText(panel, "heading", Heading(kind), {0, at(kHeadingY)}, {460, 60}, 44));
    n.heading->color = prizes ? kGold : kLoseHeading;
    // A draw counts as a prize panel and was given gold just above, so this must come after that
    // choice.
    if (kind == ResultPanel::Draw) n.heading->color = kWhite;
    n.levelText = &Bold(AddText(panel, "levelText", "", {0, at(kTitleY)}, {440, 38}, 28));
    n.targetCaption = &AddText(panel, "targetCaption", "TARGET", {0, at(kCaptionY)}, {220, 16}, 12);
    n.targetCaption->color = kCaptionText;
    n.targetPointText =
        &Bold(AddText(panel, "targetPointText", "", {0, at(kTargetY)}, {220, 32}, 22));

    // Both score layouts are built and hidden, because the mode is not known here. SetPanelInfo
    // shows one of them each time it runs.
    for (const bool team : {false, true}) {
        Node& holder = panel.AddChild(team ? "teamRows" : "soloRows");
        holder.layer = Layer::Control;
        holder.SetActive(false);
        const auto rows = BuildScoreRows(holder, team, at(kRowsTop), kRowsHeight, [team](int r) {
            return (team ? "team" : "player") + std::to_string(r) + "Score";
        });
        // The target arrays have four solo and two partnership places, so BuildScoreRows must not
        // return more rows than that.
        for (std::size_t r = 0; r < rows.size(); ++r)
            (team ? n.teamScore[r] : n.playerScore[r]) = rows[r];
        (team ? n.teamRows : n.soloRows) = &holder;
    }

    const float buttonsY = at(prizes ? kPrizeButtonsY : kPlainButtonsY);
    if (prizes) {
        n.prizeCaption =
            &AddText(panel, "prizeCaption", "PRIZE", {0, at(kPrizeCaptionY)}, {220, 20}, 16);
        n.prizeCaption->color = kCaptionText;
        n.prizeCaption->SetActive(false);
        Node& lines = panel.AddChild("prizes");
        lines.layer = Layer::Control;
        lines.position = {0, at(kPrizeY)};
        n.rewardGoldText = &PrizeLine(lines, "rewardGoldText", "ui/coin", kGold);
        n.rewardCrystalText = &PrizeLine(lines, "rewardCrystalText", "ui/crystal", kCrystalBlue);
        n.rewardChestText = &PrizeLine(lines, "rewardChestText", "ui/chest", kChestTint);
        n.redChip = &PrizeLine(lines, "redChip", "ui/chip", kRedChip);
        n.blueChip = &PrizeLine(lines, "blueChip", "ui/chip", kBlueChip);
        n.greenChip = &PrizeLine(lines, "greenChip", "ui/chip", kGreenChip);
        for (int i = 1; i <= 2; ++i) {
            Node& holder = AddPicture(panel, "itemHolder" + std::to_string(i), "ui/circle",
                                      {i == 1 ? -48.0f : 48.0f, at(kItemsY)}, {84, 84});
            holder.color = kFrameShade;
            holder.SetActive(false);
            (i == 1 ? n.itemicon_1 : n.itemicon_2) =
                &AddPicture(holder, "itemicon_" + std::to_string(i), "", {0, 0}, {70, 70});
        }
        n.x2RewardButton =
            &AddTintedButton(panel, "x2RewardButton", "x2 PRIZE", {-kButtonX, buttonsY},
                             kButtonSize, kGoGreen, 27, nullptr);
        // Moves the label right to make room for the video icon on the button's left side.
        n.x2RewardButton->Find("label")->position.x = 20;
        AddPicture(*n.x2RewardButton, "video", "ui/play", {-76, 0}, {36, 36});
        n.x2RewardButton->SetActive(false);
    }
    n.homeButton = &AddButton(panel, "homeButton", prizes ? "CLAIM" : "MENU", {0, buttonsY},
                              kButtonSize, nullptr);
    // On the secret win panel restartButton stays null, which is why SetPanelInfo tests it before
    // use.
    if (kind != ResultPanel::SecretWin)
        n.restartButton = &AddButton(panel, "restartButton", "RESTART",
                                     {0, buttonsY - kRestartBelow}, {180, 50}, nullptr);
    return n;
}

// The game, the result and the scene manager are held by reference and must outlive the panel. The
// node pointers are copied, so the nodes have to stay in the scene as long as the panel is used.
DeadPanel::DeadPanel(GameController& game, MatchResult& result, SceneManager& scenes,
                     const DataManager* data, DeadPanelNodes nodes)
    : game_(game), result_(result), scenes_(scenes), data_(data), nodes_(nodes) {}

void DeadPanel::Open() {
    nodes_.panel->SetActive(true);
    SetPanelInfo();
}

void DeadPanel::CentreHome() {
    // Moves only x; the height of the button row is left as it was set.
    nodes_.homeButton->position.x = 0;
}

void DeadPanel::SetPanelInfo() {
    const MatchKind& kind = game_.kind;
    const bool flash = game_.gameMode == GameMode::flashMode;
    // A finished event match always shows its last round.
    const std::string rounds = std::to_string(kind.eventProfile.limitRound);
    nodes_.targetPointText->SetText(flash ? "Round " + rounds + "/" + rounds
                                          : std::to_string(game_.targetPoint));
    // In flashMode the text holds a round count such as "Round 5/5" instead of a target score, so
    // the caption above it would not fit.
    nodes_.targetCaption->SetActive(!flash);

    const bool team = !IsSoloScored(game_.gameMode);
    nodes_.soloRows->SetActive(!team);
    nodes_.teamRows->SetActive(team);
    if (team)
        FillScoreRows(game_, true, nodes_.teamScore);
    else
        FillScoreRows(game_, false, nodes_.playerScore);

    nodes_.levelText->SetText(MatchTitle(game_));

    // Seats in the solo-scored modes, sides in the partnership modes.
    const auto& points = game_.teamPoint;
    // Partnership modes look at the first two entries only; entries 2 and 3 belong to no side
    // there and must not take part in the maximum or the count.
    const auto end = points.begin() + (team ? 2 : 4);
    const std::int32_t top = *std::max_element(points.begin(), end);
    const bool humanOnTop = points[0] == top;
    const bool alone = std::count(points.begin(), end, top) == 1;
    Node* x2 = nodes_.x2RewardButton;
    if (humanOnTop && alone) {
        if (x2) {
            x2->SetActive(true);
            // Home mirrors the double-prize button: with that one at x = -120, home goes to 120 at
            // the same height.
            nodes_.homeButton->position = {-x2->position.x, x2->position.y};
        }
        SetMultipleRewardButton();
        SetRewardInfo();
        // Daily course and weekly matches offer no doubling. This has to follow the lines above,
        // because it takes back the button they showed and the place they gave to home.
        if (kind.isPlayDailyCourse || kind.isWeeklyChallenge) {
            if (x2) x2->SetActive(false);
            CentreHome();
        }
    } else if (humanOnTop) {
        if (x2) x2->SetActive(false);
        // A shared top still shows the prize, but only at its single value and without the button
        // to double it.
        SetRewardInfo();
        CentreHome();
    } else if (nodes_.restartButton && !RestartOffered(game_)) {
        nodes_.restartButton->SetActive(false);
    }
}

void DeadPanel::ShowPrize(std::int32_t times) {
    if (!nodes_.rewardGoldText) return;  // a lose panel
    SetPrizeLines(times);
    // Works on the lines, not the amounts, and needs their visibility already settled by
    // SetPrizeLines. The returned number decides whether the caption has anything to stand over.
    const std::size_t lines =
        CentreShown({nodes_.rewardGoldText->parent(), nodes_.rewardCrystalText->parent(),
                     nodes_.rewardChestText->parent(), nodes_.redChip->parent(),
                     nodes_.blueChip->parent(), nodes_.greenChip->parent()},
                    kPrizeGap);
    // A match of no prize (a free match, a course stage) shows no empty prize box.
    nodes_.prizeCaption->SetActive(lines > 0 || nodes_.itemicon_1->parent()->active() ||
                                   nodes_.itemicon_2->parent()->active());
}

void DeadPanel::SetPrizeLines(std::int32_t times) {
    const MatchKind& kind = game_.kind;
    const NoelLevelProfile& event = kind.eventProfile;
    if (kind.isEvent) {
        const auto& points = game_.teamPoint;
        const bool drawn = game_.gameMode == GameMode::flashMode && SharedTopScore(points);
        if (drawn) {
            // A drawn event match pays only the draw reward, so its gold line is shown even at 0
            // and the others are hidden.
            SetLine(nodes_.rewardGoldText, times * event.drawReward.amount, true);
            for (Node* line : {nodes_.rewardCrystalText, nodes_.rewardChestText, nodes_.redChip,
                               nodes_.blueChip, nodes_.greenChip})
                HideLine(line);
            return;
        }
        // The crystal line is left as it was.
        HideLine(nodes_.rewardGoldText);
        HideLine(nodes_.rewardChestText);
        SetLine(nodes_.redChip, times * event.currencyReward_1, true);
        SetLine(nodes_.blueChip, times * event.currencyReward_2, true);
        SetLine(nodes_.greenChip, times * event.currencyReward_3, true);
        return;
    }
    // The same nodes serve event and ordinary matches, so the chip lines are put away before the
    // level's own rewards are filled in. With times at 2, a gold reward of 50 reads 100.
    for (Node* chip : {nodes_.redChip, nodes_.blueChip, nodes_.greenChip})
        HideLine(chip);
    const LevelProfile& profile = game_.CurrentProfile();
    SetLine(nodes_.rewardGoldText, times * profile.goldReward);
    SetLine(nodes_.rewardCrystalText, times * profile.crystalReward);
    SetLine(nodes_.rewardChestText, times * profile.chestReward);
    ShowItems();
}

void DeadPanel::ShowItems() {
    const LevelProfile& profile = game_.CurrentProfile();
    LevelItemIcons icons;
    // Item icons are looked up for Easy levels only. Otherwise the icons keep their defaults, and
    // each holder is hidden when its picture is empty. The items do not depend on times, so
    // doubling leaves them alone.
    if (data_ && profile.difficultLevel == DifficultLevel::Easy)
        icons = ItemsUnlockedAtLevel(*data_, profile.level);
    nodes_.itemicon_1->picture = icons.avatar;
    nodes_.itemicon_2->picture = icons.cardOrBoard;
    for (Node* icon : {nodes_.itemicon_1, nodes_.itemicon_2})
        icon->parent()->SetActive(!icon->picture.empty());
}

void DeadPanel::SetMultipleRewardButton() {
    Node* x2 = nodes_.x2RewardButton;
    if (!x2) return;
    const bool doubled = result_.watchedAds;
    // Only a prize already doubled disables the button; a video that is not ready merely dims it.
    // The opacity is that of the moment of the call, so a later change in readiness shows after
    // the next call.
    x2->button->interactable = !doubled;
    SetOpacity(*x2, !doubled && result_.VideoReady() ? 1.0f : 0.5f);
}

void DeadPanel::LoadScene(std::string_view sceneName) {
    MatchKind& kind = game_.kind;
    // Cleared before the load, so the next scene does not take the finished match's kind for its
    // own. The flags isCompleteTutorial, hasLoseDailyCourse and moveStar are left alone, because
    // MainUIHandler::Start still reads them.
    kind.isPlayDailyCourse = kind.isWeeklyChallenge = kind.isEvent = false;
    scenes_.LoadScene(sceneName);
}

}  // namespace spades
