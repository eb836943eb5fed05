/*
 * Shows the day's course one stage at a time and turns presses into a match start or a prize
 * claim. Build creates the nodes once; each OnOpen loads the course, picks a stage and calls
 * SetUI, which redraws everything for `index`. The arrows change `index` and go through SetUI
 * again, while a claim refreshes only the play status. Locks, wins and claims are decided by the
 * shared DailyCourse, so this class holds just the selected stage and copies for display.
 */
#include "features/DailyCoursePopupController.h"

#include <string>

#include "campaign/CampaignRules.h"
#include "campaign/ModeText.h"
#include "features/PrizeLooks.h"
#include "profile/Catalogue.h"
#include "ui/NodeKit.h"
#include "ui/NumberText.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {

constexpr float kTrackWidth = 320;
constexpr float kPrizeSpacing = 150;

Node& BigButton(Node& parent, std::string name, std::string caption, Vec2 at,
                std::function<void()> onClick, Color tint) {
    Node& b =
        AddButton(parent, std::move(name), std::move(caption), at, {260, 72}, std::move(onClick));
    b.color = tint;
    Node& label = *b.Find("label");
    label.color = kWhite;
    label.text->fontSize = 30;
    return b;
}

}  // namespace

// `draws_` reads the member `context_` because the parameter has been moved from by then. Members
// are initialised in declaration order, so `context_` has to stay declared ahead of `draws_`.
DailyCoursePopupController::DailyCoursePopupController(Node& root, PopupHost& host,
                                                       const DailyCourseTables& tables,
                                                       DailyCourseContext context,
                                                       CourseLooks courseLooks)
    : looks(std::move(courseLooks)),
      host_(host),
      context_(std::move(context)),
      draws_(tables, context_.data.AvatarItemData, context_.random) {
    Build(root);
}

// Covers a popup destroyed while still open, when OnClose has not taken it off the loop.
DailyCoursePopupController::~DailyCoursePopupController() {
    if (ticking_) context_.loop.Remove(this);
}

void DailyCoursePopupController::Build(Node& root) {
    AddBackdrop(root, "backdrop", {0, 0, 0, 0.8f});
    AddWindow(root, "window", {0, 0}, kPopupWindow).color.a = 1;
    Bold(AddText(root, "title", "DAILY COURSE", {0, 385}, {460, 48}, 34)).color = kGold;

    campaignText = &Bold(AddText(root, "campaignText", "", {0, 330}, {260, 40}, 26));
    lastArrow =
        &AddButton(root, "CourseLast", "<", {-195, 330}, {70, 52}, [this] { LastCampaign(); });
    nextArrow =
        &AddButton(root, "CourseNext", ">", {195, 330}, {70, 52}, [this] { NextCampaign(); });

    AddPicture(root, "progressTrack", "ui/white", {0, 275}, {kTrackWidth, 10}).color = kFrameShade;
    progressBar = &AddPicture(root, "progressBar", "ui/white", {0, 275}, {kTrackWidth, 10});
    progressBar->color = kGold;
    progressBar->fillAmount = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // Puts the markers at -160, 0 and 160: the two ends and the middle of the track.
        const float x = kTrackWidth / 2 * (static_cast<float>(i) - 1);
        courseList[i] =
            &AddPicture(root, "stage" + std::to_string(i + 1), "ui/circle", {x, 275}, {40, 40});
        Bold(AddText(*courseList[i], "number", std::to_string(i + 1), {0, 0}, {36, 36}, 20)).color =
            kButtonText;
        completeList[i] =
            &AddPicture(root, "won" + std::to_string(i + 1), "ui/check", {x + 18, 293}, {30, 30});
        completeList[i]->color = {0.4f, 0.9f, 0.5f, 1};
    }

    modeText = &Bold(AddText(root, "modeText", "", {0, 222}, {470, 34}, 22));
    ruleText = &AddText(root, "ruleText", "", {0, 180}, {440, 56}, 18);

    AddOpponentFrames(root, 40, bot, botDifficultBar);

    // SetPlayStatus reaches these texts by position: child 0 is the countdown, child 1 the
    // caption. Adding a child ahead of them would send the text to the wrong node.
    timePanel = &AddPicture(root, "timePanel", "ui/panel", {0, 40}, {440, 190});
    timePanel->color = looks.panel.notAvailableSprite.color;
    Bold(AddText(*timePanel, "countdown", "", {0, -25}, {400, 64}, 52)).color = kCountdown;
    Bold(AddText(*timePanel, "caption", "", {0, 45}, {400, 40}, 24));
    timePanel->SetActive(false);

    AddText(root, "prizeCaption", "COURSE PRIZE", {0, -95}, {300, 30}, 20).color = kCaptionTint;
    tooltipPanel = &AddPicture(root, "tooltipPanel", "ui/panel", {0, -142}, {440, 64});
    tooltipPanel->color = kFrameShade;
    // The three texts must be added before the three icons, both in the order coins, crystals,
    // tickets. SetTooltipPanel pairs child i with child i + 3.
    for (const char* name : {"coinText", "crystalText", "ticketText"})
        Bold(AddText(*tooltipPanel, name, "", {}, {104, 40}, 24, TextAlign::Left));
    for (const Look* icon : {&kCoinLook, &kCrystalLook, &kTicketLook})
        icon->ApplyTo(AddPicture(*tooltipPanel, "icon", "", {}, {36, 36}));

    // PLAY and CLAIM share one spot; SetPlayStatus shows at most one of them.
    playButton = &BigButton(
        root, "CoursePlayButton", "PLAY", {0, -255}, [this] { Play(); },
        looks.panel.avaiableButton.color);
    claimButton = &BigButton(
        root, "CourseClaimButton", "CLAIM", {0, -255}, [this] { ClaimReward(); }, kAmber);
    claimButton->SetActive(false);

    AddButton(root, "CourseClose", "CLOSE", {0, -385}, {180, 52}, [this] { host_.Close(); });
}

