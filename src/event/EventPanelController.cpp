/*
 * Builds the popup's nodes once in the constructor and afterwards switches, tints and refills
 * them; only the exchange cells wait for the first visit to their tab. Opening runs Init, which
 * joins the frame loop, chooses between the event and the connection notice and asks for the
 * leaderboard. Announced answers return through BoardRead, which redraws by ShowEvent. Rank,
 * prizes, the claim and the countdown come from event_, while the top rows are read straight from
 * the shared leaderboards. noData_ carries the choice of notice or event between the tabs, so it
 * has to be set before ShowEventTab runs.
 */
#include "event/EventPanelController.h"

#include <cctype>

#include "campaign/GeneratedProfiles.h"
#include "shop/ShopPopupController.h"
#include "ui/NodeKit.h"
#include "ui/NumberText.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {

constexpr Color kEventGround{0.05f, 0.1f, 0.18f, 1};
constexpr Color kBoardRowTint{0.1f, 0.17f, 0.28f, 1};
constexpr Color kOwnBoardRowTint{0.2f, 0.3f, 0.16f, 1};
constexpr Color kCountdownTrack{0.02f, 0.04f, 0.08f, 1};
constexpr Color kEventClaimedTint{0.42f, 0.44f, 0.48f, 1};
constexpr float kBoardRowHeight = 38;
constexpr std::string_view kNoEntryName = "---------";

// A node without a picture of its own, so that a whole part of the popup can be hidden, moved or
// scaled through one parent.
Node& EventGroup(Node& parent, std::string name, Vec2 at = {}) {
    Node& g = parent.AddChild(std::move(name));
    g.layer = Layer::Control;
    g.position = at;
    return g;
}

// A rank badge: the round picture with its number on it.
Node& RankBadge(Node& parent, std::string name, Vec2 at, float side) {
    Node& badge = AddPicture(parent, std::move(name), "ui/circle", at, {side, side});
    Bold(AddText(badge, "number", "", {0, 0}, {side, side}, side * 0.5f)).color = {0.1f, 0.1f,
                                                                                   0.14f, 1};
    return badge;
}

// One row of the leaderboard: badge (or rank text), name, score, prize picture.
Node& BoardRow(Node& parent, std::string name, float y, Color tint) {
    Node& row = AddPicture(parent, std::move(name), "ui/panel", {0, y}, {480, kBoardRowHeight});
    row.color = tint;
    RankBadge(row, "badge", {-214, 0}, 30);
    // Lies on the same spot as the badge; the code that fills a row leaves only one of the two
    // visible.
    Bold(AddText(row, "rankText", "", {-214, 0}, {44, 30}, 18));
    AddText(row, "name", "", {-70, 0}, {230, 30}, 18, TextAlign::Left);
    Bold(AddText(row, "score", "", {118, 0}, {110, 30}, 18, TextAlign::Right));
    // The button has no action yet. BuildEventTab sets onClick on each row, since only there is it
    // known which prize the row stands for.
    AddPicture(row, "prize", "", {210, 0}, {32, 32}).button = ButtonState{true, {}};
    return row;
}

