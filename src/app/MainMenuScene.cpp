#include "app/MainMenuScene.h"

#include <cctype>

#include "app/Application.h"
#include "profile/StateKeys.h"
#include "ui/NodeKit.h"

namespace spades {

namespace {

constexpr Color kIdle{0.16f, 0.32f, 0.52f, 1};
constexpr Color kPicked{0.95f, 0.62f, 0.12f, 1};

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

// The menu's own state: what is picked, and the nodes that show it.
class MenuController {
  public:
    MenuController(Application& app, Node& root) : app_(app) {
        for (int m = 0; m < 12; ++m) {
            const auto mode = static_cast<GameMode>(m);
            const Vec2 at{m % 2 == 0 ? -128.0f : 128.0f,
                          200.0f - 70.0f * static_cast<float>(m / 2)};
            modes_[static_cast<std::size_t>(m)] =
                &MenuButton(root, "Mode_" + std::string(ModeName(mode)), ModeTitle(mode), at,
                            {240, 58}, [this, mode] { Pick(mode); });
        }
        for (int i = 0; i < 3; ++i) {
            const Vec2 at{-172.0f + 172.0f * static_cast<float>(i), -250};
            bots_[static_cast<std::size_t>(i)] =
                &MenuButton(root, "Bot" + std::to_string(i + 1) + "Button", "", at, {160, 58},
                            [this, i] { Cycle(i); });
        }
        Node& play = MenuButton(root, "PlayButton", "PLAY", {0, -345}, {300, 80},
                                [this] { app_.PlayMatch(request_); });
        play.color = {0.18f, 0.62f, 0.30f, 1};
        play.Find("label")->text->fontSize = 34;
        Pick(request_.mode);
        for (int i = 0; i < 3; ++i)
            ShowBot(i);
    }

  private:
    void Pick(GameMode mode) {
        request_.mode = mode;
        for (int m = 0; m < 12; ++m)
            modes_[static_cast<std::size_t>(m)]->color =
                m == static_cast<int>(mode) ? kPicked : kIdle;
    }
    void Cycle(int seat) {
        AILevel& level = request_.bots[static_cast<std::size_t>(seat)];
        level = static_cast<AILevel>((static_cast<int>(level) + 1) % 5);
        ShowBot(seat);
    }
    void ShowBot(int seat) {
        const auto k = static_cast<std::size_t>(seat);
        bots_[k]->Find("label")->SetText("Bot " + std::to_string(seat + 1) + ": " +
                                         LevelName(request_.bots[k]));
    }

    Application& app_;
    MatchRequest request_;
    std::array<Node*, 12> modes_{};
    std::array<Node*, 3> bots_{};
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
    Label(ui, "Title", "SPADES", {0, 380}, 64, true);
    Label(ui, "Subtitle", "Pick a game", {0, 290}, 26);
    Label(ui, "BotsTitle", "Computer players", {0, -195}, 22);
    if (app.game.isTutorial())
        Label(ui, "TutorialNote", "Your first match teaches you the game.", {0, -425}, 20);
    scene.Own<MenuController>(app, ui);
}

}  // namespace spades
