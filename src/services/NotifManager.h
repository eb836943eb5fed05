#pragma once
// The game's three reminders, each scheduled on the local notification service a number of
// seconds from now; earlier ones stay scheduled. The match result schedules the secret-level
// and daily-course reminders when a lock starts, the gift wheel the gift reminder. The
// application makes one; the newest made is the instance.
#include "platform/services/LocalNotifications.h"

namespace spades {

class NotifManager {
  public:
    static NotifManager* _instance;

    static constexpr std::string_view kIcon = "bell";

    explicit NotifManager(LocalNotifications& notifications);
    ~NotifManager();
    NotifManager(const NotifManager&) = delete;
    NotifManager& operator=(const NotifManager&) = delete;

    void SendSecretCampaignNotification(double timeDelay);
    void SendSecretDailyCourseNotification(double timeDelay);
    void SendDailyGiftNotification(double timeDelay);
    void CancelAll();

  private:
    LocalNotifications& notifications_;
};

}  // namespace spades
