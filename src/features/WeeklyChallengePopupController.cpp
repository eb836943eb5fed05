/*
 * Draws the weekly challenge popup and turns its taps into calls on the weekly rules, keeping none
 * of those rules here. The node tree is built once; opening then picks either the main panel or a
 * waiting notice that asks the cloud again until the board and the match are there. SetUI is the
 * full redraw: it lets the rules settle the week first, then shows the play or the claim part from
 * the settled state. While the popup is open, Update watches the clock, the live rank and the high
 * score and redraws what they change. Several redraw methods find texts and pictures by child
 * position, so the order in which the build methods add nodes must match them.
 */
#include "features/WeeklyChallengePopupController.h"

#include <string>

#include "campaign/ModeText.h"
#include "features/PrizeLooks.h"
#include "features/WeeklyChallengeView.h"
#include "online/ChallengeClock.h"
#include "profile/Catalogue.h"
#include "ui/NodeKit.h"
#include "ui/NumberText.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {

// Taller than the other popups': the board and the week's match share it.
constexpr Vec2 kWeeklyWindow{520, 920};
constexpr Color kRowTint{1, 1, 1, 0.06f};
constexpr Color kPlayerRowTint{0.98f, 0.78f, 0.2f, 0.22f};
constexpr Color kVideoTint{0.2f, 0.45f, 0.85f, 1};
const Look kChestLook{"ui/chest", kGold};
const Look kMarkLook{"ui/circle", {0.35f, 0.4f, 0.5f, 1}};
// Places 1 to 5.
const std::array<Color, 5> kMedalTints{{{0.98f, 0.78f, 0.2f, 1},
                                        {0.78f, 0.8f, 0.84f, 1},
                                        {0.8f, 0.5f, 0.25f, 1},
                                        {0.35f, 0.6f, 0.9f, 1},
                                        {0.35f, 0.6f, 0.9f, 1}}};

// Row cells, left to right: medal or place, name, score, prize icon, prize amount.
constexpr float kPlaceX = -205, kNameX = -70, kScoreX = 80, kIconX = 145, kAmountX = 200;
constexpr float kNameWidth = 210;
// Row i stands at -8 - 34 * i, so the fifth row (i = 4) is at -144, just above the fixed row at
// -176 for the lower places. A larger step would run the rows into it.
constexpr float kRowsTop = -8, kRowStep = 34;
constexpr float kPartSpacing = 115;
constexpr double kAskAgainSeconds = 5;  // while the notice shows

const char* const kWeekEndsIn = "WEEK ENDS IN";
const char* const kNextWeekIn = "NEXT WEEK IN";
const char* const kNoPrize = "No prize this week. The next week starts at 01:00.";
const char* const kTicketRules = "1 ticket an attempt; every week's end brings 5 more.";

// A medal with its place on it, hidden.
Node& AddMedal(Node& parent, std::string name, Vec2 at, float size) {
    // The place text has to be the medal's first child, since ShowMedal writes to Child(0).
    Node& medal = AddPicture(parent, std::move(name), "ui/circle", at, {size, size});
    Bold(AddText(medal, "place", "", {0, 0}, {size, size}, size * 0.55f)).color = kButtonText;
    medal.SetActive(false);
    return medal;
}

// A place outside 1 to 5 hides the medal and returns before the tint table is indexed; place 0
// would otherwise index far past its end. Place 3 takes tint 2 and the text "3".
void ShowMedal(Node& medal, int place) {
    medal.SetActive(place >= 1 && place <= 5);
    if (!medal.active()) return;
    medal.color = kMedalTints[static_cast<std::size_t>(place - 1)];
    medal.Child(0)->SetText(std::to_string(place));
}

// A crystal, a coin and an item part side by side under `parent`, as the prize panels show them.
Node& AddPrizeParts(Node& parent, std::string name, Vec2 at) {
    // The children are added as crystal, coin, item, the same order as the amounts in
    // ShowPrizeParts, which pairs them by index.
    Node& parts = parent.AddChild(std::move(name));
    parts.layer = Layer::Control;
    parts.position = at;
    for (const Look* look : {&kCrystalLook, &kCoinLook}) {
        Node& part = parts.AddChild(look == &kCrystalLook ? "crystalPart" : "coinPart");
        part.layer = Layer::Control;
        look->ApplyTo(AddPicture(part, "icon", "", {-38, 0}, {34, 34}));
        Bold(AddText(part, "amount", "", {26, 0}, {84, 32}, 20, TextAlign::Left));
    }
    // The item part is a bare picture with no "amount" child, which is why ShowPrizeParts gives it
    // a picture instead of a number.
    AddPicture(parts, "itemPart", "", {}, {48, 48});
    return parts;
}

