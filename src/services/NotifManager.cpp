/*
 * Builds three fixed reminders, differing in text and colour, and passes each with its delay to
 * the notification service, which must outlive this object. No record of what was scheduled is
 * kept here, so calling a sender twice makes two requests.
 */
#include "services/NotifManager.h"

#include <string>

namespace spades {

NotifManager* NotifManager::_instance = nullptr;

NotifManager::NotifManager(LocalNotifications& notifications) : notifications_(notifications) {
    // Set without a test, so a later manager takes over; when that one is destroyed the pointer
    // becomes null and does not go back to an earlier manager.
    _instance = this;
}

NotifManager::~NotifManager() {
    if (_instance == this) _instance = nullptr;
}

void NotifManager::SendSecretCampaignNotification(double timeDelay) {
    notifications_.Schedule({"Secret campaign is ready",
                             "Secret campaign is ready let's come and play!!", std::string(kIcon),
                             Color{0, 1, 1, 1}, timeDelay});
}

void NotifManager::SendSecretDailyCourseNotification(double timeDelay) {
    notifications_.Schedule({"Daily course campaign is ready",
                             "Daily course campaign is ready let's come and play!!",
                             std::string(kIcon), Color{1, 0, 0, 1}, timeDelay});
}

void NotifManager::SendDailyGiftNotification(double timeDelay) {
    notifications_.Schedule({"Dailygift is ready", "Dailygift is ready let's spin!!",
                             std::string(kIcon), Color{0.5f, 0.5f, 0.5f, 1}, timeDelay});
}

void NotifManager::CancelAll() {
    notifications_.CancelAll();
}

}  // namespace spades
