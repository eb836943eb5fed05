#include "app/MainMenuScene.h"

#include <cctype>

#include "app/Application.h"
#include "campaign/CampaignMenu.h"
#include "event/SnowManController.h"
#include "features/DailyCoursePopupController.h"
#include "features/DailyGiftPopup.h"
#include "menus/MainUIHandler.h"
#include "menus/PlayerInfoPopupController.h"
#include "shop/ShopPopupController.h"
#include "ui/NodeKit.h"
#include "ui/PopupHost.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {

constexpr int kModes = 12;
constexpr int kBots = 3;

// A blue menu button with a white caption, all in one size.
Node& MenuButton(Node& parent, std::string name, std::string caption, Vec2 at, Vec2 size,
                 std::function<void()> onClick) {
    return AddTintedButton(parent, std::move(name), std::move(caption), at, size, kIdleTab, 19,
                           std::move(onClick));
}

std::string BotCaption(int seat, AILevel level) {
    return "Bot " + std::to_string(seat + 1) + ": " + std::string(LevelName(level));
}

// A match of any of the twelve rule variants against computer players of any strength: a
// press picks the mode, each computer player's button makes it one level stronger (the
// strongest wrapping round to the weakest), PLAY opens the table. A first-time player's first
// match is the tutorial whatever is picked.
class FreeMatchPopup final : public PopupController {
  public:
    FreeMatchPopup(Node& root, PopupHost& host, Application& app) : app_(app) {
        AddBackdrop(root, "backdrop", {0, 0, 0, 0.6f});
        AddWindow(root, "window", {0, 0}, {500, 800}).color.a = 1;
        Bold(AddText(root, "title", "Quick match", {0, 350}, {440, 44}, 30));
        for (int m = 0; m < kModes; ++m) {
            const auto mode = static_cast<GameMode>(m);
            const Vec2 at{m % 2 == 0 ? -118.0f : 118.0f,
                          280.0f - 62.0f * static_cast<float>(m / 2)};
            modes_[static_cast<std::size_t>(m)] =
                &MenuButton(root, "Mode_" + std::string(ModeName(mode)), ModeTitle(mode), at,
                            {220, 54}, [this, mode] {
                                request_.mode = mode;
                                Show();
                            });
        }
        AddText(root, "BotsTitle", "Computer players", {0, -88}, {440, 34}, 22);
        for (int i = 0; i < kBots; ++i)
            bots_[static_cast<std::size_t>(i)] =
                &MenuButton(root, "Bot" + std::to_string(i + 1) + "Button", "",
                            {-156.0f + 156.0f * static_cast<float>(i), -140}, {148, 54},
                            [this, i] { Cycle(i); });
        AddTintedButton(root, "PlayButton", "PLAY", {0, -235}, {260, 74}, kGoGreen, 32,
                        [this] { app_.PlayMatch(request_); });
        AddButton(root, "FreeMatchClose", "CLOSE", {0, -330}, {200, 52}, [&host] { host.Close(); });
    }

    void OnOpen() override { Show(); }

  private:
    void Cycle(int seat) {
        AILevel& level = request_.bots[static_cast<std::size_t>(seat)];
        level = static_cast<AILevel>((static_cast<int>(level) + 1) % 5);
        Show();
    }
    void Show() {
        for (int m = 0; m < kModes; ++m)
            modes_[static_cast<std::size_t>(m)]->color =
                m == static_cast<int>(request_.mode) ? kAmber : kIdleTab;
        for (int i = 0; i < kBots; ++i) {
            const auto k = static_cast<std::size_t>(i);
            bots_[k]->Find("label")->SetText(BotCaption(i, request_.bots[k]));
        }
    }

    Application& app_;
    MatchRequest request_;
    std::array<Node*, kModes> modes_{};
    std::array<Node*, kBots> bots_{};
};

// What the cloud client says while the menu shows: the event's end (the snowman and the event
// button), a forced update (its panel), a sign-in (the top bar again, a second later). What it
// said before the menu was built shows at once.
// The test option --snowman-now: the snowman's visit that was scheduled comes at once.
void VisitNow(MainUIHandler& hub, const Application& app) {
    if (app.options.snowManNow && hub.delayTime != MainUIHandler::kNever) hub.delayTime = 0;
}

void ReactToTheCloud(Scene& scene, MainUIHandler& hub, Application& app) {
    BackendEvents& events = app.backend.events;
    auto& subscriptions = scene.Own<std::vector<Subscription>>();
    // The event's end: the event button and the snowman's schedule.
    const auto eventEnd = [&hub, &app] {
        if (!app.remote.endEventDate) return;
        hub.SetEventEndDate(*app.remote.endEventDate);
        VisitNow(hub, app);
    };
    subscriptions.push_back(
        events.eventEndDateRead.Subscribe([eventEnd](const EventEndDateRead&) { eventEnd(); }));
    subscriptions.push_back(events.updateChecked.Subscribe(
        [&hub](const UpdateChecked& checked) { hub.ShowUpdatePanel(checked.show); }));
    subscriptions.push_back(events.signedIn.Subscribe([&hub](const SignedIn&) { hub.init(); }));
    eventEnd();
    hub.ShowUpdatePanel(app.remote.updateNeeded);
}

}  // namespace