// Without a space, find returns npos and substr keeps the whole name; "Ann Lee" gives "Ann", and
// an empty name stays empty.
std::string FirstWord(const std::string& name) {
    return name.substr(0, name.find(' '));
}

}  // namespace

// The nodes are built before the two subscriptions are made, because both handlers use pointers
// that Build sets. Nothing is drawn from the week's state until OnOpen.
WeeklyChallengePopupController::WeeklyChallengePopupController(Node& root, PopupHost& host,
                                                               WeeklyChallengeContext context)
    : host_(host), ctx_(std::move(context)) {
    Build(root);
    subscriptions_[0] =
        ctx_.backend.events.weeklyBoardRead.Subscribe([this](const WeeklyBoardRead&) {
            // A board reply is drawn only while the popup is open with its main panel up. In the
            // other cases init draws the board later. This calls SetLeaderBoard and not SetUI,
            // because SetUI asks for the board again and each reply would then cause the next
            // request.
            if (ticking_ && mainPanel->active()) SetLeaderBoard();
        });
    subscriptions_[1] =
        ctx_.data.events.currenciesChanged.Subscribe([this](const CurrenciesChanged&) {
            // The count is refreshed even while the popup is closed.
            SetTicketText();
            // A ticket came (a video watched to its end): on to PLAY.
            if (buyTicketPanel->active() && ctx_.data.data.ticket > 0) CloseTicketPanel();
        });
}

WeeklyChallengePopupController::~WeeklyChallengePopupController() {
    // Covers a popup destroyed while still open; the loop would otherwise keep a pointer to a dead
    // object.
    if (ticking_) ctx_.loop.Remove(this);
}

// The main panel and the connection panel are alternatives, and init shows exactly one of them.
// The ticket panel and the tooltip hang from the root rather than from the main panel, so OnClose
// and CloseTicketPanel hide them on their own.
void WeeklyChallengePopupController::Build(Node& root) {
    AddBackdrop(root, "backdrop", {0, 0, 0, 0.8f});
    AddWindow(root, "window", {0, 0}, kWeeklyWindow).color.a = 1;
    Bold(AddText(root, "title", "WEEKLY CHALLENGE", {0, 428}, {460, 40}, 30)).color = kGold;

    mainPanel = &root.AddChild("mainPanel");
    mainPanel->layer = Layer::Control;
    BuildChallenge(*mainPanel);
    BuildBoard(*mainPanel);
    BuildParts(*mainPanel);

    connectionPanel = &root.AddChild("connectionPanel");
    connectionPanel->layer = Layer::Control;
    Bold(AddText(*connectionPanel, "connectionTitle", "Reaching the weekly board...", {0, 60},
                 {460, 40}, 26));
    AddText(*connectionPanel, "connectionText",
            "The challenge shows as soon as the game hears from the cloud. If it does not, try "
            "again later.",
            {0, -10}, {440, 84}, 19)
        .color = kCaptionTint;
    connectionPanel->SetActive(false);

    AddButton(root, "WeeklyClose", "CLOSE", {0, -428}, {180, 44}, [this] { host_.Close(); });
    BuildTooltip(root);
    BuildTicketPanel(root);
}

