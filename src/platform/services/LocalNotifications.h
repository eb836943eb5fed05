#pragma once
// The device's local notification scheduler: a notification (title, text, small icon and its
// colour) shown a number of seconds from now. Scheduling returns its number, which Cancel
// takes; nothing answers. The notification manager schedules the game's three reminders.
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/DateTime.h"

namespace spades {

struct LocalNotification {
    std::string title;
    std::string text;
    std::string smallIcon;
    Color iconColor = kWhite;
    double delaySeconds = 0;
};

class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;
    virtual int Schedule(const LocalNotification& notification) = 0;
    virtual void Cancel(int id) = 0;
    virtual void CancelAll() = 0;
};

// What a player has until the desktop shows notifications: the schedule is kept in memory,
// with the moment each one is due, and nothing is ever shown.
class MemoryNotificationSchedule final : public LocalNotifications {
  public:
    struct Entry {
        int id = 0;
        LocalNotification notification;
        DateTime due;
    };

    explicit MemoryNotificationSchedule(const WallClock& clock) : clock_(clock) {}

    int Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override { scheduled_.clear(); }

    const std::vector<Entry>& Scheduled() const { return scheduled_; }

  private:
    const WallClock& clock_;
    std::vector<Entry> scheduled_;
    int nextId_ = 1;
};

}  // namespace spades
