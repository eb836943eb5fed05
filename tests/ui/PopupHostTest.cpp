// The popup host and the back-key stack, driven through a scene as a player would: taps on
// drawn buttons and presses of the back key, one frame each.
#include <gtest/gtest.h>

#include "platform/SceneManager.h"
#include "ui/BackKeyStack.h"
#include "ui/NodeKit.h"
#include "ui/PopupHost.h"

namespace spades {
namespace {

// A popup with a close button and, for "B", a small panel of its own that takes the back
// key while it is shown.
class TestPopup final : public PopupController {
  public:
    TestPopup(Node& root, PopupHost& host, BackKeyStack& backKeys, std::vector<std::string>& log,
              bool withPanel)
        : root_(root), backKeys_(backKeys), log_(log) {
        AddBackdrop(root, "backdrop", {0, 0, 0, 0.5f});
        AddButton(root, root.name + "Close", "CLOSE", {0, -200}, {200, 60},
                  [&host] { host.Close(); });
        if (withPanel) {
            AddButton(root, root.name + "PanelOpen", "MORE", {0, 0}, {200, 60},
                      [this] { ShowPanel(true); });
            panel_ = &AddPicture(root, root.name + "Panel", "ui/panel", {0, 200}, {300, 200});
            panel_->SetActive(false);
        }
    }
    void OnOpen() override { log_.push_back("OnOpen " + root_.name); }
    void OnClose() override {
        ShowPanel(false);
        log_.push_back("OnClose " + root_.name);
    }
    void ShowPanel(bool shown) {
        if (!panel_) return;
        panel_->SetActive(shown);
        if (shown)
            back_ = backKeys_.Push([this] { ShowPanel(false); });
        else
            back_.Release();
    }

  private:
    Node& root_;
    BackKeyStack& backKeys_;
    std::vector<std::string>& log_;
    Node* panel_ = nullptr;
    BackKeyHandle back_;
};

struct PopupWorld {
    PopupWorld() {
        scenes.Register("Hub", [this](Scene& s) {
            Node& ui = s.Root().AddChild("Canvas");
            ui.layer = Layer::Control;
            s.Own<BackKeyHandle>(backKeys.SetDefault([this] { log.push_back("hub default"); }));
            auto& host = s.Own<PopupHost>(ui, backKeys);
            popups = &host;
            AddButton(ui, "OpenA", "A", {-150, 300}, {120, 60}, [&host] { host.Open("A"); });
            AddButton(ui, "OpenB", "B", {150, 300}, {120, 60}, [&host] { host.Open("B"); });
            for (const char* name : {"A", "B"})
                host.Register(name, [this, name](Node& root, PopupHost& h) {
                    return std::make_unique<TestPopup>(root, h, backKeys, log,
                                                       std::string(name) == "B");
                });
            host.AddListener([this](std::string_view name, bool opened) {
                log.push_back(std::string(name) + (opened ? " opened" : " closed"));
            });
        });
        scenes.Register("Other", [this](Scene& s) {
            s.Own<BackKeyHandle>(backKeys.SetDefault([this] { log.push_back("other default"); }));
        });
        scenes.LoadScene("Hub");
        loop.Frame();
    }