void WeeklyChallengePopupController::BuildChallenge(Node& main) {
    timeCaption = &AddText(main, "timeCaption", kWeekEndsIn, {0, 390}, {300, 22}, 17);
    timeCaption->color = kCaptionTint;
    timeCountdownText = &Bold(AddText(main, "timeCountdownText", "", {0, 364}, {300, 30}, 26));
    timeCountdownText->color = kCountdown;
    AddPicture(main, "timeTrack", "ui/white", {0, 342}, {360, 10}).color = kFrameShade;
    // The bar has the same place and size as the track before it, so the track shows wherever
    // SetProgressBar leaves the bar unfilled.
    timeProgressBar = &AddPicture(main, "timeProgressBar", "ui/white", {0, 342}, {360, 10});
    timeProgressBar->color = kGold;
    modeText = &Bold(AddText(main, "modeText", "", {0, 318}, {470, 28}, 21));
    ruleText = &AddText(main, "ruleText", "", {0, 282}, {460, 40}, 16);
    targetText = &AddText(main, "targetText", "", {0, 248}, {460, 26}, 18);
    targetText->color = kCaptionTint;
    // Fills `bot` and `botDifficultBar`, which SetUI later hands to ShowAlly and ShowOpponents.
    AddOpponentFrames(main, 132, bot, botDifficultBar);
}

void WeeklyChallengePopupController::BuildBoard(Node& main) {
    for (const auto& [caption, x, width, align] :
         {std::tuple{"PLACE", kPlaceX, 80.0f, TextAlign::Center},
          std::tuple{"PLAYER", kNameX, kNameWidth, TextAlign::Left},
          std::tuple{"SCORE", kScoreX, 80.0f, TextAlign::Center},
          std::tuple{"PRIZE", kAmountX - 20, 80.0f, TextAlign::Center}})
        AddText(main, std::string("header") + caption, caption, {x, 22}, {width, 18}, 14, align)
            .color = kCaptionTint;
    // The explicit Node& return type matters: without it the lambda would return a Node by value,
    // and the cells would not be added to the node in the tree.
    const auto row = [&main](std::string name, float y, float height, Color tint) -> Node& {
        Node& r = AddPicture(main, std::move(name), "ui/white", {0, y}, {480, height});
        r.color = tint;
        return r;
    };
    // The prize of place `index` (6: every place below the fifth); a tap tells what it holds.
    const auto prizeCells = [this](Node& r, int index, float height) {
        // Places count from 1 and the lists from 0, so place 6 fills slot 5. SetRewardIcon walks
        // the same slots and asks for the prize of rank slot + 1.
        const auto k = static_cast<std::size_t>(index - 1);
        rewardIconList[k] = &AddPicture(r, "prizeIcon", "", {kIconX, 0}, {28, 28});
        // The index is captured by value because the tap comes long after this call has returned.
        rewardIconList[k]->button = ButtonState{true, [this, index] { SetToolTipReward(index); }};
        rewardAmountList[k] =
            &Bold(AddText(r, "prizeAmount", "", {kAmountX, 0}, {70, height}, 17, TextAlign::Left));
    };
    // Name and score must stay the first two children of each row, as SetLeaderBoard writes them
    // through Child(0) and Child(1).
    for (std::size_t i = 0; i < leaderBoardCells.size(); ++i) {
        const float y = kRowsTop - kRowStep * static_cast<float>(i);
        Node& r = row("WeeklyRow" + std::to_string(i + 1), y, kRowStep - 4,
                      i % 2 == 0 ? kRowTint : Color{0, 0, 0, 0});
        AddText(r, "name", "", {kNameX, 0}, {kNameWidth, 30}, 18, TextAlign::Left);
        Bold(AddText(r, "score", "", {kScoreX, 0}, {90, 30}, 18));
        // A board row stands for a fixed place, so its medal is set once here and not touched by
        // later redraws.
        ShowMedal(AddMedal(r, "medal", {kPlaceX, 0}, 28), static_cast<int>(i) + 1);
        prizeCells(r, static_cast<int>(i) + 1, 30);
        leaderBoardCells[i] = &r;
    }
    Node& others = row("WeeklyOthers", -176, 26, Color{0, 0, 0, 0});
    AddText(others, "caption", "6th place and below", {kNameX, 0}, {kNameWidth, 24}, 16,
            TextAlign::Left)
        .color = kCaptionTint;
    prizeCells(others, 6, 24);

    // The player's row has its own child order, read by SetPlayerReward and SetLeaderBoard: name
    // 0, score 1, prize amount 2, prize icon 3, medal 4, place 5. Adding a node in between shifts
    // the numbers used there. Medal and place share one spot, and one of the two is shown at a
    // time.
    Node& mine = row("currentIndexLeaderBoard", -212, 38, kPlayerRowTint);
    Bold(AddText(mine, "name", "", {kNameX, 0}, {kNameWidth, 34}, 18, TextAlign::Left));
    Bold(AddText(mine, "score", "", {kScoreX, 0}, {90, 34}, 18));
    Bold(AddText(mine, "prizeAmount", "", {kAmountX, 0}, {70, 34}, 17, TextAlign::Left));
    AddPicture(mine, "prizeIcon", "", {kIconX, 0}, {28, 28}).button =
        ButtonState{true, [this] { SetPlayerToolTips(); }};
    AddMedal(mine, "medal", {kPlaceX, 0}, 32);
    Bold(AddText(mine, "place", "", {kPlaceX, 0}, {60, 34}, 19));
    currentIndexLeaderBoard = &mine;
}

