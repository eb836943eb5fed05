/*
 * Keeps a schedule in memory: entries are numbered as they are added and can be removed by number.
 */
#include "platform/services/LocalNotifications.h"

#include <algorithm>
#include <cmath>

namespace spades {

int MemoryNotificationSchedule::Schedule(const LocalNotification& notification) {
    // With 0.0 as its first argument, max turns negative and NaN delays into 0; 1.5 seconds
    // becomes 1500 ms.
    const auto delay = std::chrono::milliseconds(
        static_cast<std::int64_t>(std::llround(std::max(0.0, notification.delaySeconds) * 1000)));
    scheduled_.push_back(Entry{nextId_, notification, clock_.Now() + delay});
    return nextId_++;
}

void MemoryNotificationSchedule::Cancel(int id) {
    std::erase_if(scheduled_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace spades
