/*
 * Builds the main menu and keeps it in step with the stored profile. The constructor makes the top
 * bar, the buttons, the modal panels and the hidden reward effects, then subscribes to profile
 * events that refresh the texts and the avatar. Start applies what earlier sessions and the last
 * match left behind, through stored flags and the game's match kind. Later, button presses go
 * through Open to the popups, and the Claim methods show effect nodes prepared at construction.
 * Update serves only the timed visits of the snowMan node, whose schedule lives in startTime,
 * delayTime and count.
 */
#include "menus/MainUIHandler.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "campaign/CampaignMenu.h"
#include "online/ChallengeClock.h"
#include "profile/StateKeys.h"
#include "ui/NodeKit.h"
#include "ui/NumberText.h"

namespace spades {

MainUIHandler* MainUIHandler::_instance = nullptr;

namespace {

constexpr Color kBarTint{0.04f, 0.08f, 0.12f, 0.92f};
constexpr Color kShade{0, 0, 0, 0.35f};
constexpr Color kCampaignOrange{0.80f, 0.50f, 0.12f, 1};
constexpr Color kBadgeRed{0.86f, 0.16f, 0.16f, 1};
constexpr Color kPillTint{0.02f, 0.05f, 0.08f, 0.85f};
constexpr Color kTicketTint{0.98f, 0.70f, 0.25f, 1};

constexpr int kSnowManVisitsADay = 5;
constexpr double kTutorialDoneSeconds = 6;

constexpr std::string_view kTutorialInvitation = "Your first match teaches you the game: tap PLAY!";
constexpr std::string_view kTutorialDone = "Tutorial complete! Every game is yours to play.";

Node& MakeLayer(Node& ui, std::string name) {
    Node& n = ui.AddChild(std::move(name));
    n.layer = Layer::Control;
    return n;
}

// A small red dot with "!" at a button's top right corner, hidden until lit.
Node& Badge(Node& button, std::string name) {
    // Placed from the button's size, so that must be set already: on a 150 by 116 tile the dot's
    // centre lies at (65, 48).
    Node& dot = AddPicture(button, std::move(name), "ui/circle",
                           {button.size.x / 2 - 10, button.size.y / 2 - 10}, {28, 28});
    dot.color = kBadgeRed;
    Bold(AddText(dot, "mark", "!", {0, 0}, {28, 28}, 20));
    dot.SetActive(false);
    return dot;
}

// A square tile of the feature grid: an icon over its caption.
Node& Tile(Node& parent, std::string name, std::string caption, std::string icon, Vec2 at,
           std::function<void()> onClick) {
    Node& tile = AddPicture(parent, std::move(name), "ui/panel", at, {150, 116});
    tile.color = kCellBlue;
    tile.button = ButtonState{true, std::move(onClick)};
    AddPicture(tile, "icon", std::move(icon), {0, 16}, {52, 52});
    Bold(AddText(tile, "label", std::move(caption), {0, -36}, {140, 30}, 20));
    return tile;
}

}  // namespace

MainUIHandler::MainUIHandler(Node& ui, MenuContext context)
    : ctx_(std::move(context)),
      hub_(MakeLayer(ui, "Hub")),
      popups_(MakeLayer(ui, "Popups"), ctx_.backKeys),
      panels_(MakeLayer(ui, "Panels")) {
    // The first hub alive keeps the slot and a second one does not replace it. The destructor
    // therefore clears the pointer only when it is its own.
    if (!_instance) _instance = this;
    // The order matters: BuildEffects uses the currency texts, the weekly button and the event
    // button as flight targets, so the bar and the buttons must exist before it runs.
    BuildTopBar(hub_);
    BuildButtons(hub_);
    BuildTutorialPanel(hub_);
    BuildEffects(panels_);
    BuildConsentPanel(panels_);
    BuildUpdatePanel(panels_);  // under the quit panel, which the back key still brings
    BuildQuitPanel(panels_);
    // With nothing else up, the key comes here.
    backDefault_ = ctx_.backKeys.SetDefault([this] { BackButtonAndroid(); });
    ProfileEvents& events = ctx_.data.events;
    subscriptions_.push_back(events.currenciesChanged.Subscribe([this](const CurrenciesChanged&) {
        SetCurrencyText();
        SetStarText();
    }));
    subscriptions_.push_back(
        events.nameChanged.Subscribe([this](const NameChanged&) { SetName(); }));
    subscriptions_.push_back(
        events.itemsChanged.Subscribe([this](const ItemsChanged&) { SetAvatar(); }));
    // A merge can change every value on the bar, so all of them are read again, by way of the
    // delayed refresh in init.
    subscriptions_.push_back(
        events.cloudCopyMerged.Subscribe([this](const CloudCopyMerged&) { init(); }));
    ctx_.loop.Add(this);
}

MainUIHandler::~MainUIHandler() {
    // Timers and routines started with this object as owner hold a pointer to it, so they are
    // stopped before it goes. Leaving the loop likewise ends the Update calls.
    ctx_.loop.Routines().StopAll(this);
    ctx_.loop.Remove(this);
    if (_instance == this) _instance = nullptr;
}

Node& MainUIHandler::Find(std::string_view name) {
    // Starts at the hub's parent, so nodes in the popup and panel layers can be found as well. The
    // name must belong to a node that is already built.
    Node* n = hub_.parent()->Find(name);
    if (!n) spdlog::critical("the hub has no node '{}'", name);
    return *n;
}

void MainUIHandler::BuildTopBar(Node& hub) {
    Node& bar = AddPicture(hub, "TopBar", "ui/white", {0, 425}, {kDesignWidth, 110});
    bar.color = kBarTint;
    bar.raycastTarget = true;
    avatar_ = &AddPicture(bar, "Avatar", "", {-205, 0}, {88, 88});
    avatar_->button = ButtonState{true, [this] { EnablePlayerInfo(); }};
    nameText_ = &Bold(AddText(bar, "NameText", "", {-40, 22}, {220, 32}, 22, TextAlign::Left));
    starIcon_ = &AddPicture(bar, "StarIcon", "ui/star", {-135, -20}, {28, 28});
    starIcon_->color = kGold;
    starText_ = &Bold(AddText(bar, "StarText", "", {-50, -20}, {140, 30}, 20, TextAlign::Left));
    const auto pill = [&bar](std::string name, std::string icon, float y, Color iconTint) -> Node& {
        Node& p = AddPicture(bar, std::move(name), "ui/button", {162, y}, {206, 38});
        p.color = kPillTint;
        AddPicture(p, "icon", std::move(icon), {-83, 0}, {30, 30}).color = iconTint;
        return p;
    };
    Node& coins = pill("CoinPill", "ui/coin", 22, kGold);
    goldText_ = &Bold(AddText(coins, "GoldText", "", {12, 0}, {166, 30}, 20, TextAlign::Right));
    Node& crystals = pill("CrystalPill", "ui/crystal", -22, kCrystalBlue);
    crystalText_ =
        &Bold(AddText(crystals, "CrystalText", "", {12, 0}, {166, 30}, 20, TextAlign::Right));
}

void MainUIHandler::BuildButtons(Node& hub) {
    AddPicture(hub, "Shade", "ui/panel", {0, -40}, {510, 730}).color = kShade;
    Bold(AddText(hub, "Title", "SPADES", {0, 292}, {420, 80}, 60));
    AddTintedButton(hub, "QuickPlayButton", "PLAY", {0, 140}, {300, 86}, kGoGreen, 36,
                    [this] { Open(kFreeMatchPopup); });
    AddTintedButton(hub, "CampaignButton", "CAMPAIGN", {0, 35}, {300, 76}, kCampaignOrange, 28,
                    [this] { Open(kCampaignMapPopup); });
    struct TileSpec {
        std::string_view popup, caption, icon;
        Color tint;
    };
    const std::array<TileSpec, 6> tiles = {{{kDailyCoursePopup, "DAILY", "ui/check", kWhite},
                                            {kDailyGiftPopup, "GIFT", "ui/chest", kWhite},
                                            {kWeeklyChallengePopup, "WEEKLY", "ui/star", kGold},
                                            {kShopPopup, "SHOP", "ui/coin", kGold},
                                            {kEventPopup, "EVENT", "ui/snowman", kWhite},
                                            {kPlayerInfoPopup, "PROFILE", "ui/spade", kWhite}}};
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const TileSpec& t = tiles[i];
        // The node's name comes from the popup table, so each tile's popup needs an entry there.
        // The badge lookups below and the ticket effect rely on those same names.
        const auto entry = std::ranges::find(kHubPopups, t.popup, &HubPopup::popup);
        // Three tiles to a row: for i = 4 the column is 4 % 3 = 1, giving x = -165 + 165 = 0, and
        // the second row gives y = -238.
        const Vec2 at{-165.0f + 165.0f * static_cast<float>(i % 3), i < 3 ? -105.0f : -238.0f};
        // The popup's name is copied into the click handler, since the tile list is local and gone
        // by the time a press arrives.
        Tile(hub, std::string(entry->button), std::string(t.caption), std::string(t.icon), at,
             [this, popup = t.popup] { Open(popup); })
            .Find("icon")
            ->color = t.tint;
    }
    // The badges hang on tiles found by name, so this has to stay after the loop that makes them.
    luckyWheelNofti_ = &Badge(Find("GiftButton"), "luckyWheelNofti");
    weeklyChallengeNofti_ = &Badge(Find("WeeklyButton"), "weeklyChallengeNofti");
    shopNofti_ = &Badge(Find("ShopButton"), "shopNofti");
    profileNofti_ = &Badge(Find("StatsButton"), "profileNofti");
    noelButton_ = &Find("EventButton");
    AddButton(hub, "ExitButton", "QUIT", {0, -372}, {160, 50}, [this] { BackButtonAndroid(); });
    // Part of the seasonal event, which brings its look and behaviour; here only its timer
    // shows it.
    snowMan_ = &AddPicture(hub, "snowMan", "", {0, -330}, {64, 64});
    snowMan_->SetActive(false);
}

