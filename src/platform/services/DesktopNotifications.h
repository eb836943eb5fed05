#pragma once
// The notification scheduler a player has until the phone's exists: the schedule is kept in a
// JSON file of the data folder (written whole and crash-safe by the background writer, read
// back when the game starts), and while the game runs each notification falls due on the wall
// clock: it is raised as the due event and, where the desktop has `notify-send` on PATH,
// handed to it too. One that fell due while the game was closed is raised at the first frame.
// The application's local services own one; it checks the clock once a frame while anything
// is scheduled.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/DateTime.h"
#include "platform/FileWriter.h"
#include "platform/FrameLoop.h"
#include "platform/services/LocalNotifications.h"

namespace spades {

class DesktopNotifications final : public LocalNotifications, public Behaviour {
  public:
    static constexpr std::string_view kFileName = "notifications.json";

    struct Entry {
        int id = 0;
        LocalNotification notification;  // delaySeconds as it was asked
        DateTime due;
    };

    // `sender` is the desktop's notification program, looked up in PATH once, here.
    DesktopNotifications(ReplyQueue& replies, FrameLoop& loop, const WallClock& clock,
                         FileWriter& writer, std::filesystem::path file,
                         std::string_view sender = "notify-send");
    ~DesktopNotifications() override;

    int Schedule(const LocalNotification& notification) override;
    void Cancel(int id) override;
    void CancelAll() override;

    const std::vector<Entry>& Scheduled() const { return scheduled_; }

    void Update() override;

  private:
    void Load();
    void Save();
    void HandToDesktop(const LocalNotification& notification) const;

    FrameLoop& loop_;
    const WallClock& clock_;
    FileWriter& writer_;
    std::filesystem::path file_;
    std::optional<std::filesystem::path> sender_;
    std::vector<Entry> scheduled_;
    int nextId_ = 1;
};

}  // namespace spades