// The play and claim parts take the same area below the board; SetUI switches between them. The
// claim part starts hidden.
void WeeklyChallengePopupController::BuildParts(Node& main) {
    playPanel = &main.AddChild("playPanel");
    playPanel->layer = Layer::Control;
    AddText(*playPanel, "ticketRules", kTicketRules, {0, -250}, {470, 24}, 16).color = kCaptionTint;
    kTicketLook.ApplyTo(AddPicture(*playPanel, "ticketIcon", "", {-215, -292}, {40, 40}));
    ticketText =
        &Bold(AddText(*playPanel, "ticketText", "", {-130, -292}, {120, 34}, 22, TextAlign::Left));
    AddTintedButton(*playPanel, "WeeklyTicketVideoButton", "VIDEO: +1 TICKET", {95, -292},
                    {270, 46}, kVideoTint, 19, [this] { WatchAdsForTicket(1); });
    AddTintedButton(*playPanel, "WeeklyPlayButton", "PLAY", {0, -362}, {260, 64}, kGoGreen, 30,
                    [this] { Challenge(); });

    claimPanel = &main.AddChild("claimPanel");
    claimPanel->layer = Layer::Control;
    AddText(*claimPanel, "claimCaption", "THE WEEK IS OVER", {0, -250}, {470, 24}, 17).color =
        kCaptionTint;
    finalRankPanel = &claimPanel->AddChild("finalRankPanel");
    finalRankPanel->layer = Layer::Control;
    finalRankPanel->position = {-205, -292};
    // The plain mark is child 0 and the medal child 1, as SetPlayerReward expects: the mark stands
    // behind ranks below fifth place, the medal for ranks 1 to 5.
    kMarkLook.ApplyTo(AddPicture(*finalRankPanel, "mark", "", {0, 0}, {36, 36}));
    AddMedal(*finalRankPanel, "medal", {0, 0}, 40);
    rankText =
        &Bold(AddText(*claimPanel, "rankText", "", {-140, -292}, {70, 34}, 24, TextAlign::Left));
    // This text and the prize parts share one position, so SetRewardPanel has to show one and hide
    // the other.
    claimText = &AddText(*claimPanel, "claimText", "", {77, -292}, {330, 46}, 17);
    rewardPanel = &AddPrizeParts(*claimPanel, "rewardPanel", {77, -292});
    claimButton = &AddTintedButton(*claimPanel, "WeeklyClaimButton", "CLAIM", {0, -362}, {260, 64},
                                   kAmber, 30, [this] { ClaimReward(); });
    claimPanel->SetActive(false);
}

void WeeklyChallengePopupController::BuildTooltip(Node& root) {
    tooltipReward = &root.AddChild("tooltipReward");
    tooltipReward->layer = Layer::Control;
    Node& backdrop = AddBackdrop(*tooltipReward, "tooltipBackdrop", {0, 0, 0, 0.35f});
    // A tap beside the window does the same as the back key: it hides the tooltip and gives up its
    // back-key handler.
    backdrop.button = ButtonState{true, [this] {
                                      tooltipReward->SetActive(false);
                                      tooltipBack_.Release();
                                  }};
    Node& window = AddWindow(*tooltipReward, "window", {0, -90}, {400, 130});
    window.color.a = 1;
    // Title first, then the prize parts: SetToolTipReward reaches them as Child(0) and Child(1) of
    // the window.
    Bold(AddText(window, "tooltipTitle", "", {0, 36}, {380, 30}, 20));
    AddPrizeParts(window, "tooltipParts", {0, -20});
    tooltipReward->SetActive(false);
}