void MainUIHandler::EnableFeature(std::string_view button, bool open) {
    Node& b = Find(button);
    b.button->interactable = open;
    if (!open) b.color = {0.35f, 0.37f, 0.4f, 1};
}

void MainUIHandler::BuildTutorialPanel(Node& hub) {
    tutorialPanel_ = &hub.AddChild("tutorialPanel");
    tutorialPanel_->layer = Layer::Control;
    AddWindow(*tutorialPanel_, "TutorialBubble", {0, 214}, {480, 46});
    tutorialText_ = &AddText(*tutorialPanel_, "TutorialText", std::string(kTutorialInvitation),
                             {0, 214}, {464, 40}, 18);
    // The last child: the pointer at the PLAY button, left out once the tutorial is done.
    Node& pointer =
        AddPicture(*tutorialPanel_, "TutorialPointer", "ui/pointer", {190, 140}, {48, 64});
    pointer.rotation = -90;
    tutorialPanel_->SetActive(false);
}

void MainUIHandler::BuildConsentPanel(Node& panels) {
    termOfSerVicePanel_ = &AddModalPanel(panels, "termOfSerVicePanel", 0.7f, {0, 0}, {470, 470});
    Node& p = *termOfSerVicePanel_;
    Bold(AddText(p, "TermsTitle", "Terms of Service", {0, 185}, {420, 44}, 30));
    AddText(p, "TermsText",
            "Spades keeps your progress on this device and counts how its screens are used, "
            "to make the game better. Please read and accept our terms of service and privacy "
            "policy to play.",
            {0, 85}, {410, 130}, 19);
    AddButton(p, "ReadTermsButton", "READ THE TERMS", {0, -10}, {260, 52}, [this] {
        // An empty address skips the browser call and ends in the same warning as a failed
        // opening; the panel stays up either way.
        if (ctx_.settings.termsURL.empty() || !ctx_.browser.Open(ctx_.settings.termsURL))
            spdlog::warn("the terms page could not be opened");
    });
    termOfServiceToggle_ = &AddPicture(p, "termOfServiceToggle", "", {0, -85}, {410, 48});
    Node& box = AddPicture(*termOfServiceToggle_, "box", "ui/white", {-180, 0}, {36, 36});
    box.color = {0.92f, 0.94f, 0.97f, 1};
    Node& check = AddPicture(box, "check", "ui/check", {0, 0}, {30, 30});
    check.color = kGoGreen;
    check.SetActive(false);
    AddText(*termOfServiceToggle_, "label", "I accept the terms of service", {25, 0}, {350, 36}, 20,
            TextAlign::Left);
    // Starts off, matching the mark hidden above. The mark sits inside the toggle, so the captured
    // reference serves as long as the toggle does.
    termOfServiceToggle_->toggle = ToggleState{false, [&check](bool on) { check.SetActive(on); }};
    AddTintedButton(p, "AcceptTermsButton", "CONTINUE", {0, -175}, {240, 60}, kGoGreen, 26,
                    [this] { AgreedTermOfSerVice(); });
}

