/*
 * Shows one campaign level and starts its match, as a normal or a secret popup chosen at
 * construction. Build makes the nodes once; each opening then runs init, which has the campaign
 * prepare the entry, and SetUI, which copies it and fills the nodes. A secret popup also registers
 * with the loop while open, so Update can redraw its countdown and switch between the main content
 * and the waiting view. The requirement and lock checks leave their results in enoughStage and
 * canPlay, which Play consults before it fills the match settings and loads the scene.
 */
#include "campaign/CampaignPanelController.h"

#include <algorithm>
#include <string>

#include "campaign/CampaignRules.h"
#include "campaign/ModeText.h"
#include "campaign/OpponentFrames.h"
#include "ui/NodeKit.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {

Node& Group(Node& parent, std::string name, Vec2 at = {}) {
    Node& n = parent.AddChild(std::move(name));
    n.position = at;
    return n;
}

constexpr float kPrizeGap = 150;
constexpr float kItemGap = 96;

}  // namespace

CampaignPanelController::CampaignPanelController(Node& root, PopupHost& host,
                                                 CampaignContext context, bool secret,
                                                 std::function<void()> leave, PanelLooks panelLooks)
    : looks(std::move(panelLooks)),
      host_(host),
      context_(context),
      secret_(secret),
      leave_(std::move(leave)) {
    Build(root);
}

CampaignPanelController::~CampaignPanelController() {
    // A popup destroyed while still open would otherwise leave the loop with a dangling pointer.
    if (ticking_) context_.loop.Remove(this);
}

void CampaignPanelController::Build(Node& root) {
    AddBackdrop(root, "backdrop", {0, 0, 0, 0.8f});
    AddWindow(root, "window", {0, 0}, kPopupWindow).color.a = 1;
    const std::string prefix = secret_ ? "Secret" : "Campaign";
    if (secret_) {
        Bold(AddText(root, "title", "SECRET LEVEL", {0, 385}, {460, 48}, 34)).color = kGold;
    } else {
        levelText = &Bold(AddText(root, "levelText", "", {0, 385}, {460, 48}, 34));
        starBar = &Group(root, "starBar", {0, 336});
        // The marks have no place yet; SetProgressBar spreads them according to the tier shown.
        for (int i = 0; i < 3; ++i)
            AddPicture(*starBar, "mark" + std::to_string(i), "ui/star", {}, {40, 40});
    }
    // The secret popup's content sits in a group of its own so the waiting view can replace it as
    // a whole. The close button goes under the root and stays in both views.
    Node& main = secret_ ? Group(root, "mainPopup") : root;
    if (secret_) mainPopup = &main;

    modeText = &Bold(AddText(main, "modeText", "", {0, 290}, {470, 34}, 22));
    ruleText = &AddText(main, "ruleText", "", {0, 246}, {440, 56}, 18);

    AddOpponentFrames(main, 108, bot, botDifficultBar);

    requirePanel = &AddPicture(main, "requirePanel", "ui/panel", {0, -38}, {440, 60});
    // SetRequirement finds these four children by index: met, notMet, star, text. Adding or
    // reordering one here means changing the indices there.
    AddPicture(*requirePanel, "met", "ui/check", {-186, 0}, {36, 36}).color = {0.4f, 0.9f, 0.5f, 1};
    AddPicture(*requirePanel, "notMet", "ui/lock", {-186, 0}, {34, 34});
    AddPicture(*requirePanel, "star", "ui/star", {98, 0}, {34, 34}).color = kGold;
    Bold(AddText(*requirePanel, "text", "", {-18, 0}, {250, 40}, 24));

    Node& prizes = Group(main, "prizes", {0, -120});
    rewardGoldText = &AddPrizeLine(prizes, "rewardGoldText", "ui/coin", kGold);
    rewardCrystalText =
        &AddPrizeLine(prizes, "rewardCrystalText", "ui/crystal", {0.45f, 0.85f, 1, 1});
    rewardChestText = &AddPrizeLine(prizes, "rewardChestText", "ui/chest", {0.9f, 0.62f, 0.3f, 1});

    for (int i = 1; i <= 2; ++i) {
        // Both holders start at the same spot; SetPrizes hides the empty ones and spaces out the
        // rest.
        Node& holder =
            AddPicture(main, "itemHolder" + std::to_string(i), "ui/circle", {0, -205}, {84, 84});
        holder.color = kFrameShade;
        (i == 1 ? itemicon_1 : itemicon_2) =
            &AddPicture(holder, "itemicon_" + std::to_string(i), "", {0, 0}, {70, 70});
    }

    if (secret_) {
        availablePanel = &AddPicture(main, "availablePanel", "ui/panel", {0, 336}, {320, 54});
        AddText(*availablePanel, "caption", "OPENS IN", {-72, 0}, {140, 40}, 20);
        availableText =
            &Bold(AddText(*availablePanel, "availableText", "", {70, 0}, {150, 44}, 28));
        availablePanel->SetActive(false);
    }

    playButton =
        &AddButton(main, prefix + "PlayButton", "PLAY", {0, -300}, {260, 72}, [this] { Play(); });
    Node& label = *playButton->Find("label");
    label.color = kWhite;
    label.text->fontSize = 32;

    if (secret_) {
        popupWaiting = &Group(root, "popupWaiting", {0, -100});
        Bold(AddText(*popupWaiting, "won", "You won this level!", {0, 250}, {460, 40}, 28));
        AddText(*popupWaiting, "wait", "It opens again in", {0, 180}, {460, 36}, 22);
        counterText = &Bold(AddText(*popupWaiting, "counterText", "", {0, 110}, {460, 64}, 52));
        counterText->color = kCountdown;
        AddPicture(*popupWaiting, "fillTrack", "ui/panel", {0, 20}, {384, 36}).color = kFrameShade;
        secretFillBar = &AddPicture(*popupWaiting, "secretFillBar", "ui/white", {0, 20}, {368, 22});
        secretFillBar->color = kGold;
        popupWaiting->SetActive(false);
    }

    AddButton(root, prefix + "Close", "CLOSE", {0, -385}, {180, 52}, [this] { leave_(); });
}

