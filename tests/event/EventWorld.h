#pragma once
// The seasonal event on the menu hub, driven as a player would: the hub of tests/menus with
// the event popup registered on it and the snowman on the hub's node, a small event table of
// the test catalogue's items, the operators' values (the hub's) and the leaderboards the test
// sets, the recording fakes of the services (a video the test loads and reports), and the
// hub's effects recorded by name. The board's refresh is counted and answered by the test
// (AnswerBoard), as the cloud client would, in the next frame.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "event/EventPanelController.h"
#include "event/SnowManController.h"
#include "features/RecordedHooks.h"
#include "menus/MenuWorld.h"
#include "online/ChallengeClock.h"
#include "support/FakeServices.h"

namespace spades::test {

inline ItemBase CatalogueItem(ItemType type, std::int32_t id) {
    const ItemCatalogues c = TestCatalogues();
    const ItemBase* item = FindItem(c, type, id);
    EXPECT_NE(item, nullptr) << id;
    return item ? *item : ItemBase{};
}

// Entry fee 200, three rounds, draw coins 150; the first prize an avatar and 100 crystals,
// 5 tickets and 5,000 coins, prize 5 only 500 coins; snowman prizes of 50, 30 and 20 percent;
// offers of avatar 2 (10 red, 5 green), card 11 (4 blue) and a ticket (3 red, 2 blue).
inline EventTables SmallEventTables() {
    EventTables t;
    t.eventName = "Test Festival";
    NoelLevelProfile& p = t.profile;
    p.cost = 200;
    p.limitRound = 3;
    p.drawReward.amount = 150;
    p.bot1 = AILevel::Lv1;
    p.bot1Avatar = 1;
    p.bot2 = AILevel::Lv3;
    p.bot2Avatar = 2;
    p.bot3 = AILevel::Lv5;
    p.bot3Avatar = 0;
    p.mode = GameMode::flashMode;
    EventReward first;
    first.item1 = CatalogueItem(ItemType::Avatar, 1);
    first.item2 = CatalogueItem(ItemType::Board, 21);
    first.cashReward = 100;
    first.ticket = 5;
    first.coinReward = 5000;
    t.listReward = {first,
                    {{}, {}, {}, 3000, 60, 0},
                    {{}, {}, {}, 2000, 0, 0},
                    {{}, {}, {}, 1500, 0, 0},
                    {{}, {}, {}, 1000, 0, 0},
                    {{}, {}, {}, 500, 0, 0}};
    t.rewardList = {{50, 3, SnowManRwType::Ticket},
                    {30, 2, SnowManRwType::RedChip},
                    {20, 100, SnowManRwType::Coin}};
    ItemBase ticket;
    ticket.type = ItemType::Ticket;
    t.listItem = {{CatalogueItem(ItemType::Avatar, 2), 10, 0, 5},
                  {CatalogueItem(ItemType::Card, 11), 0, 4, 0},
                  {ticket, 3, 2, 0}};
    return t;
}

struct EventWorld : MenuWorld {
    // The test catalogue and the small table unless told otherwise.
    explicit EventWorld(ItemCatalogues catalogues = TestCatalogues(),
                        std::optional<EventTables> eventTables = std::nullopt)
        : MenuWorld({}, std::move(catalogues)),
          tables(eventTables ? std::move(*eventTables) : SmallEventTables()) {
        RecordHooks(hooks, hooked);
        registerMore = [this](Scene& scene, MainUIHandler& menu) {
            RegisterEventPopups(menu.Popups(), &tables, Context());
            snow = BuildSnowMan(scene, menu.SnowManNode(), menu.Panels(), &tables, Context(),
                                [&menu] { menu.SnowManGone(); });
        };
        remote.currentEvent = tables.eventName;
        // An answered board: the event runs, nobody has scored yet.
        boards.eventLeaderBoardArrived = true;
        EndIn(std::chrono::hours(24 * 10));
    }

    // The menu's controllers refer to the table and the channels below: they go first.
    ~EventWorld() { scenes.UnloadActive(); }

    EventContext Context() {
        return {*data,
                Store(),
                Clock(),
                remote,
                boards,
                [this] {
                    boards.eventLeaderBoard.clear();
                    boards.eventLeaderBoardArrived = false;
                    ++boardAsks;
                },
                boardRead,
                game,
                scenes,
                loop,
                random,
                analytics,
                ads,
                backKeys,
                hooks};
    }

    // The event ends that long after the event clock's now.
    void EndIn(std::chrono::milliseconds left) {
        remote.endEventDate = ChallengeNow(Clock()) + left;
    }

    // The cloud answers the last refresh with these rows (lowest first) and this rank and
    // score of the player.
    void AnswerBoard(std::vector<PlayerWeeklyHighScore> rows, std::int32_t rank,
                     std::int32_t score) {
        ASSERT_GT(boardAsks, 0) << "the board was never asked for";
        boards.eventLeaderBoard = std::move(rows);
        boards.eventLeaderBoardArrived = true;
        boards.playerIndex = rank;
        boards.playerHighScore = score;
        boardRead.PublishLater(fakes.replies, {});
        Frame();
    }

    EventPanelController& Panel() {
        return *Popups().Controller<EventPanelController>(kEventPopup);
    }
    Node& InEvent(std::string_view name) { return In(kEventPopup, name); }
    bool ShownInEvent(std::string_view name) { return InEvent(name).ActiveInHierarchy(); }
    void OpenEvent() {
        OpenMenu();
        Tap("EventButton");
    }
    std::vector<std::string> Events() const { return analyticsSink.Names(); }

    EventTables tables;
    Leaderboards boards;
    int boardAsks = 0;
    EventChannel<EventBoardRead> boardRead;
    FakeServices fakes{loop};
    AdsManager ads{fakes.video, "app", "unit"};
    MenuHooks hooks;
    std::vector<std::string> hooked;  // the hub's effects, in the order they ran
    SnowManController* snow = nullptr;
};

}  // namespace spades::test
