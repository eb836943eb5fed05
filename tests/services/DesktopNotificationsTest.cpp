// The notification scheduler a player has today: kept in a file of the data folder, raised
// when due on the wall clock, and handed to the desktop's notification program.
#include "platform/services/DesktopNotifications.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "platform/LogCapture.h"
#include "platform/Storage.h"
#include "platform/TempDir.h"

namespace spades {
namespace {

using namespace std::chrono_literals;

// The delay counts in seconds from the moment of scheduling. The reload test compares the colour,
// and the first test compares the text, so changing either here means changing them there.
LocalNotification Reminder(std::string title, double delay) {
    return {std::move(title), "come and play", "bell", {0, 1, 1, 1}, delay};
}

// Declaration order matters: the loop takes the frame clock, the queue takes the loop, and the
// file path is built from the temporary folder, so each must exist before its user.
struct ScheduleWorld {
    // The default sender names no real program, so most tests raise notifications without starting
    // a process. Each call moves the one subscription to the newest schedule, so an older schedule
    // still alive no longer adds to `due`.
    std::unique_ptr<DesktopNotifications> Make(std::string_view sender = "spades-no-notifier") {
        auto schedule =
            std::make_unique<DesktopNotifications>(replies, loop, clock, writer, file, sender);
        heard = schedule->SubscribeDue([this](const DueNotification& d) { due.push_back(d); });
        return schedule;
    }
    // One frame at `now`: what fell due is raised, and delivered by the next turn.
    void FrameAt(DateTime now) {
        // The wall clock has to move before the frame, since that frame decides what is due.
        // Delivery comes last because the raised notification reaches subscribers as a queued
        // reply.
        clock.Set(now);
        loop.Frame();
        replies.Deliver();
    }
    std::vector<std::string> DueTitles() const {
        std::vector<std::string> titles;
        for (const auto& d : due)
            titles.push_back(d.notification.title);
        return titles;
    }