void CampaignPanelController::OnOpen() {
    back_ = context_.backKeys.Push([this] { leave_(); });
    // The flag keeps a second opening without a close from registering with the loop twice. A
    // normal level has no countdown and never ticks.
    if (secret_ && !ticking_) {
        context_.loop.Add(this);
        ticking_ = true;
    }
    init(level_);
}

void CampaignPanelController::OnClose() {
    back_.Release();
    if (ticking_) context_.loop.Remove(this);
    ticking_ = false;
}

// Runs on each loop tick while a secret popup is open, and once from SetUI so the first view is
// already right. The last result picks the view: a won level waits, others show the main content.
void CampaignPanelController::Update() {
    if (!data.lastGameWon)
        SetAvailablePanel();
    else
        SetSecretWaitingPopup();
}

void CampaignPanelController::init(std::int32_t campaignID) {
    index_ = context_.campaign.OpenLevel(campaignID);
    // For an unknown level the nodes keep their former content, and the empty index makes Play
    // refuse.
    if (!index_) return;
    SetUI(context_.campaign.Data().data.profileList[*index_]);
}

void CampaignPanelController::SetUI(const LevelProfile& profile) {
    // The copy is what later ticks and Play work from, so changes to the list show only after
    // another init.
    data = profile;
    // Must be set before the Update call below, which compares it with the current time.
    if (secret_) date = LockEnd(profile);
    SetPrizes(profile);
    SetRequirement(profile);
    ShowOpponents(bot, botDifficultBar, profile, context_.campaign.Data().AvatarItemData,
                  {profile.bot1ID, profile.bot2ID, profile.bot3ID});
    if (const auto lines = ModeText(profile.mode, profile.targetPoint)) {
        modeText->SetText(lines->modeText);
        ruleText->SetText(lines->ruleText);
    }
    ShowAlly(bot, botDifficultBar, profile.teammate, looks);
    if (!secret_) {
        // No lock applies to a normal level, so the requirement alone decides in Play.
        canPlay = true;
        levelText->SetText("LEVEL " + std::to_string(profile.level));
        SetProgressBar(profile);
    } else {
        Update();
    }
}

void CampaignPanelController::SetPrizes(const LevelProfile& profile) {
    for (const auto& [text, amount] : {std::pair{rewardGoldText, profile.goldReward},
                                       std::pair{rewardCrystalText, profile.crystalReward},
                                       std::pair{rewardChestText, profile.chestReward}}) {
        text->SetText(std::to_string(amount));
        // The parent is the whole prize line, so a zero amount hides its icon too, and the lines
        // left are centred below.
        text->parent()->SetActive(amount != 0);
    }
    // Items unlocked by this level show with its first tier only; a board takes the slot of a
    // card design.
    LevelItemIcons icons;
    // On later tiers the icons stay empty, which hides both holders and clears hasItemToUnlock.
    if (profile.difficultLevel == DifficultLevel::Easy)
        icons = ItemsUnlockedAtLevel(context_.campaign.Data(), profile.level);
    itemicon_1->picture = icons.avatar;
    itemicon_2->picture = icons.cardOrBoard;
    itemicon_1->parent()->SetActive(!itemicon_1->picture.empty());
    itemicon_2->parent()->SetActive(!itemicon_2->picture.empty());
    CentreShown({rewardGoldText->parent(), rewardCrystalText->parent(), rewardChestText->parent()},
                kPrizeGap);
    CentreShown({itemicon_1->parent(), itemicon_2->parent()}, kItemGap);
    // Written to the shared match settings as soon as the level is shown, not when Play is
    // pressed.
    context_.game.kind.hasItemToUnlock =
        !itemicon_1->picture.empty() || !itemicon_2->picture.empty();
}