void WeeklyChallengePopupController::BuildTicketPanel(Node& root) {
    buyTicketPanel = &AddModalPanel(root, "buyTicketPanel", 0.6f, {0, 0}, {440, 400});
    Node& window = *buyTicketPanel->Find("window");
    Bold(AddText(window, "ticketTitle", "NO TICKETS LEFT", {0, 150}, {400, 40}, 28));
    kTicketLook.ApplyTo(AddPicture(window, "ticketIcon", "", {0, 85}, {64, 64}));
    AddText(window, "ticketPanelRules",
            "Each attempt at the weekly challenge takes 1 ticket, and every week's end brings 5 "
            "more. Watch a short video for 1 ticket now.",
            {0, -5}, {400, 100}, 19);
    // The video button does not close the panel itself. The ticket arrives through
    // currenciesChanged, and that handler closes it, so an unfinished video leaves the panel open.
    AddTintedButton(window, "TicketVideoButton", "WATCH VIDEO: +1", {0, -95}, {300, 60}, kVideoTint,
                    24, [this] { WatchAdsForTicket(1); });
    AddButton(window, "TicketPanelClose", "CLOSE", {0, -165}, {180, 46},
              [this] { CloseTicketPanel(); });
}

void WeeklyChallengePopupController::OnOpen() {
    // The flag keeps the popup from joining the loop twice if it is opened again without a close.
    // It also tells the board handler that the popup is open.
    if (!ticking_) ctx_.loop.Add(this);
    ticking_ = true;
    MenuHooks::Run(ctx_.hooks.SetNofti);
    init();
}

void WeeklyChallengePopupController::OnClose() {
    if (ticking_) ctx_.loop.Remove(this);
    ticking_ = false;
    // The ticket panel and the tooltip are closed along with the popup, so that neither is still
    // up at the next opening and neither keeps a back-key handler.
    CloseTicketPanel();
    tooltipReward->SetActive(false);
    tooltipBack_.Release();
}

// CanShowChallenge vouches for the week's match, so the optional is dereferenced only after it.
// The match is copied: a new one from the cloud does not change an open popup before the next
// init.
void WeeklyChallengePopupController::init() {
    const bool show = ctx_.weekly.CanShowChallenge();
    mainPanel->SetActive(show);
    connectionPanel->SetActive(!show);
    if (!show) return AskAgain();
    data = *ctx_.weekly.state.data;
    SetUI();
}

void WeeklyChallengePopupController::AskAgain() {
    // A start-up read lost on the way would otherwise keep the notice up for good.
    askedAt_ = ctx_.loop.TimeSeconds();
    // Only what has not arrived is asked for again. The time noted above is renewed with each
    // round, so Update leaves at least kAskAgainSeconds between rounds.
    if (!ctx_.boards.leaderBoardArrived) ctx_.backend.GetWeeklyChallengeLeaderBoard();
    if (!ctx_.weekly.state.data) ctx_.backend.GetWeeklyChallengeData();
    if (ctx_.weekly.state.rewardList.empty()) ctx_.backend.GetChallengeReward();
}

// Redraws everything for the current state of the week. It needs `data`, so init has to have run
// with the challenge available.
void WeeklyChallengePopupController::SetUI() {
    // This comes first because settling can change the tickets, the recorded prize and the week's
    // end, all of which are read below.
    part_ = ctx_.weekly.SetUI();
    const auto end = ctx_.weekly.GetTimeData();
    // Remembered after the settlement, so that an end still in the past, as with a prize waiting,
    // is not taken by Update for a new event on each frame.
    endPassed_ = end && ChallengeNow(ctx_.clock) > *end;
    inBreak_ = ctx_.weekly.InBreak();

    ShowAlly(bot, botDifficultBar, data.teammate, PanelLooks{});
    const auto& avatars = ctx_.data.AvatarItemData;
    // An avatar id missing from the catalogue gives an empty name instead of a null dereference.
    const auto name = [&avatars](std::int32_t id) {
        const AvatarItem* a = FindById(avatars, id);
        return a ? FirstWord(a->name) : std::string();
    };
    ShowOpponents(bot, botDifficultBar, data, avatars,
                  {name(data.bot1Avatar), name(data.bot2Avatar), name(data.bot3Avatar)});
    SetModeText(data.mode);
    SetTicketText();
    targetText->SetText("Target: Highest Point (" + std::to_string(data.targetPoint) + ")");

    playPanel->SetActive(part_ == WeeklyChallenge::Part::Play);
    claimPanel->SetActive(part_ == WeeklyChallenge::Part::Claim);
    if (part_ == WeeklyChallenge::Part::Claim) SetRewardPanel();
    // The week may have ended while the ticket panel was open; a ticket is of no use in the claim
    // part.
    if (part_ != WeeklyChallenge::Part::Play) CloseTicketPanel();
    SetLeaderBoard();
    SetRewardIcon();
    SetProgressBar();
    // Asks for a fresh board after drawing the one at hand; the reply comes back through
    // weeklyBoardRead.
    ctx_.backend.GetWeeklyChallengeLeaderBoard();
}

