#pragma once
// The in-game toast of a local notification that falls due while the game runs: a small panel
// (the notification's icon in its colour, its title and its text) that slides in at the top of
// whatever scene shows, stays a few seconds and slides out again. It lives on the scene
// manager's persistent root, so a scene change does not cut it short, and takes no presses.
// Notifications that fall due together show one after another. It runs on the frame clock,
// not on game time, so a paused table does not hold it on the screen.
#include <deque>
#include <optional>

#include "platform/Clock.h"
#include "platform/FrameLoop.h"
#include "platform/SceneManager.h"
#include "platform/services/LocalNotifications.h"

namespace spades {

class NotificationToast final : public Behaviour {
  public:
    static constexpr double kSlideSeconds = 0.35;
    static constexpr double kShowSeconds = 3.5;  // fully in view, between the two slides
    static constexpr Vec2 kSize{520, 112};
    static constexpr float kShownY = kDesignHeight / 2 - kSize.y / 2 - 10;
    static constexpr float kHiddenY = kDesignHeight / 2 + kSize.y / 2 + 4;

    NotificationToast(const Clock& clock, FrameLoop& loop, SceneManager& scenes,
                      LocalNotifications& notifications);
    ~NotificationToast() override;
    NotificationToast(const NotificationToast&) = delete;
    NotificationToast& operator=(const NotificationToast&) = delete;

    // The panel: hidden while no notification shows; children "icon", "title" and "text".
    Node& Panel() const { return *panel_; }

    void Update() override;

  private:
    void Begin(const LocalNotification& notification);

    const Clock& clock_;
    FrameLoop& loop_;
    Node* panel_ = nullptr;
    std::deque<LocalNotification> waiting_;
    std::optional<Micros> shownSince_;  // the clock when the one showing began to slide in
    Subscription due_;
};

}  // namespace spades
