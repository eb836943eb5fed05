/*
 * Keeps pending notifications in memory and mirrors them to a JSON file after changes. The
 * constructor loads the file and joins the frame loop; Update then compares due times with the
 * wall clock, removes what has fallen due, saves, hands it to the desktop program and raises the
 * due event. Due times are absolute, so time spent with the game closed counts. The next number is
 * saved too, so that a restart does not hand out old ones again.
 */
#include "platform/services/DesktopNotifications.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

#include "platform/JsonRecord.h"
#include "platform/Program.h"
#include "platform/Storage.h"

namespace spades {

namespace {

// The file's form: {"nextId": 3, "scheduled": [{"id": 1, "title": ..., "text": ...,
// "smallIcon": "bell", "iconColor": [0, 1, 1, 1], "delaySeconds": 7200, "due": "2024-03-17
// 12:35:42"}]}.
struct StoredNotification {
    std::int32_t id = 0;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::vector<float> iconColor;
    // Kept as it was asked; due alone decides when the notification falls.
    double delaySeconds = 0;
    std::string due;

    static constexpr auto Fields() {
        using S = StoredNotification;
        return std::tuple{Field("id", &S::id),
                          Field("title", &S::title),
                          Field("text", &S::text),
                          Field("smallIcon", &S::smallIcon),
                          Field("iconColor", &S::iconColor),
                          Field("delaySeconds", &S::delaySeconds),
                          Field("due", &S::due)};
    }
};

struct StoredSchedule {
    std::int32_t nextId = 1;
    std::vector<StoredNotification> scheduled;

    static constexpr auto Fields() {
        return std::tuple{Field("nextId", &StoredSchedule::nextId),
                          Field("scheduled", &StoredSchedule::scheduled)};
    }
};

// Longer than any lock of the game; a delay past it (or not a number) is a caller's mistake.
constexpr double kLongestDelay = 10 * 366 * 24 * 3600.0;

}  // namespace

DesktopNotifications::DesktopNotifications(ReplyQueue& replies, FrameLoop& loop,
                                           const WallClock& clock, FileWriter& writer,
                                           std::filesystem::path file, std::string_view sender)
    : LocalNotifications(replies),
      loop_(loop),
      clock_(clock),
      writer_(writer),
      file_(std::move(file)),
      sender_(FindProgram(sender)) {
    // Loading comes before joining the loop, so the first Update already sees overdue entries.
    Load();
    loop_.Add(this);
}

DesktopNotifications::~DesktopNotifications() {
    // The loop was given a pointer to this object, which must not outlive it.
    loop_.Remove(this);
}

void DesktopNotifications::Load() {
    const ReadResult read = ReadTextFile(file_);
    // A missing file is a normal first start: nothing is logged and numbering begins at 1.
    if (read.status == ReadStatus::Missing) return;
    const Json j = ParseJson(read.text);
    if (read.status != ReadStatus::Ok || !j.is_object()) {
        spdlog::warn("the notification schedule '{}' cannot be read ({}); it starts empty",
                     file_.string(), read.status == ReadStatus::Ok ? "not JSON" : read.error);
        return;
    }
    const auto stored = FromJson<StoredSchedule>(j);
    int dropped = 0;
    for (const StoredNotification& s : stored.scheduled) {
        const auto due = ParseDateTime(s.due);
        // Four colour parts are required because they are indexed below. A damaged entry is
        // dropped alone, and the others still load.
        if (!due || s.id <= 0 || s.iconColor.size() != 4) {
            ++dropped;
            continue;
        }
        const Color color{s.iconColor[0], s.iconColor[1], s.iconColor[2], s.iconColor[3]};
        scheduled_.push_back({s.id, {s.title, s.text, s.smallIcon, color, s.delaySeconds}, *due});
        // Schedule saves before it advances nextId_, so the file can hold entry 3 beside nextId 3;
        // the highest id plus one gives 4.
        nextId_ = std::max(nextId_, s.id + 1);
    }
    nextId_ = std::max(nextId_, stored.nextId);
    if (dropped > 0)
        spdlog::warn("{} damaged entries of the notification schedule were dropped", dropped);
}

void DesktopNotifications::Save() {
    StoredSchedule stored;
    stored.nextId = nextId_;
    for (const Entry& e : scheduled_) {
        const LocalNotification& n = e.notification;
        stored.scheduled.push_back({e.id,
                                    n.title,
                                    n.text,
                                    n.smallIcon,
                                    {n.iconColor.r, n.iconColor.g, n.iconColor.b, n.iconColor.a},
                                    n.delaySeconds,
                                    FormatDateTime(e.due)});
    }
    // Bytes that are not valid UTF-8 become replacement characters; the default strict handler
    // would throw and the schedule would not be written.
    writer_.Write(file_, ToJson(stored).dump(1, ' ', false, Json::error_handler_t::replace));
}

int DesktopNotifications::Schedule(const LocalNotification& notification) {
    // NaN and infinities become 0, since clamp would pass NaN on to llround. Finite delays are
    // held between 0 and 316,224,000 seconds: -5 is due at once, and 1.5 waits 1500 ms.
    const double delay = std::isfinite(notification.delaySeconds)
                             ? std::clamp(notification.delaySeconds, 0.0, kLongestDelay)
                             : 0.0;
    const auto wait = std::chrono::milliseconds(std::llround(delay * 1000));
    scheduled_.push_back({nextId_, notification, clock_.Now() + wait});
    Save();
    return nextId_++;
}

void DesktopNotifications::Cancel(int id) {
    // A number that is unknown or has already fallen due changes nothing and costs no write.
    if (std::erase_if(scheduled_, [id](const Entry& e) { return e.id == id; }) > 0) Save();
}

void DesktopNotifications::CancelAll() {
    if (scheduled_.empty()) return;
    scheduled_.clear();
    Save();
}

void DesktopNotifications::Update() {
    if (scheduled_.empty()) return;
    const DateTime now = clock_.Now();
    // Pending entries move to the front in their old order. An entry due exactly now counts as
    // fallen.
    const auto due = std::stable_partition(scheduled_.begin(), scheduled_.end(),
                                           [now](const Entry& e) { return e.due > now; });
    if (due == scheduled_.end()) return;
    std::vector<Entry> fallen(std::make_move_iterator(due),
                              std::make_move_iterator(scheduled_.end()));
    scheduled_.erase(due, scheduled_.end());
    // The shortened schedule goes to the writer before anything is raised, and one write covers
    // all that fell due in this frame.
    Save();
    // Several may fall together after a long absence, so the oldest goes first; equal times keep
    // their scheduling order.
    std::stable_sort(fallen.begin(), fallen.end(),
                     [](const Entry& a, const Entry& b) { return a.due < b.due; });
    for (Entry& e : fallen) {
        // The desktop step reads the notification, so it must run before the move into Due empties
        // it.
        HandToDesktop(e.notification);
        Due({e.id, std::move(e.notification)});
    }
}

// Without a sender this does nothing, and a failed start is only logged; Update raises the due
// event either way.
void DesktopNotifications::HandToDesktop(const LocalNotification& n) const {
    if (!sender_) return;
    // "--" ends the options, so a title that starts with '-' is still a title.
    std::string error;
    if (!StartProgram({sender_->string(), "--app-name=Spades", "--", n.title, n.text}, error))
        spdlog::warn("could not hand a notification to '{}': {}", sender_->string(), error);
}

}  // namespace spades