// While the notice is up, this only waits for the data or repeats the requests; none of the week's
// checks below run.
void WeeklyChallengePopupController::Update() {
    if (connectionPanel->active()) {
        if (ctx_.weekly.CanShowChallenge())
            init();
        else if (ctx_.loop.TimeSeconds() - askedAt_ >= kAskAgainSeconds)
            AskAgain();
        return;
    }
    const auto end = ctx_.weekly.GetTimeData();
    const bool endPassed = end && ChallengeNow(ctx_.clock) > *end;
    // The end counts only as it passes, from false to true, while the break counts at both edges:
    // at Sunday 00:00 it turns true and at 01:00 false, and each change brings a full redraw.
    // SetUI stores both values again, so each change is handled once.
    if ((endPassed && !endPassed_) || ctx_.weekly.InBreak() != inBreak_) return SetUI();
    // The rank comes from the cloud some time after the popup is drawn. SetPlayerReward stores the
    // values it has shown, which ends this condition until one of them changes again.
    if (ctx_.boards.playerIndexInLeaderBoard != shownRank_ ||
        ctx_.data.data.weeklyChallengeHighScore != shownScore_) {
        SetPlayerReward();
        if (claimPanel->active()) SetRewardPanel();
    }
    SetProgressBar();
}

void WeeklyChallengePopupController::SetLeaderBoard() {
    const auto rows = LeaderBoardRows(ctx_.boards.leaderBoard);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        leaderBoardCells[i]->Child(0)->SetText(rows[i].name);
        leaderBoardCells[i]->Child(1)->SetText(rows[i].score);
    }
    // The player's own row takes its name and score from the profile, not from the board, so it is
    // filled for a player who is not among the listed places too.
    const BoardRow mine =
        PlayerRow(ctx_.data.data.playerName, ctx_.data.data.weeklyChallengeHighScore);
    currentIndexLeaderBoard->Child(0)->SetText(mine.name);
    currentIndexLeaderBoard->Child(1)->SetText(mine.score);
}

// With no prize both nodes are hidden, and the icon keeps its last look unseen.
void WeeklyChallengePopupController::ShowPrize(Node& icon, Node& amount, const PrizeShown& shown) {
    icon.SetActive(shown.icon != PrizeIcon::None);
    amount.SetActive(shown.icon != PrizeIcon::None);
    switch (shown.icon) {
        case PrizeIcon::Chest:
            kChestLook.ApplyTo(icon);
            break;
        case PrizeIcon::Crystal:
            kCrystalLook.ApplyTo(icon);
            break;
        case PrizeIcon::Coin:
            kCoinLook.ApplyTo(icon);
            break;
        case PrizeIcon::None:
            break;
    }
    amount.SetText(shown.amount);
}

// Slots 0 to 5 ask for ranks 1 to 6, and rank 6 stands for every lower place. Without a prize
// table the cells get a default PrizeShown. The call to SetPlayerReward also redraws the board's
// names and scores.
void WeeklyChallengePopupController::SetRewardIcon() {
    for (std::size_t i = 0; i < rewardIconList.size(); ++i) {
        const auto prize = ctx_.weekly.PrizeOfRank(static_cast<std::int32_t>(i) + 1);
        ShowPrize(*rewardIconList[i], *rewardAmountList[i],
                  prize ? RewardIcon(*prize) : PrizeShown{});
    }
    SetPlayerReward();
}