void CampaignPanelController::SetRequirement(const LevelProfile& profile) {
    const bool star = profile.type == RequireType::Star;
    const bool met = RequirementMet(profile, context_.campaign.Data().data);
    (met ? looks.avaiableBG : looks.unAvaiableBG).ApplyTo(*requirePanel);
    requirePanel->Child(0)->SetActive(met);
    requirePanel->Child(1)->SetActive(!met);
    requirePanel->Child(2)->SetActive(star);
    Node& text = *requirePanel->Child(3);
    // An amount of 12 reads "REQUIRE: 12" beside the star icon, or "REQUIRE: Lv12" for a stage
    // level.
    text.SetText("REQUIRE: " + std::string(star ? "" : "Lv") +
                 std::to_string(profile.amountOfRequire));
    text.color = met ? kRequireMet : kRequireUnmet;
    (met ? looks.avaiableButton : looks.unAvaiableButton).ApplyTo(*playButton);
    // Set for stage levels only; for a star level Play compares the star count itself.
    if (!star) enoughStage = met;
}

void CampaignPanelController::SetProgressBar(const LevelProfile& profile) {
    const int tier = static_cast<int>(profile.difficultLevel);
    // Marks up to the shown tier; those before it are finished, and so is the shown one once
    // Hard has been won.
    for (int i = 0; i < 3; ++i) {
        Node& mark = *starBar->Child(static_cast<std::size_t>(i));
        mark.SetActive(i <= tier);
        // Centres the visible marks 48 apart: tier 1 puts two at -24 and 24, tier 2 puts three at
        // -48, 0 and 48.
        mark.position.x = 48.0f * (static_cast<float>(i) - static_cast<float>(tier) / 2);
        const bool finished = i < tier || (i == tier && profile.isPlayed && tier == 2);
        (finished ? looks.completeBar : looks.currentBar)[static_cast<std::size_t>(i)].ApplyTo(
            mark);
    }
}

void CampaignPanelController::SetAvailablePanel() {
    popupWaiting->SetActive(false);
    mainPopup->SetActive(true);
    const DateTime now = Now();
    // An entry without a lock end counts as unlocked.
    const bool lockOver = !date || now >= *date;
    const bool met = RequirementMet(data, context_.campaign.Data().data);
    canPlay = lockOver && met;
    // Shown only when the requirement is met and the lock still runs, which also guarantees that
    // date holds a value when it is read below. With the requirement unmet no countdown appears.
    availablePanel->SetActive(!canPlay && met);
    if (availablePanel->active()) {
        looks.notAvailableSprite.ApplyTo(*availablePanel);
        availableText->SetText(
            TimeLeftText(std::chrono::duration_cast<std::chrono::milliseconds>(*date - now)));
        availableText->color = kCountdown;
    }
    // While only the lock runs a star level keeps its bright button, a stage level does not.
    const bool bright = canPlay || (met && data.type == RequireType::Star);
    (bright ? looks.avaiableButton : looks.unAvaiableButton).ApplyTo(*playButton);
}

void CampaignPanelController::SetSecretWaitingPopup() {
    popupWaiting->SetActive(true);
    mainPopup->SetActive(false);
    const DateTime now = Now();
    // Once the wait is over SetAvailablePanel undoes the two switches above within the same call,
    // so the view changes without waiting for another tick.
    if (!date || now >= *date) {
        SetAvailablePanel();
        return;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*date - now);
    counterText->SetText(TimeLeftText(left));
    const double hours = std::chrono::duration<double, std::ratio<3600>>(left).count();
    const double lock = context_.campaign.Data().secretCampaignWinLockTime;
    // The bar shows the share of the lock still to run: 6 hours left of 24 fill a quarter. The
    // clamp covers a remainder longer than the lock, and a lock of zero empties the bar instead of
    // dividing by it.
    secretFillBar->fillAmount =
        lock > 0 ? static_cast<float>(std::clamp(hours / lock, 0.0, 1.0)) : 0;
}

void CampaignPanelController::Play() {
    const PlayerData& profile = context_.campaign.Data().data;
    // Stars are counted afresh at the press, while a stage level relies on the flag from
    // SetRequirement. Both also need canPlay, which holds a secret level back while its lock runs.
    const bool allowed =
        (data.type == RequireType::Star ? profile.star >= data.amountOfRequire : enoughStage) &&
        canPlay;
    if (!allowed || !index_) return;
    MatchKind& kind = context_.game.kind;
    kind.levelProfile = data;
    kind.campaignIndex = static_cast<std::int32_t>(*index_);
    // Clears the other match kinds, which could otherwise remain set from an earlier match.
    kind.isPlayDailyCourse = kind.isWeeklyChallenge = kind.isEvent = false;
    // The settings are complete before the popup closes and the scene changes.
    host_.Close();
    context_.scenes.LoadScene(SceneNames::MainScene);
}

}  // namespace spades