void MainUIHandler::BuildUpdatePanel(Node& panels) {
    updatePanel_ = &AddModalPanel(panels, "updatePanel", 0.7f, {0, 0}, {440, 340});
    Node& p = *updatePanel_;
    Bold(AddText(p, "UpdateTitle", "Update Spades", {0, 115}, {400, 44}, 30));
    AddText(p, "UpdateText", "A new version of Spades is out. Update it to keep playing.", {0, 40},
            {400, 64}, 20);
    AddTintedButton(p, "UpdateButton", "UPDATE", {0, -75}, {240, 64}, kGoGreen, 28,
                    [this] { GoToStore(); });
}

void MainUIHandler::ShowUpdatePanel(bool show) {
    // The UPDATE button opens the store without closing the panel; taking it down is left to the
    // caller of this method.
    updatePanel_->SetActive(show);
}

void MainUIHandler::BuildQuitPanel(Node& panels) {
    quitGamePanel_ = &AddModalPanel(panels, "quitGamePanel", 0.6f, {0, 0}, {440, 340});
    Node& p = *quitGamePanel_;
    Bold(AddText(p, "QuitTitle", "Leave Spades?", {0, 115}, {400, 44}, 30));
    AddText(p, "QuitText", "Your progress is saved.", {0, 65}, {400, 32}, 20);
    AddTintedButton(p, "QuitYesButton", "QUIT", {-95, -10}, {170, 60}, kBadgeRed, 26,
                    [this] { QuitGame(); });
    AddTintedButton(p, "QuitNoButton", "STAY", {95, -10}, {170, 60}, kGoGreen, 26,
                    [this] { quitGamePanel_->SetActive(false); });
    AddButton(p, "RateButton", "RATE SPADES", {0, -105}, {260, 52}, [this] { RateMe(); });
}

