/*
 * Drives the menu by polling. The Add functions queue steps whose actions are lambdas, and each
 * call of Act runs at most one action of the current step, repeating it on later calls until it
 * returns true. Actions look up nodes, popups and player data afresh whenever they run, so a step
 * can begin on one menu and finish on the menu built after a match. The position in the tour, the
 * item chosen for purchase and the count of opened tables are members for the same reason. A
 * reason to stop goes into problem, which Act does not read, so that check belongs to the caller.
 */
#include "app/MenuTour.h"

#include <spdlog/spdlog.h>

#include "app/Application.h"
#include "app/AutoPlayer.h"
#include "campaign/CampaignMenu.h"
#include "campaign/CampaignRules.h"
#include "event/EventPanelController.h"
#include "menus/MainUIHandler.h"
#include "profile/StateKeys.h"
#include "shop/ItemRules.h"
#include "shop/ShopPopupController.h"

namespace spades {

void MenuTour::AddQuickMatch() {
    steps.push_back(AcceptTerms());
    steps.push_back(QuickMatch("a quick match"));
}

void MenuTour::AddWeeklyMatch() {
    steps.push_back(AcceptTerms());
    // The first match ever is the tutorial, whichever button opens it; the tour comes back
    // to the weekly challenge on the menu after it.
    Step tutorial = QuickMatch("the tutorial first");
    // Evaluated when the tour reaches this step, not when the step is queued. Once the tutorial
    // flag is set, the step is skipped and the weekly challenge comes next.
    tutorial.when = [this] { return !IsSet(app_.store, StateKeys::Tutorial); };
    steps.push_back(std::move(tutorial));
    const std::string weekly(kWeeklyChallengePopup);
    const auto challengeShown = [this] {
        return Shown("WeeklyPlayButton") || Shown("WeeklyClaimButton");
    };
    // A prize of an ended week waits: taken first, which starts the next week.
    const Action claimIfWaiting = [this] {
        const Node* claim = app_.scenes.Find("WeeklyClaimButton");
        // No pressable claim button counts as nothing to claim. That is why the wait for
        // challengeShown comes first: asked before the popup has drawn its buttons, this would
        // pass a waiting prize by.
        if (!Pressable(claim)) return true;
        hands_.press(*claim);
        // Returning false after the press makes the next turn look again, so the action ends once
        // the claim button can no longer be pressed.
        return false;
    };
    steps.push_back(
        {"a weekly challenge match",
         weekly,
         [this] { return Shown("WeeklyButton"); },
         {Press("WeeklyButton"), Until([this, weekly] { return IsOpen(weekly); }),
          Until(challengeShown), claimIfWaiting,
          // The weekly break shows no PLAY; without a ticket PLAY opens the ticket panel.
          StopIf([this] {
              return app_.weekly.InBreak() ? "the weekly challenge takes its break (Sunday 00:00 "
                                             "to 01:00 at UTC-5): no match now"
                                           : "";
          }),
          Press("WeeklyPlayButton"), StopIf([this] {
              return Shown("buyTicketPanel") ? "no weekly challenge ticket left (spades-profile "
                                               "add ticket N gives more)"
                                             : "";
          })}});
}

MenuTour::Step MenuTour::QuickMatch(std::string what) {
    // The empty third member is a null condition, so the step starts whenever its popup is
    // registered. There is no wait for the popup between the two presses, because Press itself
    // repeats until its node can be pressed.
    return {std::move(what),
            std::string(kFreeMatchPopup),
            {},
            {Press("QuickPlayButton"), Press("PlayButton")}};
}

void MenuTour::AddEventMatch() {
    steps.push_back(AcceptTerms());
    const std::string event(kEventPopup);
    steps.push_back({"an event match",
                     event,
                     [this] { return Shown("EventButton"); },
                     {Press("EventButton"), Until([this, event] { return IsOpen(event); }),
                      Press("EventPlayButton"),
                      // Short of the entry fee PLAY opens the shop.
                      StopIf([this]() -> std::string {
                          // This runs on the turn after PLAY was pressed. The open shop is the
                          // sign of a refusal; the fee and balance are read only for the message.
                          if (!IsOpen(std::string(kShopPopup))) return "";
                          return "the seasonal event's entry fee is " +
                                 std::to_string(app_.eventTables->profile.cost) +
                                 " coins and the player has " +
                                 std::to_string(app_.data.data.coin) +
                                 " (spades-profile add coin N gives more)";
                      })}});
}

void MenuTour::AddCampaignLevel(std::int32_t level) {
    steps.push_back(AcceptTerms());
    const auto entry = ChosenEntry(app_.data.data, level);
    if (!entry) {
        // For an unknown level the queue holds just the terms step, and problem is set before the
        // tour has made a turn.
        problem = "there is no campaign level " + std::to_string(level);
        return;
    }
    const bool secret = app_.data.data.profileList[*entry].isSecret;
    const std::string map(kCampaignMapPopup);
    const std::string popup(secret ? kCampaignSecretPopup : kCampaignPopup);
    // The names follow the kind of level: level 5 gives the node "Level_5" and the play button
    // "CampaignPlayButton", a secret level 5 gives "Secret_5" and "SecretPlayButton".
    const std::string node = (secret ? "Secret_" : "Level_") + std::to_string(level);
    const std::string play = secret ? "SecretPlayButton" : "CampaignPlayButton";
    // No action here opens the map; the first one waits until it is open. The entry is captured as
    // an index and looked up in the profile when the check runs, so the answer reflects the
    // player's state at that moment.
    steps.push_back(
        {"campaign level " + std::to_string(level) + " from the map",
         popup,
         {},
         {Until([this, map] { return IsOpen(map); }), Press(node),
          Until([this, popup] { return IsOpen(popup); }),
          // The popup's PLAY does nothing for a level that may not be played.
          StopIf([this, level, entry = *entry]() -> std::string {
              const PlayerData& profile = app_.data.data;
              if (MayPlay(profile.profileList[entry], profile, app_.wallClock.Now())) return "";
              return "campaign level " + std::to_string(level) +
                     " may not be played now (its requirement is not met or it is locked)";
          }),
          Press(play)}});
}

void MenuTour::AddStandardTour() {
    steps.push_back(AcceptTerms());
    steps.push_back(SnowMan());
    // The statistics popup is left out because TheStatistics opens and closes it as part of a
    // longer step.
    for (const HubPopup& p : kHubPopups)
        if (p.popup != kPlayerInfoPopup)
            steps.push_back(OpenAndClose(std::string(p.popup), std::string(p.button)));
    // A level's popup from the map: the back key returns to the map, then closes it.
    const std::string map(kCampaignMapPopup), level(kCampaignPopup);
    steps.push_back({"open level 1 from the map, back to the map and out",
                     level,
                     [this] { return Shown("CampaignButton"); },
                     {Press("CampaignButton"), Until([this, map] { return IsOpen(map); }),
                      Press("Level_1"), Until([this, level] { return IsOpen(level); }), Back(),
                      Until([this, map] { return IsOpen(map); }), Back(),
                      Until([this, map] { return !IsOpen(map); })}});
    // Before any match: the prize pays for the purchase that follows.
    steps.push_back(SpinTheWheel());
    steps.push_back(BuyAndUse());
    // A first run's first match is the tutorial, whichever button opened it.
    steps.push_back(PlayTheTutorial());
    // Playing comes before claiming because the claim step counts the won stages when its turn
    // comes. If this match is lost and no stage was won earlier, the claim is skipped.
    steps.push_back(PlayACourseStage());
    steps.push_back(ClaimTheCoursePrize());
    steps.push_back(TheStatistics());
    steps.push_back(
        {"leave through the quit panel",
         "",
         {},
         {Back(), Until([this] { return Shown("quitGamePanel"); }), Press("QuitYesButton")}});
}

MenuTour::Step MenuTour::SpinTheWheel() {
    const std::string gift(kDailyGiftPopup);
    // After the prize the wheel may invite to rate the game or to sign in: later.
    const Action noInvitation = [this] {
        // At most one panel is dismissed per turn, through the button named after it, such as
        // "rateMePanelLater". The false result brings another look, so the Back that follows is
        // not spent on an invitation that is still showing.
        for (const char* panel : {"rateMePanel", "logInPanel"})
            if (Shown(panel)) {
                Press(std::string(panel) + "Later")();
                return false;
            }
        return true;
    };
    return {
        "spin the gift wheel and take the prize",
        gift,
        [this] {
            // Spun less than its waiting period ago (a returning player), it waits.
            const auto lock = Read(app_.store, StateKeys::DailyGiftTimeLock, app_.wallClock);
            // An empty lock means no time could be read, and the step is then skipped just as for
            // a wheel that is still waiting.
            return Shown("GiftButton") && lock && app_.wallClock.Now() >= *lock;
        },
        {Press("GiftButton"), Until([this, gift] { return IsOpen(gift); }), Press("GiftSpinButton"),
         Until([this] { return Shown("rewardPanel"); }), Press("GiftTake"), noInvitation, Back(),
         Until([this, gift] { return !IsOpen(gift); })}};
}

// Searches cards, then boards, then avatars, and stops at the first item that is not owned, is
// covered by the balance in its own currency and meets its condition. Entry 3 of the boards gives
// "BoardTab", "BoardTabButton" and "Cell3". When nothing fits, the item fields keep their earlier
// values and the result is false.
bool MenuTour::ChooseItem() {
    const DataManager& d = app_.data;
    const PlayerData& p = d.data;
    const auto first = [&](const auto& catalogue, const char* tab) {
        for (std::size_t i = 0; i < catalogue.size(); ++i) {
            const ItemBase& item = catalogue[i];
            const std::int32_t balance = item.currency == BuyCurrency::Coin ? p.coin : p.crystal;
            if (!IsOwned(p, item.id) && balance >= item.price &&
                CheckCondition(item, p, app_.remote.currentEvent)) {
                itemTab_ = tab;
                itemTabButton_ = std::string(tab) + "Button";
                // Cell i of a shop tab shows catalogue entry i.
                itemCell_ = "Cell" + std::to_string(i);
                itemId_ = item.id;
                return true;
            }
        }
        return false;
    };
    return first(d.CardItem, "CardTab") || first(d.BoardItemData, "BoardTab") ||
           first(d.AvatarItemData, "AvatarTab");
}

MenuTour::Step MenuTour::BuyAndUse() {
    const std::string shop(kShopPopup);
    const auto owned = [this] { return IsOwned(app_.data.data, itemId_); };
    const auto inUse = [this] {
        const PlayerData& p = app_.data.data;
        return p.currentCard.id == itemId_ || p.currentBoard.id == itemId_ ||
               p.currentAvatar.id == itemId_;
    };
    // The path is put together when the action runs. When BuyAndUse builds the step no item has
    // been chosen, so calling Press directly here would store empty names.
    const auto inCell = [this](const char* button) {
        return [this, button] { return Press({itemTab_, itemCell_, button})(); };
    };
    return {
        "buy an item the balance covers and put it into use",
        shop,
        [this] { return Shown("ShopButton") && ChooseItem(); },
        {Press("ShopButton"), Until([this, shop] { return IsOpen(shop); }),
         [this] { return Press(itemTabButton_)(); }, inCell("buyButton"), Until(owned),
         inCell("useButton"), Until(inUse), Back(), Until([this, shop] { return !IsOpen(shop); })}};
}

MenuTour::Step MenuTour::PlayTheTutorial() {
    const std::string play(kFreeMatchPopup);
    // The last wait spans the match: it stays the current action while the table is open and is
    // finished by the stored tutorial flag, not by a node.
    return {
        "play the tutorial",
        play,
        [this] { return Shown("QuickPlayButton") && !IsSet(app_.store, StateKeys::Tutorial); },
        {Press("QuickPlayButton"), Until([this, play] { return IsOpen(play); }),
         Press("PlayButton"), Until([this] { return IsSet(app_.store, StateKeys::Tutorial); })}};
}

MenuTour::Step MenuTour::PlayACourseStage() {
    const std::string daily(kDailyCoursePopup);
    // CountTables has to run before the press on PLAY. With one table opened so far it stores 1,
    // and the stage's table makes the count 2, which ends the wait; counted after the table
    // opened, the wait would need yet another match.
    return {"play a daily-course stage",
            daily,
            [this] {
                DailyCourse& c = app_.dailyCourse;
                return Shown("DailyButton") && !c.Locked() && !c.Claimed() &&
                       WonStages() < c.state.dailyCourseDataList.size();
            },
            {Press("DailyButton"), Until([this, daily] { return IsOpen(daily); }), CountTables(),
             Press("CoursePlayButton"), UntilAMatchWasPlayed()}};
}

MenuTour::Step MenuTour::ClaimTheCoursePrize() {
    const std::string daily(kDailyCoursePopup);
    return {"claim the course prize",
            daily,
            [this] {
                DailyCourse& c = app_.dailyCourse;
                return WonStages() > 0 && !c.Locked() && !c.Claimed();
            },
            {Press("DailyButton"), Until([this, daily] { return IsOpen(daily); }),
             // The popup opens on the first stage not won: back to a won one.
             [this] { return Shown("CourseClaimButton") || (Press("CourseLast")(), false); },
             Press("CourseClaimButton"), Until([this] { return app_.dailyCourse.Claimed(); }),
             Back(), Until([this, daily] { return !IsOpen(daily); })}};
}

MenuTour::Step MenuTour::TheStatistics() {
    const std::string stats(kPlayerInfoPopup);
    const std::string panel = "SelectItemPanelAvatar";
    // The first Back is meant for the avatar panel alone, and the wait after it keeps the second
    // Back for the popup. Each sound switch is pressed twice so that a two-way switch ends where
    // it began.
    return {"the statistics popup, its avatar selection and its sound switches",
            stats,
            [this] { return Shown("StatsButton"); },
            {Press("StatsButton"), Until([this, stats] { return IsOpen(stats); }),
             Press("AvatarCell"), Until([this, panel] { return Shown(panel); }), Back(),
             Until([this, panel] { return !Shown(panel); }), Press("musicButton"),
             Press("musicButton"), Press("sfxButton"), Press("sfxButton"), Back(),
             Until([this, stats] { return !IsOpen(stats); })}};
}

std::size_t MenuTour::WonStages() const {
    const DailyCourse& c = app_.dailyCourse;
    std::size_t won = 0;
    for (std::size_t i = 0; i < c.state.dailyCourseDataList.size(); ++i)
        won += c.StageWon(i);
    return won;
}

bool MenuTour::Shown(const std::string& node) const {
    // A missing node counts as not shown, so a wait for !Shown also ends when the node has gone
    // from the scene.
    const Node* n = app_.scenes.Find(node);
    return n && n->ActiveInHierarchy();
}

bool MenuTour::Registered(const std::string& popup) const {
    // Without a hub this is false, and Act would then skip any step that needs a popup. Act must
    // therefore be called while the menu exists.
    return MainUIHandler::_instance && MainUIHandler::_instance->Popups().Root(popup) != nullptr;
}

bool MenuTour::IsOpen(const std::string& popup) const {
    return MainUIHandler::_instance && MainUIHandler::_instance->Popups().IsOpen(popup);
}

// Returns false while a name on the path is missing or the node cannot be pressed, which makes the
// press its own wait. The lookup starts over on each try, so no node pointer is kept from one turn
// to the next.
MenuTour::Action MenuTour::Press(std::vector<std::string> path) {
    return [this, path = std::move(path)] {
        Node* n = nullptr;
        for (const std::string& name : path)
            if (!(n = n ? n->Find(name) : app_.scenes.Find(name))) return false;
        return Pressable(n) && hands_.press(*n);
    };
}

MenuTour::Action MenuTour::Back() {
    return [this] {
        // Done at once, whatever the key achieved; steps that depend on its effect follow it with
        // an Until.
        hands_.back();
        return true;
    };
}

MenuTour::Action MenuTour::Until(std::function<bool()> done) {
    // The condition is already an action, and the name just makes the steps readable. There is no
    // time limit: a condition that never holds keeps the tour at this action.
    return done;
}

MenuTour::Action MenuTour::StopIf(std::function<std::string()> why) {
    return [this, why = std::move(why)] {
        // Assigned on each run, so an empty reason also clears an older problem. With a reason the
        // action is not done, and a further Act would ask again.
        problem = why();
        return problem.empty();
    };
}

MenuTour::Action MenuTour::CountTables() {
    return [this] {
        tablesBefore_ = app_.TablesOpened();
        return true;
    };
}

MenuTour::Action MenuTour::UntilAMatchWasPlayed() {
    // The tour acts on the menu only: back on it after a table means the match is over.
    return [this] { return app_.TablesOpened() > tablesBefore_; };
}

MenuTour::Step MenuTour::AcceptTerms() {
    // The condition is asked once, when the step is reached; a panel that is not showing at that
    // moment means the step is skipped. The spellings of the panel and the toggle differ, and both
    // are lookup keys that must match their nodes exactly.
    return {"accept the terms",
            "",
            [this] { return Shown("termOfSerVicePanel"); },
            {Press("termOfServiceToggle"), Press("AcceptTermsButton"),
             Until([this] { return !Shown("termOfSerVicePanel"); })}};
}

MenuTour::Step MenuTour::OpenAndClose(const std::string& popup, const std::string& button) {
    // The lambdas copy both names, since the arguments are references to strings that may be gone
    // before the step runs.
    return {"open " + popup + " and close it with the back key",
            popup,
            [this, button] { return Shown(button); },
            {Press(button), Until([this, popup] { return IsOpen(popup); }), Back(),
             Until([this, popup] { return !IsOpen(popup); })}};
}

MenuTour::Step MenuTour::SnowMan() {
    const auto visitDue = [this] {
        const MainUIHandler* hub = MainUIHandler::_instance;
        return hub && hub->delayTime != MainUIHandler::kNever;
    };
    return {
        "tap the snowman three times and take its gift",
        "",
        [this, visitDue] { return Shown("snowMan") || (app_.options.snowManNow && visitDue()); },
        {[this, visitDue] {
             if (Shown("snowManPanel")) return true;
             if (const Node* n = app_.scenes.Find("snowMan"); Pressable(n)) hands_.tap(*n);
             // Between visits the snowman is hidden but delayTime still holds the next one, so the
             // step keeps waiting. It gives up only when neither a snowman nor a scheduled visit
             // is left. The taps are not counted here: one is made per turn until the panel opens.
             if (Shown("snowMan") || visitDue()) return false;
             spdlog::info("menu tour: the snowman's visits are over for today");
             return true;
         },
         [this] {
             // Without a panel there is nothing to take, which lets the step finish after a day
             // without visits left.
             return !Shown("snowManPanel") || hands_.press(*app_.scenes.Find("SnowManTake"));
         }}};
}

void MenuTour::Act() {
    while (!Done()) {
        Step& s = steps[step_];
        if (!started_) {
            // These checks apply only until the step has started. Its own actions may hide the
            // button or set the flag that the condition looks at, and asking again would skip the
            // step halfway. Skipped steps cost no turn, as the loop goes straight on to the next
            // one.
            if (!s.popup.empty() && !Registered(s.popup)) {
                spdlog::info("menu tour: no popup '{}'; skipped: {}", s.popup, s.what);
                ++step_;
                continue;
            }
            if (s.when && !s.when()) {
                spdlog::info("menu tour: not now; skipped: {}", s.what);
                ++step_;
                continue;
            }
            spdlog::info("menu tour: {}", s.what);
            started_ = true;
        }
        // A step needs at least one action, as the index is not checked before this call.
        if (!s.actions[action_]()) return;
        if (++action_ == s.actions.size()) {
            action_ = 0;
            started_ = false;
            ++step_;
        }
        // Ending the turn after a finished action lets the next one see what it caused: a StopIf
        // behind a Press is asked on a later call. A step of three actions takes at least three
        // calls.
        return;
    }
}

}  // namespace spades
