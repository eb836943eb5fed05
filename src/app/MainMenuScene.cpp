#include "app/MainMenuScene.h"

#include <cctype>

#include "app/Application.h"
#include "campaign/CampaignMenu.h"
#include "features/DailyCoursePopupController.h"
#include "features/DailyGiftPopup.h"
#include "profile/StateKeys.h"
#include "shop/ShopPopupController.h"
#include "ui/NodeKit.h"
#include "ui/PopupHost.h"
#include "vocab/SceneNames.h"

namespace spades {

namespace {

constexpr Color kIdle{0.16f, 0.32f, 0.52f, 1};
constexpr Color kPicked{0.95f, 0.62f, 0.12f, 1};
constexpr int kModes = 12;
constexpr int kBots = 3;
constexpr std::string_view kModePopup = "ModePopup";
constexpr std::string_view kPlayersPopup = "PlayersPopup";

Node& Label(Node& parent, std::string name, std::string value, Vec2 at, float size,
            bool bold = false) {
    Node& n = AddText(parent, std::move(name), std::move(value), at, {520, size * 1.4f}, size);
    n.text->bold = bold;
    return n;
}

// A blue menu button with a white caption.
Node& MenuButton(Node& parent, std::string name, std::string caption, Vec2 at, Vec2 size,
                 std::function<void()> onClick) {
    Node& b = AddButton(parent, std::move(name), std::move(caption), at, size, std::move(onClick));
    b.color = kIdle;
    Node& label = *b.Find("label");
    label.color = kWhite;
    label.text->fontSize = 22;
    return b;
}

// A popup's dimmed backdrop, its window and its title.
void PopupFrame(Node& root, Vec2 windowSize, std::string title) {
    AddBackdrop(root, "backdrop", {0, 0, 0, 0.6f});
    AddWindow(root, "window", {0, 0}, windowSize).color.a = 1;  // the hub's texts stay hidden
    Label(root, "title", std::move(title), {0, windowSize.y / 2 - 45}, 30, true);
}

std::string BotCaption(int seat, AILevel level) {
    return "Bot " + std::to_string(seat + 1) + ": " + std::string(LevelName(level));
}

// The hub: what is picked, the buttons that show it and play.
class MenuHub {
  public:
    MenuHub(Application& app, Node& ui, PopupHost& popups) : app_(app) {
        Label(ui, "Subtitle", "Pick a game", {0, 200}, 26);
        modeButton_ = &MenuButton(ui, "ModeButton", "", {0, 130}, {360, 70},
                                  [&popups] { popups.Open(kModePopup); });
        Label(ui, "BotsTitle", "Computer players", {0, 20}, 22);
        playersButton_ = &MenuButton(ui, "PlayersButton", "", {0, -50}, {360, 70},
                                     [&popups] { popups.Open(kPlayersPopup); });
        Node& play = MenuButton(ui, "PlayButton", "PLAY", {0, -165}, {300, 80},
                                [this] { app_.PlayMatch(request); });
        play.color = {0.18f, 0.62f, 0.30f, 1};
        play.Find("label")->text->fontSize = 34;
        Node& campaign = MenuButton(ui, "CampaignButton", "CAMPAIGN", {-115, -290}, {220, 70},
                                    [&popups] { popups.Open(kCampaignMapPopup); });
        Node& shop = MenuButton(ui, "ShopButton", "SHOP", {115, -290}, {220, 70},
                                [&popups] { popups.Open(kShopPopup); });
        for (Node* b : {&campaign, &shop}) {
            b->color = {0.78f, 0.52f, 0.12f, 1};
            b->Find("label")->text->fontSize = 26;
        }
        dailyButton = &MenuButton(ui, "DailyButton", "DAILY", {-115, -375}, {220, 64},
                                  [&popups] { popups.Open(kDailyCoursePopup); });
        giftButton = &MenuButton(ui, "GiftButton", "GIFT", {115, -375}, {220, 64},
                                 [&popups] { popups.Open(kDailyGiftPopup); });
        Show();
    }

    // A feature whose content was refused keeps its button greyed.
    static void EnableFeature(Node& button, bool open) {
        button.button->interactable = open;
        if (!open) button.color = {0.35f, 0.37f, 0.4f, 1};
    }

    // The hub's buttons after a change of the pick.
    void Show() {
        modeButton_->Find("label")->SetText(ModeTitle(request.mode));
        std::string bots;
        for (const AILevel level : request.bots)
            bots += (bots.empty() ? "" : ", ") + std::string(LevelName(level));
        playersButton_->Find("label")->SetText(bots);
    }

    MatchRequest request;
    Node* dailyButton = nullptr;
    Node* giftButton = nullptr;

  private:
    Application& app_;
    Node* modeButton_ = nullptr;
    Node* playersButton_ = nullptr;
};

// The twelve rule variants; a press picks one and closes the popup.
class ModePopup final : public PopupController {
  public:
    ModePopup(Node& root, PopupHost& host, MenuHub& hub) : hub_(hub) {
        PopupFrame(root, {500, 640}, "Pick a game");
        for (int m = 0; m < kModes; ++m) {
            const auto mode = static_cast<GameMode>(m);
            const Vec2 at{m % 2 == 0 ? -118.0f : 118.0f,
                          190.0f - 66.0f * static_cast<float>(m / 2)};
            modes_[static_cast<std::size_t>(m)] =
                &MenuButton(root, "Mode_" + std::string(ModeName(mode)), ModeTitle(mode), at,
                            {220, 56}, [this, &host, mode] {
                                hub_.request.mode = mode;
                                hub_.Show();
                                host.Close();
                            });
        }
        AddButton(root, "ModePopupClose", "CLOSE", {0, -250}, {200, 56}, [&host] { host.Close(); });
    }