std::vector<Node*> MainUIHandler::FlyingIcons(Node& panels, std::string_view name,
                                              std::string picture, Vec2 size, Node& target,
                                              int count) {
    // RewardOrigin must be in the panel layer before the first call, which is why BuildEffects
    // adds it ahead of everything else.
    Node& origin = *panels.Find("RewardOrigin");
    std::vector<Node*> icons;
    for (int i = 0; i < count; ++i) {
        Node& icon =
            AddPicture(panels, std::string(name) + std::to_string(i), picture, {0, 0}, size);
        icon.SetActive(false);
        auto flight = std::make_unique<CurrencyMoving>(ctx_.loop, ctx_.scenes, ctx_.random, icon);
        flight->target = &target;
        flight->originTransform = &origin;
        // The hub owns the movers of every icon kind here, while the returned list merely points
        // at the icon nodes.
        flights_.push_back(std::move(flight));
        icons.push_back(&icon);
    }
    return icons;
}

void MainUIHandler::BuildEffects(Node& panels) {
    Node& origin = panels.AddChild("RewardOrigin");
    origin.layer = Layer::Control;
    // Coins and crystals head for the icon inside their own pill, found through the amount's
    // parent, so the pill must keep a child named "icon".
    coinFXList_ =
        FlyingIcons(panels, "coinFx", "ui/coin", {36, 36}, *goldText_->parent()->Find("icon"), 5);
    crystalFXList_ = FlyingIcons(panels, "crystalFx", "ui/crystal", {36, 36},
                                 *crystalText_->parent()->Find("icon"), 5);
    for (Node* n : coinFXList_)
        n->color = kGold;
    for (Node* n : crystalFXList_)
        n->color = kCrystalBlue;
    ticketFXList_ = FlyingIcons(panels, "ticketFx", "ui/white", {34, 22}, Find("WeeklyButton"), 3);
    for (Node* n : ticketFXList_)
        n->color = kTicketTint;
    // No tint is given here, because ClaimChipFx colours these icons for each claim.
    chipFxList_ = FlyingIcons(panels, "chipFx", "ui/chip", {32, 32}, *noelButton_, 3);
    itemFx_ = &AddPicture(panels, "itemFx", "", {0, 0}, {120, 120});
    itemFx_->SetActive(false);
    starBurst_ = &AddPicture(panels, "starBurst", "ui/star", {0, 0}, {140, 140});
    starBurst_->color = kGold;
    starBurst_->SetActive(false);
    internetError_ = &AddWindow(panels, "internetError", {0, -300}, {440, 56});
    internetError_->color.a = 1;
    AddText(*internetError_, "text", "No video is ready yet. Try again soon.", {0, 0}, {420, 40},
            20);
    internetError_->SetActive(false);
}

