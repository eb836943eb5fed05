#include "app/MenuTour.h"

#include <spdlog/spdlog.h>

#include "app/Application.h"
#include "app/AutoPlayer.h"
#include "campaign/CampaignMenu.h"
#include "campaign/CampaignRules.h"
#include "menus/MainUIHandler.h"
#include "profile/StateKeys.h"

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
    tutorial.when = [this] { return !IsSet(app_.store, StateKeys::Tutorial); };
    steps.push_back(std::move(tutorial));
    const std::string weekly(kWeeklyChallengePopup);
    const auto challengeShown = [this] {
        return Shown("WeeklyPlayButton") || Shown("WeeklyClaimButton");
    };
    // A prize of an ended week waits: taken first, which starts the next week.
    const Action claimIfWaiting = [this] {
        const Node* claim = app_.scenes.Find("WeeklyClaimButton");
        if (!Pressable(claim)) return true;
        hands_.press(*claim);
        return false;
    };
    steps.push_back({"a weekly challenge match",
                     weekly,
                     [this] { return Shown("WeeklyButton"); },
                     {Press("WeeklyButton"), Until([this, weekly] { return IsOpen(weekly); }),
                      Until(challengeShown), claimIfWaiting, Press("WeeklyPlayButton")}});
}

MenuTour::Step MenuTour::QuickMatch(std::string what) {
    return {std::move(what),
            std::string(kFreeMatchPopup),
            {},
            {Press("QuickPlayButton"), Press("PlayButton")}};
}

void MenuTour::AddCampaignLevel(std::int32_t level) {
    steps.push_back(AcceptTerms());
    const auto entry = ChosenEntry(app_.data.data, level);
    if (!entry) {
        problem = "there is no campaign level " + std::to_string(level);
        return;
    }
    const bool secret = app_.data.data.profileList[*entry].isSecret;
    const std::string map(kCampaignMapPopup);
    const std::string popup(secret ? kCampaignSecretPopup : kCampaignPopup);
    const std::string node = (secret ? "Secret_" : "Level_") + std::to_string(level);
    const std::string play = secret ? "SecretPlayButton" : "CampaignPlayButton";
    steps.push_back(
        {"campaign level " + std::to_string(level) + " from the map",
         popup,
         {},
         {Until([this, map] { return IsOpen(map); }), Press(node),
          Until([this, popup] { return IsOpen(popup); }),
          // The popup's PLAY does nothing for a level that may not be played: say so and stop.
          [this, level, entry = *entry, play] {
              const PlayerData& profile = app_.data.data;
              if (!MayPlay(profile.profileList[entry], profile, app_.wallClock.Now())) {
                  problem = "campaign level " + std::to_string(level) +
                            " may not be played now (its requirement is not met or it is locked)";
                  return false;
              }
              return Press(play)();
          }}});
}

void MenuTour::AddStandardTour() {
    steps.push_back(AcceptTerms());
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
    // The features' own turns go here, each a step: a spin of the gift wheel, a daily-course
    // stage played and claimed, an item bought and put to use.
    const std::string stats(kPlayerInfoPopup);
    steps.push_back(
        {"the statistics popup and its sound switches",
         stats,
         [this] { return Shown("StatsButton"); },
         {Press("StatsButton"), Until([this, stats] { return IsOpen(stats); }),
          Press("musicButton"), Press("musicButton"), Press("sfxButton"), Press("sfxButton"),
          Back(), Until([this, stats] { return !IsOpen(stats); })}});
    steps.push_back(
        {"leave through the quit panel",
         "",
         {},
         {Back(), Until([this] { return Shown("quitGamePanel"); }), Press("QuitYesButton")}});
}

bool MenuTour::Shown(const std::string& node) const {
    const Node* n = app_.scenes.Find(node);
    return n && n->ActiveInHierarchy();
}

bool MenuTour::Registered(const std::string& popup) const {
    return MainUIHandler::_instance && MainUIHandler::_instance->Popups().Root(popup) != nullptr;
}

bool MenuTour::IsOpen(const std::string& popup) const {
    return MainUIHandler::_instance && MainUIHandler::_instance->Popups().IsOpen(popup);
}

MenuTour::Action MenuTour::Press(std::string node) {
    return [this, node] {
        const Node* n = app_.scenes.Find(node);
        return Pressable(n) && hands_.press(*n);
    };
}

MenuTour::Action MenuTour::Back() {
    return [this] {
        hands_.back();
        return true;
    };
}

MenuTour::Action MenuTour::Until(std::function<bool()> done) {
    return done;
}

MenuTour::Step MenuTour::AcceptTerms() {
    return {"accept the terms",
            "",
            [this] { return Shown("termOfSerVicePanel"); },
            {Press("termOfServiceToggle"), Press("AcceptTermsButton"),
             Until([this] { return !Shown("termOfSerVicePanel"); })}};
}

MenuTour::Step MenuTour::OpenAndClose(const std::string& popup, const std::string& button) {
    return {"open " + popup + " and close it with the back key",
            popup,
            [this, button] { return Shown(button); },
            {Press(button), Until([this, popup] { return IsOpen(popup); }), Back(),
             Until([this, popup] { return !IsOpen(popup); })}};
}

void MenuTour::Act() {
    while (!Done()) {
        Step& s = steps[step_];
        if (!started_) {
            const bool registered = s.popup.empty() || Registered(s.popup);
            if (!registered) spdlog::info("menu tour: no popup '{}'; skipped: {}", s.popup, s.what);
            if (!registered || (s.when && !s.when())) {
                ++step_;
                continue;
            }
            spdlog::info("menu tour: {}", s.what);
            started_ = true;
        }
        if (!s.actions[action_]()) return;
        if (++action_ == s.actions.size()) {
            action_ = 0;
            started_ = false;
            ++step_;
        }
        return;
    }
}

}  // namespace spades
