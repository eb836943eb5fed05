#pragma once
// What the autoplay driver does on the menu, as a list of steps a player would take. Each
// step is a few actions done in order, one at a time, each repeated until it is done (a
// button pressed once it shows, a wait until a popup opened). A step that needs a popup
// the menu has not registered, or whose condition does not hold, is skipped with a log line.
// The tour goes on across scenes: an action waiting for a match to be played is looked at
// again on the menu the table returns to.
//
//   AddQuickMatch: accept the terms on a first start, open the quick match popup, press PLAY.
//   AddEventMatch (--event): accept the terms, open the seasonal event, press its PLAY.
//   AddCampaignLevel (--campaign): accept the terms, on the map press the level's node, then
//   its popup's PLAY; a level that may not be played now stops the tour with a problem.
//   AddWeeklyMatch (--weekly): accept the terms; on a first run the tutorial first, as a quick
//   match; then open the weekly challenge, take a prize that waits, and press PLAY.
//   AddStandardTour (--menu-tour): accept the terms, tap the snowman three times and take its
//   gift when it shows (or, with --snowman-now, is on its way), open every popup of the hub and
//   close it with the back key, a campaign level's popup from the map, spin the gift wheel and
//   take its prize, buy an item the balance covers and put it into use, play the tutorial when
//   it is still due, play a daily-course stage and claim the course prize when the stage was
//   won, open the statistics popup with a selection panel and its switches, and leave through
//   the quit panel. The spin comes before any match, so its prize depends on the run's seed
//   and the menu's own draws only.
//
// The steps' actions refer to the tour, which therefore stays where it was made.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace spades {

class Application;
class Node;

class MenuTour {
  public:
    // One action; true once it is done.
    using Action = std::function<bool()>;
    struct Step {
        std::string what;                 // for the log
        std::string popup;                // the popup it needs registered; empty for none
        std::function<bool()> when = {};  // null, or false to skip the step
        std::vector<Action> actions;
    };
    // How the tour acts: presses a node (true once pressed, which may wait for the node to be
    // read), taps one at once (as a player taps again), presses the back key.
    struct Hands {
        std::function<bool(const Node&)> press;
        std::function<void()> back;
        std::function<void(const Node&)> tap;
    };

    MenuTour(Application& app, Hands hands) : app_(app), hands_(std::move(hands)) {}
    MenuTour(const MenuTour&) = delete;
    MenuTour& operator=(const MenuTour&) = delete;

    void AddQuickMatch();
    void AddEventMatch();
    void AddCampaignLevel(std::int32_t level);
    void AddWeeklyMatch();
    void AddStandardTour();

    // One turn on the menu.
    void Act();
    bool Done() const { return step_ >= steps.size(); }

    // Building blocks of steps.
    // Presses the node at the end of `path`: the first name anywhere in the scene, each next
    // one under the one before.
    Action Press(std::vector<std::string> path);
    Action Press(std::string node) { return Press(std::vector<std::string>{std::move(node)}); }
    Action Back();
    Action Until(std::function<bool()> done);
    // Ends the tour, the reason its problem, when `why` gives one; done at once otherwise.
    Action StopIf(std::function<std::string()> why);
    // Counts the tables opened so far; UntilAMatchWasPlayed is done once a table opened since
    // and was left for the menu.
    Action CountTables();
    Action UntilAMatchWasPlayed();
    bool Shown(const std::string& node) const;
    bool IsOpen(const std::string& popup) const;
    // Accepts the terms, when the panel asks.
    Step AcceptTerms();
    // The quick match popup's PLAY, from the hub.
    Step QuickMatch(std::string what);
    // Opens the popup with the hub's button and closes it with the back key.
    Step OpenAndClose(const std::string& popup, const std::string& button);
    // Taps the snowman, on this visit or the next, until its prize panel opens, and takes the
    // gift; a day without visits left ends it.
    Step SnowMan();
    Step SpinTheWheel();
    Step BuyAndUse();
    Step PlayTheTutorial();
    Step PlayACourseStage();
    Step ClaimTheCoursePrize();
    Step TheStatistics();

    std::vector<Step> steps;
    // Why the tour cannot go on; empty while it can.
    std::string problem;

  private:
    bool Registered(const std::string& popup) const;
    // The shop tab and cell of the first item the player may buy now, if any.
    bool ChooseItem();
    std::size_t WonStages() const;

    Application& app_;
    Hands hands_;
    std::size_t step_ = 0;
    std::size_t action_ = 0;
    bool started_ = false;  // the current step passed its checks
    int tablesBefore_ = 0;
    std::string itemTab_, itemTabButton_, itemCell_;
    int itemId_ = 0;
};

}  // namespace spades