    void OnOpen() override {
        for (int m = 0; m < kModes; ++m)
            modes_[static_cast<std::size_t>(m)]->color =
                m == static_cast<int>(hub_.request.mode) ? kPicked : kIdle;
    }

  private:
    MenuHub& hub_;
    std::array<Node*, kModes> modes_{};
};

// One button per computer player; each press makes that player one level stronger, the
// strongest wrapping round to the weakest.
class PlayersPopup final : public PopupController {
  public:
    PlayersPopup(Node& root, PopupHost& host, MenuHub& hub) : hub_(hub) {
        PopupFrame(root, {460, 440}, "Computer players");
        for (int i = 0; i < kBots; ++i)
            bots_[static_cast<std::size_t>(i)] = &MenuButton(
                root, "Bot" + std::to_string(i + 1) + "Button", "",
                {0, 90.0f - 70.0f * static_cast<float>(i)}, {300, 58}, [this, i] { Cycle(i); });
        AddButton(root, "PlayersPopupDone", "DONE", {0, -150}, {200, 56},
                  [&host] { host.Close(); });
    }

    void OnOpen() override {
        for (int i = 0; i < kBots; ++i)
            ShowBot(i);
    }

  private:
    void Cycle(int seat) {
        AILevel& level = hub_.request.bots[static_cast<std::size_t>(seat)];
        level = static_cast<AILevel>((static_cast<int>(level) + 1) % 5);
        ShowBot(seat);
        hub_.Show();
    }
    void ShowBot(int seat) {
        const auto k = static_cast<std::size_t>(seat);
        bots_[k]->Find("label")->SetText(BotCaption(seat, hub_.request.bots[k]));
    }

    MenuHub& hub_;
    std::array<Node*, kBots> bots_{};
};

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
    Node& shade = ui.AddChild("Shade");
    shade.picture = "ui/panel";
    shade.color = {0, 0, 0, 0.45f};
    shade.size = {500, 900};
    Label(ui, "Title", "SPADES", {0, 360}, 64, true);
    if (app.game.isTutorial())
        Label(ui, "TutorialNote", "Your first match teaches you the game.", {0, -425}, 20);

    // With no popup open the back key closes the game.
    scene.Own<BackKeyHandle>(app.backKeys.SetDefault([&app] { app.scenes.RequestQuit(); }));
    auto& popups = scene.Own<PopupHost>(ui, app.backKeys);
    auto& hub = scene.Own<MenuHub>(app, ui, popups);
    popups.Register(std::string(kModePopup), [&hub](Node& popupRoot, PopupHost& host) {
        return std::make_unique<ModePopup>(popupRoot, host, hub);
    });
    popups.Register(std::string(kPlayersPopup), [&hub](Node& popupRoot, PopupHost& host) {
        return std::make_unique<PlayersPopup>(popupRoot, host, hub);
    });
    RegisterCampaignPopups(popups, {app.campaign, app.game, app.scenes, app.loop, app.backKeys});
    RegisterShopPopups(popups, app.Shop());

    // The course and the wheel, each behind its button; a feature whose table was refused
    // keeps its button greyed. The effects and the store page come with the full hub.
    MenuHooks hooks;
    hooks.RateMe = [&app] { SetFlag(app.store, StateKeys::RateMe, true); };
    const bool course =
        RegisterDailyCoursePopup(popups, app.courseTables ? &*app.courseTables : nullptr,
                                 {app.dailyCourse, app.data, app.game, app.scenes, app.loop,
                                  app.random, app.analytics, hooks});
    const bool gift =
        RegisterDailyGiftPopup(popups, app.giftTables ? &*app.giftTables : nullptr,
                               {app.data, app.store, app.random, app.analytics, app.notifications,
                                app.ads, app.audio, app.loop, app.backKeys, hooks});
    hub.EnableFeature(*hub.dailyButton, course);
    hub.EnableFeature(*hub.giftButton, gift);
    // Back from a lost or left course stage no stage counts as won.
    if (app.game.kind.hasLoseDailyCourse) app.dailyCourse.ResetDailyCourseData();
    app.game.kind.hasLoseDailyCourse = app.game.kind.isPlayDailyCourse = false;

    // Back from a campaign level, the map shows again, on that level.
    const bool firstMenu = app.game._scene == SceneNames::Start;
    if (firstMenu && app.options.openLevel != 0) {
        EnableCampaign(popups, app.data, app.options.openLevel);
    } else if (app.game.kind.campaignIndex >= 0 || (firstMenu && app.options.openMap)) {
        auto* map = popups.Open<CampaignMapPopup>(kCampaignMapPopup);
        // The level an autoplay run came for is in view, to be tapped where it is drawn.
        if (map && firstMenu && app.options.campaignLevel != 0)
            map->Map().FindCurrentLevel(app.options.campaignLevel);
    } else if (firstMenu && !app.options.openPopup.empty()) {
        popups.Open(app.options.openPopup);
    }
}

}  // namespace spades