// Creates all six slots on top of each other at x 0. ShowPrize spreads out the ones in use later,
// with the spacing kept here.
PrizeSlots AddPrizeSlots(Node& parent, float y, float side, float spacing) {
    PrizeSlots slots;
    slots.spacing = spacing;
    for (std::size_t i = 0; i < slots.slot.size(); ++i) {
        Node& slot = AddPicture(parent, "slot" + std::to_string(i + 1), "", {0, y}, {side, side});
        Bold(AddText(slot, "amount", "", {0, -side / 2 - 12}, {spacing, 22}, 16));
        slots.slot[i] = &slot;
    }
    return slots;
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values other than EOF, which a plain char may hold.
std::string UpperCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

// The parameter is moved into context_ first, so everything after it reads context_ and not the
// emptied parameter. This relies on context_ being declared before event_ and boardRead_ in the
// class, as members are initialised in that order.
EventPanelController::EventPanelController(Node& root, PopupHost& host, const EventTables& tables,
                                           EventContext context)
    : host_(host),
      context_(std::move(context)),
      event_(tables, context_.data, context_.store, context_.clock, context_.remote,
             context_.boards),
      boardRead_(context_.boardRead.Subscribe([this](const EventBoardRead&) { BoardRead(); })) {
    Build(root);
}

EventPanelController::~EventPanelController() {
    // The loop was given a bare pointer to this panel, so a panel destroyed while still ticking
    // must take itself out.
    if (ticking_) context_.loop.Remove(this);
}

void EventPanelController::Build(Node& root) {
    AddBackdrop(root, "backdrop", kEventGround);
    Node& bar = AddBar(root, "EventBar", kPopupBarY, kPopupBarHeight);
    Bold(AddText(bar, "title", UpperCase(event_.tables.eventName), {-70, 24}, {360, 44}, 30))
        .color = kFrost;
    AddButton(bar, "EventClose", "CLOSE", {195, 24}, {130, 50}, [this] { host_.Close(); });

    Node& tabs = AddBar(root, "EventTabBar", kPopupTabRowY, kPopupTabRowHeight);
    const std::array<const char*, 2> captions{"EVENT", "EXCHANGE"};
    const std::array<const char*, 2> names{"EventTabButton", "ExchangeTabButton"};
    // Index 0 is the event tab and 1 the exchange tab; the two functions that show the tabs tint
    // the buttons by the same indexes.
    for (std::size_t i = 0; i < 2; ++i)
        tabButtons_[i] = &AddTintedButton(
            tabs, names[i], captions[i], {i == 0 ? -128.0f : 128.0f, 0}, {240, 46}, kIdleTab, 20,
            [this, i] { i == 0 ? ShowEventTab() : ShowExchangeTab(); });

    BuildEventTab(root);
    BuildExchangeTab(root);

    tooltipPanel = &AddModalPanel(root, "tooltipPanel", 0.6f, {0, 0}, {420, 230});
    tooltipPanel->Find("backdrop")->button = ButtonState{true, [this] { ShowTooltip(false); }};
    Bold(AddText(*tooltipPanel, "title", "PRIZE", {0, 80}, {380, 40}, 26)).color = kGold;
    tooltip = AddPrizeSlots(*tooltipPanel, 14, 50, 66);
    AddButton(*tooltipPanel, "TooltipClose", "OK", {0, -78}, {160, 48},
              [this] { ShowTooltip(false); });
}

// The notice and the main content are siblings under the root, and ShowEventTab shows exactly one
// of them.
void EventPanelController::BuildEventTab(Node& root) {
    connectionProblem = &EventGroup(root, "connectionProblem");
    AddText(*connectionProblem, "text", "No connection to the event.\nOpen it again later.",
            {0, 60}, {440, 90}, 24);

    mainContent = &EventGroup(root, "mainContent");
    Node& m = *mainContent;
    AddText(m, "countdownCaption", "ENDS IN", {-170, 268}, {140, 30}, 18).color = kCaptionTint;
    countdownText = &Bold(AddText(m, "countdownText", "", {60, 268}, {300, 34}, 24));
    AddPicture(m, "progressTrack", "ui/white", {0, 238}, {460, 12}).color = kCountdownTrack;
    progressBar = &AddPicture(m, "progressBar", "ui/white", {0, 238}, {460, 12});
    progressBar->color = kFrost;

    Bold(AddText(m, "leaderBoardTitle", "TOP PLAYERS", {0, 204}, {400, 30}, 20)).color =
        kCaptionTint;
    for (std::size_t k = 0; k < leaderBoardCells.size(); ++k) {
        // The rows stand 42 apart, at 168, 126, 84, 42 and 0, which leaves a gap of 4 between rows
        // 38 high. The player's own row follows at -48.
        Node& row = BoardRow(m, "row" + std::to_string(k + 1),
                             168.0f - 42.0f * static_cast<float>(k), kBoardRowTint);
        // These rows stand for ranks 1 to 5, which have a badge each, so the rank text is never
        // needed here.
        row.Find("rankText")->SetActive(false);
        // The row number is also the prize index: row 0 opens the prize of rank 1.
        row.Find("prize")->button->onClick = [this, k] { SetTooltipReward(k); };
        leaderBoardCells[k] = &row;
    }
    playerRow = &BoardRow(m, "playerRow", -48, kOwnBoardRowTint);
    playerRow->Find("prize")->button->onClick = [this] { SetPlayerToolTips(); };

    Bold(AddText(m, "firstPrizeTitle", "FIRST PRIZE", {0, -92}, {400, 28}, 18)).color =
        kCaptionTint;
    firstPrize = AddPrizeSlots(m, -128, 44, 72);

    // The play part and the claim part use the same area below the first prize; ShowEvent shows
    // one and hides the other.
    playPart = &EventGroup(m, "playPart");
    // The frames of the level popups, a little smaller.
    Node& players = EventGroup(*playPart, "players", {0, -262});
    players.scale = {0.8f, 0.8f};
    AddOpponentFrames(players, 0, bot, botDifficultBar);
    playButton = &AddTintedButton(*playPart, "EventPlayButton", "", {0, -402}, {300, 72}, kGoGreen,
                                  28, [this] { PlayEvent(); });
    playButton->Find("label")->SetText("PLAY  " + GroupedNumber(event_.tables.profile.cost) +
                                       " COINS");
    playButton->Find("label")->text->fontSize = 24;

    claimPart = &EventGroup(m, "claimPart");
    Bold(AddText(*claimPart, "finalRankTitle", "YOUR FINAL RANK", {0, -206}, {400, 30}, 20)).color =
        kCaptionTint;
    finalBadge = &RankBadge(*claimPart, "finalBadge", {0, -250}, 48);
    // Shares its place with the final badge: ranks 1 to 5 show the badge, others this text.
    finalRankText = &Bold(AddText(*claimPart, "finalRankText", "", {0, -250}, {160, 48}, 34));
    claimContents = AddPrizeSlots(*claimPart, -304, 44, 72);
    claimButton = &AddTintedButton(*claimPart, "EventClaimButton", "CLAIM", {0, -402}, {260, 72},
                                   kGoGreen, 28, [this] { ClaimReward(); });
}

void EventPanelController::BuildExchangeTab(Node& root) {
    exchangeTab = &EventGroup(root, "exchangeTab");
    Node& balances = EventGroup(*exchangeTab, "balances", {0, 262});
    const auto balance = [&](const Look& chip, std::string name, float x) {
        // The icon's name is put together before the next statement moves the name away, so this
        // order has to stay.
        chip.ApplyTo(AddPicture(balances, name + "Icon", "", {x - 50, 0}, {30, 30}));
        return &Bold(
            AddText(balances, std::move(name), "", {x + 18, 0}, {100, 32}, 20, TextAlign::Left));
    };
    redChipText = balance(looks.redChip, "redChipText", -160);
    blueChipText = balance(looks.blueChip, "blueChipText", 0);
    greenChipText = balance(looks.greenChip, "greenChipText", 160);
    exchangeHolder = &EventGroup(*exchangeTab, "exchangeItems");
    exchangeTab->SetActive(false);
}

// Undoes what opening and use have set up: the place in the frame loop and both back keys. A
// handle left held would keep its action on the back key stack after the popup is gone from view.
void EventPanelController::OnClose() {
    if (ticking_) context_.loop.Remove(this);
    ticking_ = false;
    ShowTooltip(false);
    exchangeBack_.Release();
}

void EventPanelController::Init() {
    // The flag keeps the panel from being added twice when Init runs again without a close in
    // between.
    if (!ticking_) context_.loop.Add(this);
    ticking_ = true;
    ShowTooltip(false);
    // Has to come before ShowEventTab, which picks the notice or the event by this flag.
    noData_ = event_.State() == EventState::NoData;
    ShowEventTab();
    if (!noData_) return SetUI();
    // Asked again at once: the event shows as soon as an answer comes.
    if (event_.Remaining()) AskForBoard();
}

void EventPanelController::AskForBoard() {
    // An empty std::function throws when called, so a context without this hook just gets no
    // refresh.
    if (context_.refreshBoard) context_.refreshBoard();
}

// Can run more than once for one question, as the top five and the player's place are answered
// separately. An answer that comes after the popup was closed is dropped, because the next opening
// draws everything anew.
void EventPanelController::BoardRead() {
    if (!host_.IsOpen(kEventPopup)) return;
    if (noData_) {
        if (event_.State() == EventState::NoData) return;
        noData_ = false;
        // A player who is on the exchange tab is not pulled away from it. With the flag cleared,
        // going back to the event tab shows the event instead of the notice.
        if (!exchangeTab->active()) ShowEventTab();
    }
    ShowEvent();
}

void EventPanelController::SetUI() {
    // Draws from what the leaderboards hold now, so the popup is filled before any answer comes.
    ShowEvent();
    AskForBoard();
}

// Runs on opening, after each answer and after a claim. It therefore sets every switch again
// instead of counting on the state left by the build or an earlier run.
void EventPanelController::ShowEvent() {
    SetLeaderBoard();
    ShowPrize(firstPrize, event_.Prize(0));

    const LevelProfile players =
        MakeLevelProfile(event_.tables.profile, context_.data.AvatarItemData);
    // Keeps the name up to its first space: "Red Fox" becomes "Red". Without a space, find returns
    // npos and substr keeps the whole name; an unknown id gives an empty text.
    const auto firstWord = [this](std::int32_t id) {
        const AvatarItem* a = FindById(context_.data.AvatarItemData, id);
        if (!a) return std::string();
        return a->name.substr(0, a->name.find(' '));
    };
    ShowOpponents(bot, botDifficultBar, players, context_.data.AvatarItemData,
                  {firstWord(players.bot1Avatar), firstWord(players.bot2Avatar),
                   firstWord(players.bot3Avatar)});
    // No partner exists here, so 0 puts all three frames in the opponents' look.
    ShowAlly(bot, botDifficultBar, 0, PanelLooks{});

    const bool entry = event_.HasEntry();
    // Starting state for a player without an entry: no badge, no prize slots, and the rank text
    // ready for its dashes. The branch below changes it when there is an entry.
    finalBadge->SetActive(false);
    finalRankText->SetActive(true);
    claimButton->SetActive(entry);
    for (Node* slot : claimContents.slot)
        slot->SetActive(false);
    if (!entry) {
        finalRankText->SetText("--");
    } else {
        ShowRank(*finalBadge, event_.Rank());
        // Rank 3 shows its badge and hides this text; rank 12 hides the badge and reads "#12".
        finalRankText->SetActive(event_.Rank() > 5);
        finalRankText->SetText("#" + std::to_string(event_.Rank()));
        ShowPrize(claimContents, event_.PlayerPrize());
    }
    const bool claimed = event_.Claimed();
    claimButton->color = claimed ? kEventClaimedTint : kGoGreen;
    claimButton->button->interactable = !claimed;
    claimButton->Find("label")->SetText(claimed ? "CLAIMED" : "CLAIM");

    const bool running = event_.Running();
    playPart->SetActive(running);
    claimPart->SetActive(!running);
    SetProgressBar();
}

void EventPanelController::ShowRank(Node& badge, std::int32_t rank) const {
    // The range check also guards the lookup below, as there are only five badge looks: rank 1
    // uses index 0 and rank 5 index 4.
    const bool top = rank >= 1 && rank <= 5;
    badge.SetActive(top);
    if (!top) return;
    looks.leaderBoardIcon[static_cast<std::size_t>(rank - 1)].ApplyTo(badge);
    badge.Find("number")->SetText(std::to_string(rank));
}

void EventPanelController::SetLeaderBoard() {
    const auto& list = context_.boards.eventLeaderBoard;
    for (std::size_t k = 0; k < leaderBoardCells.size(); ++k) {
        Node& row = *leaderBoardCells[k];
        // The list is ascending: row k holds the (k + 1)-th best.
        const PlayerWeeklyHighScore* entry = k < list.size() ? &list[list.size() - 1 - k] : nullptr;
        // With three entries, row 0 shows list[2], row 2 shows list[0], and rows 3 and 4 get the
        // dashes. An entry with score 0 is treated like a missing one.
        const bool shown = entry && entry->score != 0;
        row.Find("name")->SetText(shown ? entry->playerName : std::string(kNoEntryName));
        row.Find("score")->SetText(shown ? std::to_string(entry->score) : "-");
        ShowRank(*row.Find("badge"), static_cast<std::int32_t>(k) + 1);
        // The prize belongs to the rank and not to the player, so it is shown on empty rows too.
        looks.rewardIconList[k].ApplyTo(*row.Find("prize"));
    }

    Node& own = *playerRow;
    Node& rankText = *own.Find("rankText");
    Node& prize = *own.Find("prize");
    // Without an entry there is no rank to look up, so the row gets dashes and returns before Rank
    // and PrizeIndex are used.
    if (!event_.HasEntry()) {
        own.Find("name")->SetText(std::string(kNoEntryName));
        own.Find("score")->SetText("-");
        prize.SetActive(false);
        own.Find("badge")->SetActive(false);
        rankText.SetActive(true);
        rankText.SetText("--");
        return;
    }
    const std::int32_t rank = event_.Rank();
    own.Find("name")->SetText(context_.data.data.playerName);
    own.Find("score")->SetText(std::to_string(event_.Score()));
    prize.SetActive(true);
    looks.rewardIconList[NoelEvent::PrizeIndex(rank)].ApplyTo(prize);
    ShowRank(*own.Find("badge"), rank);
    rankText.SetActive(rank > 5);
    rankText.SetText(std::to_string(rank));
}

// Called each frame through Update as well as by ShowEvent. When there is no remaining time, the
// last text and bar stay as they are.
void EventPanelController::SetProgressBar() {
    const auto left = event_.Remaining();
    if (!left) return;
    countdownText->SetText(NoelEvent::CountdownText(*left));
    progressBar->fillAmount = NoelEvent::BarFill(*left);
}

// The tutorial check comes first so that the event's own PlayEvent, and with it the entry fee, is
// not reached during the tutorial. Both ways into a match close the popup before the scene is
// loaded.
void EventPanelController::PlayEvent() {
    // The first match is the tutorial whatever is picked, and it costs nothing.
    if (context_.game.isTutorial()) {
        host_.Close();
        context_.scenes.LoadScene(SceneNames::MainScene);
        return;
    }
    if (!event_.PlayEvent(context_.game.kind, context_.analytics)) {
        // Short of coins: the shop instead, where coins can be had.
        host_.Open(kShopPopup);
        return;
    }
    host_.Close();
    context_.scenes.LoadScene(SceneNames::MainScene);
}

// An empty result means nothing was claimed, and then no effect runs. Otherwise each part of the
// prize that is not zero starts its own effect, and the redraw at the end turns the button to
// CLAIMED.
void EventPanelController::ClaimReward() {
    const auto prize = event_.ClaimReward();
    if (!prize) return;
    const MenuHooks& hooks = context_.hooks;
    if (prize->coinReward != 0) MenuHooks::Run(hooks.ClaimCoinRewardFx);
    if (prize->cashReward != 0) MenuHooks::Run(hooks.ClaimCrystalRewardFx);
    if (prize->ticket != 0) MenuHooks::Run(hooks.ClaimTicketRewardFx);
    // Id 0 marks an unused item place in a prize.
    for (const ItemBase* item : {&prize->item1, &prize->item2, &prize->item3})
        if (item->id != 0) MenuHooks::Run(hooks.ClaimItemFx, item->id);
    MenuHooks::Run(hooks.InitNoelButton);
    ShowEvent();
}

// Slots 0 to 2 take the items and slots 3 to 5 the crystals, tickets and coins. Parts the prize
// lacks are hidden, and the rest are moved together around the middle.
void EventPanelController::ShowPrize(const PrizeSlots& slots, const EventReward& prize) const {
    const std::array<const ItemBase*, 3> items{&prize.item1, &prize.item2, &prize.item3};
    std::vector<Node*> shown;
    for (std::size_t i = 0; i < slots.slot.size(); ++i) {
        Node& slot = *slots.slot[i];
        Node& amount = *slot.Find("amount");
        bool has = false;
        if (i < items.size()) {
            has = items[i]->id != 0;
            slot.picture = ItemPicture(context_.data, items[i]->id);
            slot.color = kWhite;
            // An item has no count, so its text is emptied.
            amount.SetText("");
        } else {
            const std::array<std::pair<std::int32_t, const Look*>, 3> counts{
                {{prize.cashReward, &kCrystalLook},
                 {prize.ticket, &kTicketLook},
                 {prize.coinReward, &kCoinLook}}};
            // Slot 4 gives index 4 - 3 = 1, the tickets.
            const auto& [n, look] = counts[i - items.size()];
            has = n != 0;
            look->ApplyTo(slot);
            amount.SetText(GroupedNumber(n));
        }
        slot.SetActive(has);
        if (has) shown.push_back(&slot);
    }
    // Centres the visible slots: with spacing 72, three stand at -72, 0 and 72, two at -36 and 36,
    // and a single one at 0. With none visible the loop does not run, so the size minus one is
    // never taken from zero.
    for (std::size_t i = 0; i < shown.size(); ++i)
        shown[i]->position.x =
            slots.spacing * (static_cast<float>(i) - static_cast<float>(shown.size() - 1) / 2);
}

void EventPanelController::SetTooltipReward(std::size_t index) {
    // Index 2 reads "RANK 3 PRIZE". The last index is the prize shared by all lower ranks and gets
    // its own title.
    tooltipPanel->Find("title")->SetText(index + 1 < kEventPrizes
                                             ? "RANK " + std::to_string(index + 1) + " PRIZE"
                                             : "RANK 6 AND BELOW");
    ShowPrize(tooltip, event_.Prize(index));
    ShowTooltip(true);
}

void EventPanelController::SetPlayerToolTips() {
    // Uses the same mapping from rank to prize as the picture in the player's row, so the tooltip
    // matches what was tapped.
    SetTooltipReward(NoelEvent::PrizeIndex(event_.Rank()));
}

void EventPanelController::ShowTooltip(bool shown) {
    tooltipPanel->SetActive(shown);
    // Released before any new push, so showing the tooltip twice still leaves one back key action,
    // and hiding it by button or backdrop leaves none.
    tooltipBack_.Release();
    if (shown) tooltipBack_ = context_.backKeys.Push([this] { ShowTooltip(false); });
}

void EventPanelController::ShowEventTab() {
    // The tab button leads here as well as the back key, so the exchange tab's key action is given
    // up in either case.
    exchangeBack_.Release();
    tabButtons_[0]->color = kAmber;
    tabButtons_[1]->color = kIdleTab;
    exchangeTab->SetActive(false);
    mainContent->SetActive(!noData_);
    connectionProblem->SetActive(noData_);
}

void EventPanelController::ShowExchangeTab() {
    tabButtons_[0]->color = kIdleTab;
    tabButtons_[1]->color = kAmber;
    mainContent->SetActive(false);
    // The notice is hidden too: the exchange can be opened even when the leaderboard has not
    // answered.
    connectionProblem->SetActive(false);
    exchangeTab->SetActive(true);
    // Tapping the tab again while it is open must not push a second action, or the back key would
    // need two presses.
    if (!exchangeBack_.Held()) exchangeBack_ = context_.backKeys.Push([this] { ShowEventTab(); });
    InitExchangeTab();
}

void EventPanelController::InitExchangeTab() {
    // The cells are made once and kept; later visits only refresh them.
    if (cells.empty()) {
        const auto& offers = event_.tables.listItem;
        for (std::size_t i = 0; i < offers.size(); ++i) {
            // Three offers to a row, the middle column at x 0. Offer index 4 is in column 1 of row
            // 1, so it stands at x 0 and y 122 - 232 = -110.
            const float x = 172.0f * (static_cast<float>(i % 3) - 1);
            const float y = 122.0f - 232.0f * static_cast<float>(i / 3);
            cells.push_back(std::make_unique<ExchangeItemCell>(
                *exchangeHolder, "exchange" + std::to_string(i + 1), Vec2{x, y}, event_,
                context_.data, looks, [this] {
                    // A change reported by one cell redraws every cell and the balances, not just
                    // the cell that was tapped.
                    UpdateExchangeItem();
                    SetExchangeCurrency();
                }));
        }
    }
    UpdateExchangeItem();
    SetExchangeCurrency();
}

// Cells and offers are matched by index, which holds because the cells were made from this same
// list. The list must not get shorter while the panel lives.
void EventPanelController::UpdateExchangeItem() {
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i]->SetUI(event_.tables.listItem[i]);
}

void EventPanelController::SetExchangeCurrency() {
    const PlayerData& p = context_.data.data;
    redChipText->SetText(std::to_string(p.redChip));
    blueChipText->SetText(std::to_string(p.blueChip));
    greenChipText->SetText(std::to_string(p.greenChip));
}

bool RegisterEventPopups(PopupHost& host, const EventTables* tables, EventContext context) {
    if (!tables) return false;
    // The factory keeps the tables as a pointer and the context as a copy that itself holds
    // references. The tables and the services behind the context must therefore outlive the host's
    // registration and every panel made from it.
    host.Register(std::string(kEventPopup), [tables, context](Node& root, PopupHost& h) {
        return std::make_unique<EventPanelController>(root, h, *tables, context);
    });
    return true;
}

}  // namespace spades
