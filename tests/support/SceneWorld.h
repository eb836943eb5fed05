#pragma once
// A scene tree on a virtual frame clock with the back-key stack, pressed as a player presses;
// and a menu scene that is a popup host and nothing else, beside a table scene that only
// counts its openings.
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"
#include "ui/BackKeyStack.h"
#include "ui/PopupHost.h"

namespace spades::test {

// Whoever owns what the scenes' controllers point at unloads the scene in its destructor.
struct SceneWorld {
    // A node the test needs: a missing one fails the test and stands in as an empty one.
    static Node& Needed(Node* n, std::string_view name) {
        EXPECT_NE(n, nullptr) << name;
        static Node missing("missing");
        return n ? *n : missing;
    }
    Node& N(std::string_view name) { return Needed(scenes.Find(name), name); }
    void Frame() { loop.Frame(); }
    void Tap(const Node& node) {
        scenes.Tap(node.WorldPosition());
        Frame();
    }
    void Tap(std::string_view name) { Tap(N(name)); }
    void Back() {
        scenes.PressBack();
        Frame();
    }

    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    BackKeyStack backKeys{loop, scenes};
};

struct PopupSceneWorld : SceneWorld {
    // The menu scene's host gets its popups from `registerPopups`; the back key's default on
    // the menu is counted.
    void RegisterScenes(std::function<void(PopupHost&)> registerPopups) {
        scenes.Register("MainMenu", [this, add = std::move(registerPopups)](Scene& s) {
            Node& ui = s.Root().AddChild("Canvas");
            ui.layer = Layer::Control;
            s.Own<BackKeyHandle>(backKeys.SetDefault([this] { ++menuBacks; }));
            host = &s.Own<PopupHost>(ui, backKeys);
            add(*host);
        });
        scenes.Register("MainScene", [this](Scene&) { ++tables; });
    }
    void LoadMenu() {
        scenes.LoadScene("MainMenu");
        Frame();
    }
    Node& In(std::string_view popup, std::string_view name) {
        return Needed(host->Root(popup)->Find(name), name);
    }
    bool Shown(std::string_view popup, std::string_view name) {
        return In(popup, name).ActiveInHierarchy();
    }

    PopupHost* host = nullptr;
    int tables = 0;
    int menuBacks = 0;
};

}  // namespace spades::test
