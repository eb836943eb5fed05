#pragma once
// The menu hub on a menu scene, driven as a player would: a returning player on the small
// test campaign, the profile owner and the local keys on a fixed wall clock, a virtual frame
// clock, a recording browser and audio. The menu registers the campaign's popups, the shop,
// the statistics popup, what a feature's test adds (registerMore), and for every other popup
// of the hub a plain stand-in with a close button, as the features will register theirs.
// OpenMenu loads the scene anew (a new start of the menu, as after a match).
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "campaign/CampaignMenu.h"
#include "campaign/CampaignWorld.h"
#include "menus/MainUIHandler.h"
#include "menus/PlayerInfoPopupController.h"
#include "platform/Audio.h"
#include "profile/StateKeys.h"
#include "shop/ShopPopupController.h"
#include "support/FakeServices.h"
#include "support/SceneWorld.h"
#include "ui/NodeKit.h"

namespace spades::test {

class StandInPopup final : public PopupController {
  public:
    StandInPopup(Node& root, PopupHost& host) {
        AddBackdrop(root, "backdrop", {0, 0, 0, 0.6f});
        AddButton(root, root.name + "Close", "CLOSE", {0, -300}, {200, 52},
                  [&host] { host.Close(); });
    }
};

struct MenuWorld : CampaignWorld, SceneWorld {
    explicit MenuWorld(const std::function<void(PlayerData&)>& profile = {},
                       ItemCatalogues catalogues = TestCatalogues())
        : CampaignWorld({}, 12, std::move(catalogues)) {
        if (profile) profile(data->data);
        SetFlag(Store(), StateKeys::AgreedTermOfService, true);
        SetFlag(Store(), StateKeys::Tutorial, true);
        SetFlag(Store(), StateKeys::WeeklyClaimed, true);
        game.dataManager = data.get();
        scenes.Register("MainMenu", [this](Scene& s) {
            Node& ui = s.Root().AddChild("MenuCanvas");
            ui.layer = Layer::Control;
            hub = &s.Own<MainUIHandler>(
                ui, MenuContext{*data, Store(), Clock(), game, scenes, loop, backKeys, dailyCourse,
                                browser, random, settings});
            PopupHost& popups = hub->Popups();
            RegisterCampaignPopups(popups, {*campaign, game, scenes, loop, backKeys});
            RegisterShopPopups(popups, Shop([this] {
                                   hub->EnableNotification();
                                   hub->SetAvatar();
                               }));
            popups.Register(std::string(kPlayerInfoPopup), [this](Node& root, PopupHost& host) {
                return std::make_unique<PlayerInfoPopupController>(
                    root, host,
                    PlayerInfoContext{*data, Store(), audio, backKeys, settings.webmailDomain,
                                      [this] { ++signIns; }, Shop([this] { ++menuChanges; })});
            });
            if (registerMore) registerMore(s, *hub);
            for (const HubPopup& p : kHubPopups)
                if (!popups.Root(p.popup))
                    popups.Register(std::string(p.popup), [](Node& root, PopupHost& host) {
                        return std::make_unique<StandInPopup>(root, host);
                    });
            hub->Start();
        });
    }
    ~MenuWorld() { scenes.UnloadActive(); }

    MemoryKeyValueStore& Store() { return profiles.store; }
    ShopContext Shop(std::function<void()> menuChanged) {
        return {*data, Store(), analytics, remote, std::move(menuChanged), {}};
    }

    MainUIHandler& OpenMenu() {
        scenes.LoadScene("MainMenu");
        loop.Frame();
        game.OnSceneLoaded("MainMenu");
        return *hub;
    }
    // Game time goes on by `seconds` in frames of 1/60 s, and at each timer's moment.
    void Wait(double seconds) {
        constexpr Micros kFrame = 16667;
        for (Micros left = SecondsToMicros(seconds); left > 0; left -= kFrame)
            AdvanceVirtual(loop, clock, std::min(left, kFrame));
    }
    bool Shown(std::string_view name) { return N(name).ActiveInHierarchy(); }
    // A node of one popup (names like "avatar" recur across popups).
    Node& In(std::string_view popup, std::string_view name) {
        return Needed(hub->Popups().Root(popup)->Find(name), name);
    }
    PopupHost& Popups() { return hub->Popups(); }

    Random random{5};
    GameController game{loop, random, profiles.store, ComputerPlayers{}};
    DailyCourse dailyCourse{profiles.store, profiles.clock};
    FakeBrowser browser;
    RecordingAudio audioPlayer;
    AudioManager audio{audioPlayer, profiles.store, loop, game._scene};
    MenuSettings settings{"https://store.example/spades", "https://store.example/terms",
                          "gmail.com"};
    FakeAnalytics analyticsSink;
    AnalyticsManager analytics{analyticsSink};
    RemoteValues remote;
    MainUIHandler* hub = nullptr;
    int signIns = 0;
    int menuChanges = 0;  // purchases and choices made in the selection panels
    // A feature's own popups and nodes, made before the stand-ins (a test of the feature sets it).
    std::function<void(Scene&, MainUIHandler&)> registerMore;
};

}  // namespace spades::test