    bool Shown(std::string_view name) {
        const Node* n = scenes.Find(name);
        return n && n->ActiveInHierarchy();
    }
    void Tap(std::string_view name) {
        Node* n = scenes.Find(name);
        ASSERT_NE(n, nullptr) << name;
        scenes.Tap(n->WorldPosition());
        loop.Frame();
    }
    void Back() {
        scenes.PressBack();
        loop.Frame();
    }
    // The log since the last call.
    std::vector<std::string> Log() { return std::exchange(log, {}); }

    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    BackKeyStack backKeys{loop, scenes};
    PopupHost* popups = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST(PopupHost, OpeningOnePopupClosesTheOneOpenBefore) {
    PopupWorld w;
    EXPECT_FALSE(w.Shown("A"));
    EXPECT_FALSE(w.Shown("B"));
    w.Tap("OpenA");
    EXPECT_TRUE(w.Shown("A"));
    EXPECT_EQ(w.Log(), (Log{"OnOpen A", "A opened"}));
    // A's backdrop lies over the hub, so B opens from code, as a badge or a flow would.
    w.popups->Open("B");
    EXPECT_FALSE(w.Shown("A"));
    EXPECT_TRUE(w.Shown("B"));
    EXPECT_TRUE(w.popups->IsOpen("B"));
    EXPECT_EQ(w.popups->OpenName(), "B");
    EXPECT_EQ(w.Log(), (Log{"OnClose A", "A closed", "OnOpen B", "B opened"}));
    EXPECT_EQ(w.backKeys.Depth(), 1u);
    // Opening the open popup again refreshes it and closes nothing.
    w.popups->Open("B");
    EXPECT_EQ(w.Log(), (Log{"OnOpen B", "B opened"}));
    EXPECT_EQ(w.backKeys.Depth(), 1u);
}

TEST(PopupHost, TheBackKeyClosesTheOpenPopupThenRunsTheScenesDefault) {
    PopupWorld w;
    w.Tap("OpenA");
    w.popups->Open("B");
    w.Log();
    w.Back();
    EXPECT_FALSE(w.Shown("A"));
    EXPECT_FALSE(w.Shown("B"));
    EXPECT_EQ(w.Log(), (Log{"OnClose B", "B closed"}));  // not A again, not the default
    EXPECT_EQ(w.backKeys.Depth(), 0u);
    w.Back();
    EXPECT_EQ(w.Log(), (Log{"hub default"}));
    w.Back();
    EXPECT_EQ(w.Log(), (Log{"hub default"}));
}

TEST(PopupHost, APopupClosedByItsOwnButtonTakesItsHandlerAway) {
    PopupWorld w;
    w.Tap("OpenA");
    w.Tap("AClose");
    EXPECT_FALSE(w.Shown("A"));
    EXPECT_EQ(w.backKeys.Depth(), 0u);
    w.Log();
    w.Back();
    EXPECT_EQ(w.Log(), (Log{"hub default"}));
}

TEST(PopupHost, APanelInsideAPopupAnswersTheBackKeyFirst) {
    PopupWorld w;
    w.Tap("OpenB");
    w.Tap("BPanelOpen");
    EXPECT_TRUE(w.Shown("BPanel"));
    EXPECT_EQ(w.backKeys.Depth(), 2u);
    w.Log();
    w.Back();
    EXPECT_FALSE(w.Shown("BPanel"));
    EXPECT_TRUE(w.Shown("B"));
    EXPECT_TRUE(w.Log().empty());
    w.Back();
    EXPECT_FALSE(w.Shown("B"));
    // Out of turn: B closes under its open panel; the panel's handler goes with it, the
    // handler of the popup opened in its place stays.
    w.Tap("OpenB");
    w.Tap("BPanelOpen");
    w.popups->Open("A");
    EXPECT_FALSE(w.Shown("BPanel"));
    EXPECT_EQ(w.backKeys.Depth(), 1u);
    w.Log();
    w.Back();
    EXPECT_EQ(w.Log(), (Log{"OnClose A", "A closed"}));
}

TEST(PopupHost, ASceneChangeTakesTheScenesHandlersAndDefaultAway) {
    PopupWorld w;
    w.Tap("OpenB");
    w.Tap("BPanelOpen");
    w.Log();
    w.scenes.LoadScene("Other");
    w.loop.Frame();
    EXPECT_TRUE(w.Log().empty());  // controllers are not told when their scene goes
    EXPECT_EQ(w.backKeys.Depth(), 0u);
    w.Back();
    EXPECT_EQ(w.Log(), (Log{"other default"}));
    w.scenes.LoadScene("Hub");
    w.loop.Frame();
    w.Back();
    EXPECT_EQ(w.Log(), (Log{"hub default"}));
}

TEST(PopupHost, UnknownAndTwiceRegisteredNamesAreRefused) {
    PopupWorld w;
    EXPECT_EQ(w.popups->Open("Shop"), nullptr);
    EXPECT_EQ(w.popups->OpenName(), "");
    int built = 0;
    w.popups->Register("A", [&built](Node&, PopupHost&) {
        ++built;
        return std::make_unique<PopupController>();
    });
    EXPECT_EQ(built, 0);
    EXPECT_NE(w.popups->Controller<TestPopup>("A"), nullptr);
    EXPECT_NE(w.popups->Open<TestPopup>("A"), nullptr);
    EXPECT_EQ(w.popups->Root("A"), w.scenes.Find("A"));
}

TEST(BackKeyStack, OnePressCallsOneHandlerAndHandlesComeAndGoInAnyOrder) {
    VirtualClock clock;
    FrameLoop loop(clock);
    SceneManager scenes(loop);
    std::vector<std::string> log;
    auto stack = std::make_unique<BackKeyStack>(loop, scenes);
    BackKeyHandle fallback = stack->SetDefault([&] { log.push_back("default"); });
    BackKeyHandle first = stack->Push([&] { log.push_back("first"); });
    BackKeyHandle second;
    BackKeyHandle third = stack->Push([&] {
        log.push_back("third");
        // What a handler pushes waits for the next press.
        second = stack->Push([&] { log.push_back("second"); });
    });
    stack->Press();
    EXPECT_EQ(log, (std::vector<std::string>{"third"}));
    stack->Press();
    EXPECT_EQ(log.back(), "second");
    third.Release();  // below the top: only that handler goes
    BackKeyHandle moved = std::move(second);
    EXPECT_FALSE(second.Held());
    stack->Press();
    EXPECT_EQ(log.back(), "second");
    moved = {};
    stack->Press();
    EXPECT_EQ(log.back(), "first");
    first.Release();
    // A newer default wins while both are held (a scene replacing another).
    BackKeyHandle newer = stack->SetDefault([&] { log.push_back("newer"); });
    stack->Press();
    EXPECT_EQ(log.back(), "newer");
    fallback.Release();
    stack->Press();
    EXPECT_EQ(log.back(), "newer");
    newer.Release();
    const std::size_t before = log.size();
    stack->Press();
    EXPECT_EQ(log.size(), before);
    // A handle that outlives its stack lets go harmlessly.
    BackKeyHandle late = stack->Push([] {});
    stack.reset();
    EXPECT_FALSE(late.Held());
    late.Release();
}

}  // namespace
}  // namespace spades