// Two ranks are shown here and must not be mixed up: the recorded one, whose prize can be claimed,
// in the claim part, and the live one from the cloud in the player's row.
void WeeklyChallengePopupController::SetPlayerReward() {
    const std::int32_t score = ctx_.data.data.weeklyChallengeHighScore;
    const std::int32_t live = ctx_.boards.playerIndexInLeaderBoard;
    shownRank_ = live;
    shownScore_ = score;
    const std::int32_t recorded = ctx_.weekly.RecordedRank();
    rankText->SetText(RankText(recorded, score));
    // A recorded rank of 0 hides the panel; 3 shows the third medal without the mark; 12 shows the
    // mark without a medal.
    finalRankPanel->SetActive(recorded != 0);
    finalRankPanel->Child(0)->SetActive(recorded > 5);
    ShowMedal(*finalRankPanel->Child(1), recorded);

    Node& row = *currentIndexLeaderBoard;
    const LivePlace place = PlayerPlace(live, score, ctx_.weekly.PrizeOfRank(live));
    ShowMedal(*row.Child(4), place.medal);
    row.Child(5)->SetActive(place.medal == 0);
    row.Child(5)->SetText(place.number);
    ShowPrize(*row.Child(3), *row.Child(2), place.prize.value_or(PrizeShown{}));
    SetLeaderBoard();
}

// Shows the parts that are not zero and centres them as a group. The amounts must keep the child
// order of AddPrizeParts.
void WeeklyChallengePopupController::ShowPrizeParts(Node& parts,
                                                    const WeekleChallengeReward& prize) {
    const std::array<std::int32_t, 3> amounts{prize.cashReward, prize.coinReward, prize.item};
    int shown = 0;
    for (const std::int32_t a : amounts)
        shown += a != 0;
    // The parts shown stand side by side, centred.
    int slot = 0;
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        Node& part = *parts.Child(i);
        part.SetActive(amounts[i] != 0);
        if (!part.active()) continue;
        // With 50 crystals, no coins and an item, `shown` is 2: the crystals take slot 0 at 115 *
        // (0 - 0.5) = -57.5 and the item slot 1 at 57.5. A single part lands at 0, and three at
        // -115, 0 and 115. Dividing by 2.0f keeps the half step that an integer division would
        // lose.
        part.position = {kPartSpacing * (static_cast<float>(slot++) - (shown - 1) / 2.0f), 0};
        if (i < 2)
            part.Find("amount")->SetText(GroupedNumber(amounts[i]));
        else
            part.picture = ItemPicture(ctx_.data, prize.item);
    }
}

void WeeklyChallengePopupController::SetRewardPanel() {
    // All parts are hidden first, since ShowPrizeParts runs only when there is a prize and an
    // earlier one would otherwise stay behind the text.
    for (const auto& part : rewardPanel->Children())
        part->SetActive(false);
    // A prize needs both a score in the ended week and an unclaimed record. Otherwise the button
    // gives way to the text, as in the break after the prize has been taken.
    const bool prize = ctx_.data.data.weeklyChallengeHighScore != 0 && !ctx_.weekly.claimed();
    claimButton->SetActive(prize);
    claimText->SetActive(!prize);
    claimText->SetText(kNoPrize);
    if (prize) ShowPrizeParts(*rewardPanel, ctx_.weekly.GetReward());
}

void WeeklyChallengePopupController::SetToolTipReward(int index) {
    const auto prize = ctx_.weekly.PrizeOfRank(index);
    // Until the prize table has been read, a tap does nothing.
    if (!prize) return;
    Node& window = *tooltipReward->Find("window");
    window.Child(0)->SetText(index <= 5 ? "PRIZE FOR PLACE " + std::to_string(index)
                                        : "PRIZE FOR 6TH PLACE AND BELOW");
    ShowPrizeParts(*window.Child(1), *prize);
    tooltipReward->SetActive(true);
    // The handler hides the tooltip and then releases itself, so a later press of the back key is
    // not spent on a hidden tooltip.
    tooltipBack_ = ctx_.backKeys.Push([this] {
        tooltipReward->SetActive(false);
        tooltipBack_.Release();
    });
}