void MainUIHandler::Start() {
    // The terms panel comes back at each start until AgreedTermOfSerVice has stored the
    // acceptance.
    if (!IsSet(ctx_.store, StateKeys::AgreedTermOfService)) termOfSerVicePanel_->SetActive(true);
    if (!IsSet(ctx_.store, StateKeys::Tutorial)) {
        tutorialPanel_->SetActive(true);
    } else if (ctx_.game.kind.isCompleteTutorial) {
        tutorialPanel_->SetActive(true);
        // The pointer is found by being the last child. A node added after it in
        // BuildTutorialPanel would be hidden in its place.
        tutorialPanel_->Child(tutorialPanel_->ChildCount() - 1)->SetActive(false);
        CompleteTutotial();
        // Cleared once used, so returning to the hub after another match does not repeat the
        // completion message.
        ctx_.game.kind.isCompleteTutorial = false;
    }
    InitNoelButton();
    EnableNotification();
    SetNofti();
    InitMenu();
    if (ctx_.game.kind.hasLoseDailyCourse) {
        ResetDailyCourseData();
        // Cleared after the reset, so one lost daily course resets the data once and not on each
        // return to the hub.
        ctx_.game.kind.hasLoseDailyCourse = false;
    }
    // The flag is cleared at the end of StarAnimation, not here. If the hub is destroyed midway
    // the routine is stopped, the flag stays set and the next Start plays the star again.
    if (ctx_.game.kind.moveStar) PlayStarAnimation();
}

void MainUIHandler::SetCurrencyText() {
    goldText_->SetText(GroupedNumber(ctx_.data.data.coin));
    crystalText_->SetText(GroupedNumber(ctx_.data.data.crystal));
}

void MainUIHandler::SetStarText() {
    starText_->SetText(std::to_string(ctx_.data.data.star));
}

void MainUIHandler::SetName() {
    nameText_->SetText(ctx_.data.data.playerName);
}

void MainUIHandler::SetAvatar() {
    avatar_->picture = ctx_.data.avatar;
}

void MainUIHandler::InitMenu() {
    SetCurrencyText();
    SetStarText();
    SetName();
    SetAvatar();
}

void MainUIHandler::init() {
    // Waits a second before reading the values. The timer belongs to this hub, so destroying the
    // hub within that second cancels it.
    ctx_.loop.Routines().After(1.0, this, [this] { InitMenu(); });
}

void MainUIHandler::EnableNotification() {
    // Reading a flag also clears it in the store, so each stored notice lights its badge for one
    // refresh: the first call after NewItem is set turns the profile badge on, and the next call
    // turns it off.
    const auto once = [this](FlagKey key) {
        const bool lit = IsSet(ctx_.store, key);
        if (lit) SetFlag(ctx_.store, key, false);
        return lit;
    };
    profileNofti_->SetActive(once(StateKeys::NewItem));
    shopNofti_->SetActive(once(StateKeys::UnlockNewItem));
    newTicket_ = once(StateKeys::NewTicket);
    ShowWeeklyBadge();
}

void MainUIHandler::SetNofti() {
    // Drops the ticket's share in the weekly badge; from here only an unclaimed weekly prize
    // lights it.
    newTicket_ = false;
    ShowWeeklyBadge();
    const auto lock = Read(ctx_.store, StateKeys::DailyGiftTimeLock, ctx_.clock);
    // Lit from the very moment the lock ends, as the comparison includes equality. When the read
    // gives no time the badge stays dark.
    luckyWheelNofti_->SetActive(lock && ctx_.clock.Now() >= *lock);
}

void MainUIHandler::ShowWeeklyBadge() {
    // A waiting weekly prize keeps the badge lit whatever else refreshes it.
    weeklyChallengeNofti_->SetActive(newTicket_ || !IsSet(ctx_.store, StateKeys::WeeklyClaimed));
}