// The course must be loaded before its flags, and the flags before a stage is chosen. SetUI comes
// last because it indexes the loaded stages.
void DailyCoursePopupController::OnOpen() {
    if (!ticking_) context_.loop.Add(this);
    ticking_ = true;
    InitData();
    context_.course.GetDailyCourseCampaignData();
    time = context_.course.state.dailyCourseDelayTime;
    // Counting down leaves `index` at the earliest stage not yet won. With only stage 1 won, it
    // goes 2, then 1, and stays there; with all three won it remains 2, the last stage.
    index = 2;
    for (int i = 2; i >= 0; --i)
        if (!context_.course.StageWon(static_cast<std::size_t>(i))) index = i;
    SetUI();
}

void DailyCoursePopupController::OnClose() {
    if (ticking_) context_.loop.Remove(this);
    ticking_ = false;
}

void DailyCoursePopupController::InitData() {
    context_.course.InitData(draws_);
}

// Needs a course of three stages in `state` and `index` from 0 to 2, as the stage is fetched
// without a range check. `data` is set first because the mode text and Play use it too.
void DailyCoursePopupController::SetUI() {
    data = context_.course.state.dailyCourseDataList[static_cast<std::size_t>(index)];
    SetAlly(data.teammate);
    SetTooltipPanel(context_.course.state.dailyCourseReward);
    SetPlayStatus();
    // The players' strengths, avatars and names (catalogue names, one word a line).
    const auto& avatars = context_.data.AvatarItemData;
    // An avatar id not found in the catalogue gives an empty name rather than a failure.
    const auto name = [&avatars](std::int32_t id) {
        const AvatarItem* a = FindById(avatars, id);
        return a ? DataManager::ConvertName(a->name) : std::string();
    };
    ShowOpponents(bot, botDifficultBar, data, avatars,
                  {name(data.bot1Avatar), name(data.bot2Avatar), name(data.bot3Avatar)});
    SetProgressBar();
    SetModeText(data.mode);
    lastArrow->SetActive(index > 0);
    nextArrow->SetActive(index < 2);
}

void DailyCoursePopupController::SetAlly(std::int32_t ally) {
    campaignText->SetText("COURSE " + std::to_string(index + 1) + "/3");
    ShowAlly(bot, botDifficultBar, ally, looks.panel);
}

// Amounts of zero take no slot. With coins and tickets only, `shown` is 2 and the slot centres are
// -75 and 75, so the coin icon lands at -115 and its text at -37. Dividing by 2.0f keeps the half
// step that an even number of prizes needs.
void DailyCoursePopupController::SetTooltipPanel(const DailyCourseReward& reward) {
    const std::array<std::int32_t, 3> amounts{reward.coinReward, reward.cashReward,
                                              reward.ticketReward};
    int shown = 0;
    for (const std::int32_t a : amounts)
        shown += a != 0;
    // The amounts shown stand side by side, centred.
    int slot = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        Node& text = *tooltipPanel->Child(i);
        Node& icon = *tooltipPanel->Child(i + 3);
        const bool show = amounts[i] != 0;
        text.SetActive(show);
        icon.SetActive(show);
        if (!show) continue;
        const float x = kPrizeSpacing * (static_cast<float>(slot++) - (shown - 1) / 2.0f);
        icon.position = {x - 40, 0};
        text.position = {x + 38, 0};
        text.SetText(GroupedNumber(amounts[i]));
    }
}