void WeeklyChallengePopupController::SetPlayerToolTips() {
    const std::int32_t live = ctx_.boards.playerIndexInLeaderBoard;
    // Live rank 3 opens the tooltip of place 3; rank 12, or 0 for a player not listed, opens the
    // one for sixth place and below.
    SetToolTipReward(live >= 1 && live <= 5 ? live : 6);
}

void WeeklyChallengePopupController::SetProgressBar() {
    const auto end = ctx_.weekly.GetTimeData();
    const bool shown = end && (ctx_.boards.leaderBoardArrived || !ctx_.boards.leaderBoard.empty());
    // Returning early leaves the last caption, countdown and bar as they were.
    if (!shown) return;
    // The time is read once, so the caption and the countdown cannot fall on different sides of
    // the break's edge.
    const DateTime now = ChallengeNow(ctx_.clock);
    const Countdown c = WeekCountdown(now, *end);
    timeCaption->SetText(InWeeklyBreak(now) ? kNextWeekIn : kWeekEndsIn);
    timeCountdownText->SetText(c.text);
    timeProgressBar->fillAmount = static_cast<float>(c.fill);
}

void WeeklyChallengePopupController::SetTicketText() {
    ticketText->SetText("x" + GroupedNumber(ctx_.data.data.ticket));
}

void WeeklyChallengePopupController::SetModeText(GameMode mode) {
    // A mode without texts leaves the former lines in place.
    if (const auto lines = ModeText(mode, data.targetPoint)) {
        modeText->SetText(lines->modeText);
        ruleText->SetText(lines->ruleText);
    }
}

// The rules decide whether an attempt may start; this only acts on the answer.
void WeeklyChallengePopupController::Challenge() {
    switch (ctx_.weekly.Challenge(ctx_.game.kind, ctx_.analytics)) {
        case WeeklyChallenge::Start::Started:
            host_.Close();
            ctx_.scenes.LoadScene(SceneNames::MainScene);
            return;
        case WeeklyChallenge::Start::NoTicket:
            buyTicketPanel->SetActive(true);
            // The back key and the CLOSE button share CloseTicketPanel, so either way the panel is
            // hidden and the handler released.
            ticketBack_ = ctx_.backKeys.Push([this] { CloseTicketPanel(); });
            return;
        case WeeklyChallenge::Start::Redraw:
            // The match may be gone, so this goes through init, which can fall back to the notice,
            // and not straight to SetUI.
            return init();
    }
}

// The prize has been taken by the time the hooks run; they only play the effects for its non-zero
// parts. The closing SetUI then draws the state after the claim, normally the next week.
void WeeklyChallengePopupController::ClaimReward() {
    const auto prize = ctx_.weekly.ClaimReward();
    if (!prize) return;
    if (prize->cashReward != 0) MenuHooks::Run(ctx_.hooks.ClaimCrystalRewardFx);
    if (prize->coinReward != 0) MenuHooks::Run(ctx_.hooks.ClaimCoinRewardFx);
    // This hook takes the item's id and is called directly, so it is tested here first; calling an
    // unset one would fail.
    if (prize->item != 0 && ctx_.hooks.ClaimItemFx) ctx_.hooks.ClaimItemFx(prize->item);
    MenuHooks::Run(ctx_.hooks.SetNofti);
    SetUI();
}

void WeeklyChallengePopupController::WatchAdsForTicket(int value) {
    if (!ctx_.weekly.WatchAdsForTicket(ctx_.ads, value)) MenuHooks::Run(ctx_.hooks.PlayErrorAnim);
}

// Also called when the panel is not open, from OnClose and SetUI, so it must stay harmless to
// repeat.
void WeeklyChallengePopupController::CloseTicketPanel() {
    buyTicketPanel->SetActive(false);
    ticketBack_.Release();
}

// The lambda keeps its own copy of the context, since the host builds the popup after this
// function has returned, and hands a further copy to each controller it makes.
void RegisterWeeklyPopup(PopupHost& host, WeeklyChallengeContext context) {
    host.Register(std::string(kWeeklyChallengePopup), [context](Node& root, PopupHost& h) {
        return std::make_unique<WeeklyChallengePopupController>(root, h, context);
    });
}

}  // namespace spades