    test::TempDir dir;
    // This clock is never advanced. Only the wall clock below moves, which shows that due times
    // don't depend on frame time.
    VirtualClock frameClock;
    FrameLoop loop{frameClock};
    ReplyQueue replies{loop};
    const DateTime start = MakeDateTime(2024, 3, 17, 10, 0, 0);
    FixedWallClock clock{start};
    FileWriter writer;
    std::filesystem::path file = dir.path / std::string(DesktopNotifications::kFileName);
    std::vector<DueNotification> due;
    // Declared after `due`, so it is destroyed first and its callback can't outlive the vector it
    // fills.
    Subscription heard;
};

TEST(DesktopNotifications, EachFallsDueOnTheWallClockAndIsRaisedOnce) {
    ScheduleWorld w;
    auto schedule = w.Make();
    const int secret = schedule->Schedule(Reminder("secret", 2 * 3600.0));
    const int course = schedule->Schedule(Reminder("course", 5));
    schedule->Schedule(Reminder("soon", -3));  // already due
    EXPECT_NE(secret, course);
    w.FrameAt(w.start);
    EXPECT_EQ(w.DueTitles(), std::vector<std::string>{"soon"});
    // One millisecond short of the five seconds, nothing new is raised. At exactly five seconds
    // the course reminder is, so the due moment itself counts as due.
    w.FrameAt(w.start + 4999ms);
    EXPECT_EQ(w.due.size(), 1u);
    w.FrameAt(w.start + 5s);
    EXPECT_EQ(w.DueTitles(), (std::vector<std::string>{"soon", "course"}));
    EXPECT_EQ(w.due[1].id, course);
    EXPECT_EQ(w.due[1].notification.text, "come and play");
    w.FrameAt(w.start + 2h - 1s);
    EXPECT_EQ(w.due.size(), 2u);
    w.FrameAt(w.start + 3h);
    // A second frame after the last due moment shows that a raised reminder isn't raised again.
    w.FrameAt(w.start + 4h);
    EXPECT_EQ(w.DueTitles(), (std::vector<std::string>{"soon", "course", "secret"}));
    EXPECT_TRUE(schedule->Scheduled().empty());
}

TEST(DesktopNotifications, TheScheduleOutlivesTheGame) {
    ScheduleWorld w;
    int kept = 0;
    {
        auto schedule = w.Make();
        kept = schedule->Schedule(Reminder("secret", 2 * 3600.0));
        const int cancelled = schedule->Schedule(Reminder("gift", 60));
        schedule->Schedule(Reminder("course", 600));
        schedule->Cancel(cancelled);
    }
    // The schedule file is written through the writer, so it must be flushed before a new schedule
    // reads it.
    w.writer.Flush();
    // Ten minutes later the game starts again: the course reminder fell due while it was
    // closed and is raised at the first frame; the secret one waits for its moment.
    w.clock.Set(w.start + 11min);
    auto again = w.Make();
    // Of three reminders the gift was cancelled. The course one, due at ten minutes, is overdue at
    // eleven but stays listed until a frame raises it.
    ASSERT_EQ(again->Scheduled().size(), 2u);
    const auto& secret = again->Scheduled()[0];
    EXPECT_EQ(secret.id, kept);
    // The due time is kept as a moment, 12:00, and doesn't start over from the reload at 10:11.
    EXPECT_EQ(secret.due, w.start + 2h);
    EXPECT_EQ(secret.notification.title, "secret");
    EXPECT_EQ(secret.notification.iconColor, (Color{0, 1, 1, 1}));
    EXPECT_EQ(secret.notification.delaySeconds, 7200);
    // Three numbers were used before the restart, one of them by the cancelled gift, so the next
    // is 4 and the count must survive in the file. This gift falls due at twelve minutes, so the
    // frame at eleven raises only the course.
    const int later = again->Schedule(Reminder("gift", 60));
    EXPECT_EQ(later, 4);  // numbers are never given twice
    w.FrameAt(w.start + 11min);
    EXPECT_EQ(w.DueTitles(), std::vector<std::string>{"course"});
    again->CancelAll();
    again.reset();
    w.writer.Flush();
    EXPECT_TRUE(w.Make()->Scheduled().empty());
}

TEST(DesktopNotifications, ADamagedScheduleLosesOnlyWhatIsDamaged) {
    ScheduleWorld w;
    {
        test::LogCapture log;
        // Text cut off inside the array can't be parsed at all, so the schedule starts empty and
        // logs one line.
        ASSERT_TRUE(WriteTextFileAtomic(w.file, "{\"nextId\": 4, \"scheduled\": [tor"));
        EXPECT_TRUE(w.Make()->Scheduled().empty());
        EXPECT_EQ(log.Lines().size(), 1u);
    }
    test::LogCapture log;
    // Entry 4 has a due time that can't be read and entry 5 lacks its colour, so only entry 3 is
    // kept. The stored next number, 9, is used although the highest number listed is 5.
    ASSERT_TRUE(WriteTextFileAtomic(w.file, R"({"nextId": 9, "scheduled": [
        {"id": 3, "title": "kept", "text": "t", "smallIcon": "bell", "iconColor": [1, 0, 0, 1],
         "delaySeconds": 60, "due": "2024-03-17 12:00:00"},
        {"id": 4, "title": "no due", "iconColor": [1, 0, 0, 1], "due": "tomorrow"},
        {"id": 5, "title": "no colour", "due": "2024-03-17 12:00:00"}]})"));
    auto schedule = w.Make();
    ASSERT_EQ(schedule->Scheduled().size(), 1u);
    EXPECT_EQ(schedule->Scheduled()[0].notification.title, "kept");
    EXPECT_EQ(schedule->Schedule(Reminder("next", 1)), 9);
    // Two entries were dropped, yet the load logs a single line.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// A stand-in for notify-send that writes the arguments it was given, each ended by a NUL, to
// a file beside itself.
std::filesystem::path RecordingSender(const std::filesystem::path& dir) {
    const auto script = dir / "notify-recorder";
    // The script writes to a temporary name and then renames it, so `args` appears only once it is
    // complete and the polling reader can't pick up half of it.
    EXPECT_TRUE(WriteTextFileAtomic(
        script,
        "#!/bin/sh\nd=$(dirname \"$0\")\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done "
        "> \"$d/args.tmp\" && mv \"$d/args.tmp\" \"$d/args\"\n"));
    ::chmod(script.c_str(), 0700);
    return script;
}

std::vector<std::string> RecordedArgs(const std::filesystem::path& dir) {
    // The sender runs as a process of its own, so its file may come late. The wait is at most 500
    // steps of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / "args"); ++i)
        std::this_thread::sleep_for(10ms);
    const std::string text = ReadTextFile(dir / "args").text;
    std::vector<std::string> args;
    // Splitting at NUL keeps newlines inside an argument: "a\0b\0" gives "a" and "b". Anything
    // after the last NUL is left out.
    for (std::size_t begin = 0, end; (end = text.find('\0', begin)) != std::string::npos;
         begin = end + 1)
        args.push_back(text.substr(begin, end - begin));
    return args;
}

TEST(DesktopNotifications, ADueOneGoesToTheDesktopProgramWordForWordWithoutAShell) {
    ScheduleWorld w;
    const auto sender = RecordingSender(w.dir.path);
    auto schedule = w.Make(sender.string());
    // The leading dash would read as an option if "--" didn't come before it, and the rest would
    // run as commands if a shell expanded it.
    const std::string title = "-v $(touch pwned) `touch pwned`; touch pwned";
    schedule->Schedule({title, "two\nlines & \"quotes\"", "bell", {0, 1, 1, 1}, 1});
    w.FrameAt(w.start + 1s);
    EXPECT_EQ(RecordedArgs(w.dir.path), (std::vector<std::string>{"--app-name=Spades", "--", title,
                                                                  "two\nlines & \"quotes\""}));
    EXPECT_FALSE(std::filesystem::exists(w.dir.path / "pwned"));
    EXPECT_EQ(w.due.size(), 1u);
}

TEST(DesktopNotifications, ASenderThatCannotStartCostsOneLogLineAndTheToastStillComes) {
    ScheduleWorld w;
    const auto sender = RecordingSender(w.dir.path);
    auto schedule = w.Make(sender.string());
    // Removed only after the schedule was made with it, so the failure comes when the notification
    // is handed over.
    std::filesystem::remove(sender);
    schedule->Schedule(Reminder("secret", 0));
    test::LogCapture log;
    w.FrameAt(w.start);
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(w.DueTitles(), std::vector<std::string>{"secret"});
    // Without a sender on PATH nothing is handed over and nothing is logged.
    auto plain = w.Make("spades-no-such-notifier");
    plain->Schedule(Reminder("course", 0));
    w.FrameAt(w.start);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace spades