// LockLeft runs before `time` is read, since it may move the lock's end back.
void DailyCoursePopupController::SetPlayStatus() {
    DailyCourse& course = context_.course;
    const auto left = course.LockLeft();
    time = course.state.dailyCourseDelayTime;
    claimed = course.Claimed();
    const bool locked = left.count() > 0;
    if (locked) {
        // The frames are hidden and shown together, so the first one answers for all of them and
        // repeated calls under a lock skip the loop.
        if (bot[0]->active())
            for (Node* frame : bot)
                frame->SetActive(false);
        timePanel->Child(0)->SetText(TimeLeftText(left));
        timePanel->Child(1)->SetText(claimed ? "NEXT COURSE IN" : "COURSE LOCKED");
    } else {
        for (Node* frame : bot)
            frame->SetActive(true);
    }
    timePanel->SetActive(locked);
    const bool won = course.StageWon(static_cast<std::size_t>(index));
    // Both buttons need an unlocked, unclaimed course, and the selected stage being won decides
    // between them. After a claim neither shows, even on a won stage.
    claimButton->SetActive(!locked && !claimed && won);
    playButton->SetActive(!locked && !claimed && !won);
}

// The bar tests stage 2 before stage 1, so the furthest of these two wins sets its length. A win
// of stage 3 adds only its check mark.
void DailyCoursePopupController::SetProgressBar() {
    const DailyCourse& course = context_.course;
    for (std::size_t i = 0; i < 3; ++i) {
        (static_cast<int>(i) == index ? looks.selectPointer : looks.defaultPointer)
            .ApplyTo(*courseList[i]);
        completeList[i]->SetActive(course.StageWon(i));
    }
    // Up to the second marker once stage 1 is won, near the third once stage 2 is.
    progressBar->fillAmount = course.StageWon(1) ? 0.9f : course.StageWon(0) ? 0.5f : 0.0f;
}

void DailyCoursePopupController::SetModeText(GameMode mode) {
    if (const auto lines = ModeText(mode, data.targetPoint)) {
        modeText->SetText(lines->modeText);
        ruleText->SetText(lines->ruleText);
    }
}

// The course is asked again here, so a press does not depend on the button's visibility being up
// to date.
void DailyCoursePopupController::Play() {
    DailyCourse& course = context_.course;
    if (course.StageWon(static_cast<std::size_t>(index)) || course.Locked() || course.Claimed())
        return;
    context_.analytics.LogAnalyticsEvent(context_.analytics.dailyCourse);
    MatchKind& kind = context_.game.kind;
    kind.levelProfile = data;
    // The match kind is shared with other ways of starting a match, so their marks are reset along
    // with setting this one's. `courseLevel` counts from 1: `index` 0 is stored as 1.
    kind.campaignIndex = -1;
    kind.courseLevel = index + 1;
    kind.isPlayDailyCourse = true;
    kind.isWeeklyChallenge = kind.isEvent = kind.hasItemToUnlock = false;
    // `context_` is still used after Close, so this object has to outlive that call.
    host_.Close();
    context_.scenes.LoadScene(SceneNames::MainScene);
}

// The selected stage is tested first, so the grant does not run from a stage that is not won. The
// effects follow a successful grant and play only for currencies the prize holds.
void DailyCoursePopupController::ClaimReward() {
    DailyCourse& course = context_.course;
    if (!course.StageWon(static_cast<std::size_t>(index)) || !course.ClaimReward(context_.data))
        return;
    const DailyCourseReward& prize = course.state.dailyCourseReward;
    if (prize.coinReward != 0) MenuHooks::Run(context_.hooks.ClaimCoinRewardFx);
    if (prize.cashReward != 0) MenuHooks::Run(context_.hooks.ClaimCrystalRewardFx);
    if (prize.ticketReward != 0) MenuHooks::Run(context_.hooks.ClaimTicketRewardFx);
    time = course.state.dailyCourseDelayTime;
    claimed = true;
    // The claim has just locked the course, so this swaps CLAIM for the countdown to the next one.
    SetPlayStatus();
}

// Stops at the last stage instead of wrapping round.
void DailyCoursePopupController::NextCampaign() {
    if (index < 2) ++index;
    SetUI();
}

void DailyCoursePopupController::LastCampaign() {
    if (index > 0) --index;
    SetUI();
}

// The factory keeps its own copy of `context` but only a pointer to the tables, so the tables must
// outlive the registration. Without tables nothing is registered and the result is false.
bool RegisterDailyCoursePopup(PopupHost& host, const DailyCourseTables* tables,
                              DailyCourseContext context) {
    if (!tables) return false;
    host.Register(std::string(kDailyCoursePopup), [tables, context](Node& root, PopupHost& h) {
        return std::make_unique<DailyCoursePopupController>(root, h, *tables, context);
    });
    return true;
}

}  // namespace spades