void MainUIHandler::InitNoelButton() {
    const bool running = endEventDate && ctx_.clock.Now() < *endEventDate;
    // The button outlasts the event until ClaimNoelEventFix is set. Without an end date the event
    // counts as not running, and that flag alone decides.
    noelButton_->SetActive(running || !IsSet(ctx_.store, StateKeys::ClaimNoelEventFix));
}

void MainUIHandler::EnableSnowMan() {
    const DateTime now = ctx_.clock.Now();
    // A missing or unreadable day is stamped now by the read.
    const DateTime today = Read(ctx_.store, StateKeys::Today, ctx_.clock).value_or(now);
    const CivilTime a = ToCivil(today), b = ToCivil(now);
    // Compares calendar days, not elapsed hours: a visit at 23:59 and a check at 00:01 fall on
    // different days, so the count starts again.
    if (a.year != b.year || a.month != b.month || a.day != b.day) {
        Write(ctx_.store, StateKeys::Today, now);
        Write(ctx_.store, StateKeys::TodayCount, 0);
    }
    // Read after the possible reset, so a new day begins with 0 and not with the day before's
    // total.
    count = Read(ctx_.store, StateKeys::TodayCount);
    const DateTime eventClock = ChallengeNow(ctx_.clock);
    // A visit is scheduled while fewer than five are counted for the day: a count of 4 still
    // allows one, a count of 5 does not.
    if (endEventDate && eventClock <= *endEventDate && count < kSnowManVisitsADay) {
        Write(ctx_.store, StateKeys::TodayCount, count);
        // The delay runs from this moment, so each call to this method restarts the wait with a
        // newly drawn time.
        startTime = ctx_.loop.TimeSeconds();
        delayTime = ctx_.random.Int(60, 121);
    } else {
        // Marks no visit as due. Both fields take part in Update's test, so they are set together.
        startTime = delayTime = kNever;
    }
}

void MainUIHandler::SnowManGone() {
    snowMan_->SetActive(false);
    // The new count must be stored before EnableSnowMan runs, because that reads it back to decide
    // on another visit. After the fifth visit the stored 5 ends the day's schedule.
    Write(ctx_.store, StateKeys::TodayCount, ++count);
    EnableSnowMan();
}

void MainUIHandler::SetEventEndDate(DateTime end) {
    // Set first, since both calls below read it: one to schedule the visits, the other to show or
    // hide the event button.
    endEventDate = end;
    EnableSnowMan();
    InitNoelButton();
}

void MainUIHandler::Update() {
    // Once the delay is over this shows the node on every frame. Hiding it lasts only if the times
    // are changed too, which is why SnowManGone goes on to EnableSnowMan.
    if (ctx_.loop.TimeSeconds() - startTime >= delayTime) snowMan_->SetActive(true);
}

void MainUIHandler::Open(std::string_view popup) {
    const auto entry = std::ranges::find(kHubPopups, popup, &HubPopup::popup);
    // For popups marked so in the table, the badges are refreshed before opening, which also uses
    // up the stored notices. A name missing from the table skips this and goes straight to the
    // popups.
    if (entry != kHubPopups.end() && entry->refreshesBadges) EnableNotification();
    popups_.Open(popup);
}

void MainUIHandler::EnableCampaign(std::int32_t campaignID) {
    EnableNotification();
    // The namespace must be spelled out, because this member hides the free function of the same
    // name.
    spades::EnableCampaign(popups_, ctx_.data, campaignID);
}

void MainUIHandler::PlayStarAnimation() {
    ctx_.loop.Routines().Start(StarAnimation(), this);
}

Routine MainUIHandler::StarAnimation() {
    // The last run left the node at the bar's star icon, so it is put back in the centre first.
    starBurst_->position = {0, 0};
    starBurst_->SetActive(true);
    starBurst_->PlayEffect("Blink1", false, 0.68);
    // Each wait equals the length of the effect before it, so the two must be changed together.
    // The whole run takes 0.68 + 1.0 + 0.5 = 2.18 seconds.
    co_await WaitForSeconds{0.68};
    starBurst_->PlayEffect("Move", false, 1.0);
    ctx_.scenes.MoveTo(*starBurst_, starIcon_->WorldPosition(), 1.0);
    co_await WaitForSeconds{1.0};
    starBurst_->PlayEffect("Blink2", false, 0.5);
    co_await WaitForSeconds{0.5};
    starBurst_->SetActive(false);
    ctx_.game.kind.moveStar = false;
}