std::string ModeTitle(GameMode mode) {
    const std::string_view name = ModeName(mode);
    std::string title;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (i && std::isupper(static_cast<unsigned char>(name[i]))) title += ' ';
        title += name[i];
    }
    return title;
}

void BuildMainMenuScene(Scene& scene, Application& app) {
    Node& root = scene.Root();
    Node& board = root.AddChild("Background");
    board.picture = app.data.boardSkin.empty() ? "boards/green_felt" : app.data.boardSkin;
    board.size = {kDesignWidth, kDesignHeight};
    board.z = 100;
    Node& ui = root.AddChild("MenuCanvas");
    ui.layer = Layer::Control;

    auto& hub = scene.Own<MainUIHandler>(
        ui, MenuContext{app.data, app.store, app.wallClock, app.game, app.scenes, app.loop,
                        app.backKeys, app.dailyCourse, app.services.browser, app.menuRandom,
                        app.menuSettings});
    PopupHost& popups = hub.Popups();
    popups.Register(std::string(kFreeMatchPopup), [&app](Node& popupRoot, PopupHost& host) {
        return std::make_unique<FreeMatchPopup>(popupRoot, host, app);
    });
    RegisterCampaignPopups(popups, {app.campaign, app.game, app.scenes, app.loop, app.backKeys});
    // A purchase or a choice made on the menu shows on its badges and portrait.
    const auto menuChanged = [&hub] {
        hub.EnableNotification();
        hub.SetAvatar();
    };
    RegisterShopPopups(popups, app.Shop(menuChanged));
    // The course and the wheel, each behind its button; a feature whose table was refused
    // keeps its button greyed.
    MenuHooks hooks;
    hooks.ClaimCoinRewardFx = [&hub] { hub.ClaimCoinRewardFx(); };
    hooks.ClaimCrystalRewardFx = [&hub] { hub.ClaimCrystalRewardFx(); };
    hooks.ClaimTicketRewardFx = [&hub] { hub.ClaimTicketRewardFx(); };
    hooks.SetNofti = [&hub] { hub.SetNofti(); };
    hooks.ClaimItemFx = [&hub](std::int32_t item) { hub.ClaimItemFx(item); };
    hooks.PlayErrorAnim = [&hub] { hub.PlayErrorAnim(); };
    hooks.RateMe = [&hub] { hub.RateMe(); };
    hooks.ClaimChipFx = [&hub](SnowManRwType type) { hub.ClaimChipFx(type); };
    hooks.InitNoelButton = [&hub] { hub.InitNoelButton(); };
    hooks.SignIn = [&app] { app.backend.SignInWithAccount(); };
    const bool course =
        RegisterDailyCoursePopup(popups, app.courseTables ? &*app.courseTables : nullptr,
                                 {app.dailyCourse, app.data, app.game, app.scenes, app.loop,
                                  app.random, app.analytics, hooks});
    const bool gift =
        RegisterDailyGiftPopup(popups, app.giftTables ? &*app.giftTables : nullptr,
                               {app.data, app.store, app.random, app.analytics, app.notifications,
                                app.ads, app.audio, app.loop, app.backKeys, hooks});
    hub.EnableFeature("DailyButton", course);
    hub.EnableFeature("GiftButton", gift);
    // The seasonal event behind its button, and its snowman on the hub.
    const EventTables* event = app.eventTables ? &*app.eventTables : nullptr;
    hub.EnableFeature("EventButton", RegisterEventPopups(popups, event, app.EventScreens(hooks)));
    BuildSnowMan(scene, hub.SnowManNode(), hub.Panels(), event, app.EventScreens(hooks),
                 [&hub, &app] {
                     hub.SnowManGone();
                     VisitNow(hub, app);
                 });
    RegisterWeeklyPopup(popups,
                        {app.weekly, app.leaderboards, app.backend, app.data, app.game, app.scenes,
                         app.loop, app.backKeys, app.wallClock, app.analytics, app.ads, hooks});
    popups.Register(std::string(kPlayerInfoPopup), [&app, hooks, menuChanged](Node& popupRoot,
                                                                              PopupHost& host) {
        return std::make_unique<PlayerInfoPopupController>(
            popupRoot, host,
            PlayerInfoContext{app.data, app.store, app.audio, app.backKeys,
                              app.menuSettings.webmailDomain, hooks.SignIn, app.Shop(menuChanged)});
    });
    ReactToTheCloud(scene, hub, app);
    hub.Start();
    // A course stage is over once its result was seen; a later match is not one.
    app.game.kind.isPlayDailyCourse = false;

    // Back from a campaign level, the map shows again, on that level.
    const bool firstMenu = app.game._scene == SceneNames::Start;
    if (firstMenu && app.options.openLevel != 0)
        hub.EnableCampaign(app.options.openLevel);
    else if (firstMenu && !app.options.openPopup.empty())
        hub.Open(app.options.openPopup);
    else if (app.game.kind.campaignIndex >= 0)
        popups.Open(kCampaignMapPopup);
    // The level an autoplay run came for is in view on the map, to be tapped where it is drawn.
    if (firstMenu && app.options.campaignLevel != 0)
        if (auto* map = popups.Controller<CampaignMapPopup>(kCampaignMapPopup))
            map->Map().FindCurrentLevel(app.options.campaignLevel);
}

}  // namespace spades
