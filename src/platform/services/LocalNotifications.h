#pragma once
// The device's local notification scheduler: a notification (title, text, small icon and its
// colour) shown a number of seconds from now. Scheduling returns its number, which Cancel
// takes; nothing answers. A notification that falls due while the game runs is also raised as
// an event, delivered on the main thread, for the in-game toast. The notification manager
// schedules the game's three reminders.
#include <string>

#include "platform/Color.h"
#include "platform/EventChannel.h"

namespace spades {

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    Color iconColor = kWhite;
    double delaySeconds = 0;
};

struct DueNotification {
    int id = 0;
    LocalNotification notification;
};

class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;

    [[nodiscard]] Subscription SubscribeDue(EventChannel<DueNotification>::Handler handler) {
        return due_.Subscribe(std::move(handler));
    }

  protected:
    explicit LocalNotifications(ReplyQueue& replies) : replies_(replies) {}
    // Any thread.
    void Due(DueNotification notification) { due_.PublishLater(replies_, std::move(notification)); }

  private:
    ReplyQueue& replies_;
    EventChannel<DueNotification> due_;
};

}  // namespace spades