namespace {
void ShowAll(const std::vector<Node*>& icons) {
    for (Node* n : icons)
        n->SetActive(true);
}
}  // namespace

void MainUIHandler::ClaimCoinRewardFx() {
    ShowAll(coinFXList_);
}

void MainUIHandler::ClaimCrystalRewardFx() {
    ShowAll(crystalFXList_);
}

void MainUIHandler::ClaimTicketRewardFx() {
    // Set before the refresh, which reads the flag, lights the weekly badge and clears the flag
    // again. In the other order the badge would wait for a later refresh.
    SetFlag(ctx_.store, StateKeys::NewTicket, true);
    EnableNotification();
    ShowAll(ticketFXList_);
}

void MainUIHandler::ClaimItemFx(std::int32_t itemID) {
    const DataManager& d = ctx_.data;
    std::string picture = ItemPicture(d, itemID);
    // An item without a picture borrows the first avatar's, provided the avatar list has an entry.
    if (picture.empty() && !d.AvatarItemData.empty()) picture = d.AvatarItemData.front().Avatar;
    itemFx_->picture = picture;
    itemFx_->SetActive(true);
    itemFx_->PlayEffect("ItemFx", false, 1.5);
    // Stops the earlier timer so that it cannot cut a new effect short: with claims at 0 and 1.5
    // seconds, the first timer would hide the second item after half a second.
    ctx_.loop.Routines().Stop(itemHide_);
    itemHide_ = ctx_.loop.Routines().After(2.0, this, [this] { itemFx_->SetActive(false); });
}

void MainUIHandler::ClaimChipFx(SnowManRwType type) {
    // Every type other than green and blue is shown as red. The same three icons serve each
    // colour, so they are tinted before they are shown.
    const Color chip = type == SnowManRwType::GreenChip  ? kGreenChip
                       : type == SnowManRwType::BlueChip ? kBlueChip
                                                         : kRedChip;
    for (Node* n : chipFxList_)
        n->color = chip;
    ShowAll(chipFxList_);
}

void MainUIHandler::PlayErrorAnim() {
    internetError_->SetActive(true);
    internetError_->PlayEffect("error", false, 0.6);
    // A repeated notice gets its full two seconds, because the hide timer of the previous one is
    // stopped first.
    ctx_.loop.Routines().Stop(errorHide_);
    errorHide_ =
        ctx_.loop.Routines().After(2.0, this, [this] { internetError_->SetActive(false); });
}

void MainUIHandler::RateMe() {
    GoToStore();
    // Records that the button was pressed; it is set even when the store page could not be opened.
    SetFlag(ctx_.store, StateKeys::RateMe, true);
}

void MainUIHandler::GoToStore() {
    if (ctx_.settings.storeURL.empty() || !ctx_.browser.Open(ctx_.settings.storeURL))
        spdlog::warn("the store page could not be opened");
}

void MainUIHandler::AgreedTermOfSerVice() {
    // Without the tick CONTINUE does nothing: the panel stays and no acceptance is stored.
    if (!termOfServiceToggle_->toggle->isOn) return;
    termOfSerVicePanel_->SetActive(false);
    SetFlag(ctx_.store, StateKeys::AgreedTermOfService, true);
}

void MainUIHandler::QuitGame() {
    ctx_.scenes.RequestQuit();
}

void MainUIHandler::BackButtonAndroid() {
    // The first press brings up the question and a second press while it is open quits. The hub's
    // QUIT button takes the same path, and STAY closes the panel so that the count starts over.
    if (quitGamePanel_->active()) return QuitGame();
    quitGamePanel_->SetActive(true);
}

void MainUIHandler::CompleteTutotial() {
    SetFlag(ctx_.store, StateKeys::Tutorial, true);
    tutorialText_->SetText(std::string(kTutorialDone));
    tutorialPanel_->PlayEffect("Completed", false, 1.0);
    // The message stays for six seconds, well past its one-second effect. The timer is owned by
    // the hub, so it cannot reach the panel after the hub is gone.
    ctx_.loop.Routines().After(kTutorialDoneSeconds, this,
                               [this] { tutorialPanel_->SetActive(false); });
}

}  // namespace spades
