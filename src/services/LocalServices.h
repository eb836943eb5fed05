#pragma once
// The services a player gets today, on this device alone: the cloud database and the file
// store in memory, anonymous sign-in only, no push messages, a rewarded video that is never
// filled, analytics to the debug log, notifications kept in memory and the desktop's browser.
// The application context owns one and builds its AppServices from it; an online
// implementation of a service replaces its member here.
#include "platform/Random.h"
#include "platform/services/AnonymousSignIn.h"
#include "platform/services/MemoryCloudDatabase.h"
#include "platform/services/MemoryFileStore.h"
#include "services/AppServices.h"

namespace spades {

struct LocalServices {
    LocalServices(ReplyQueue& replyQueue, Random& random, const WallClock& clock)
        : replies(replyQueue),
          cloud(replyQueue),
          files(replyQueue),
          signIn(replyQueue, random),
          push(replyQueue),
          video(replyQueue),
          notifications(clock) {}
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    AppServices Bundle(AudioManager& audio) {
        return {replies, cloud,     files,         signIn, push,
                video,   analytics, notifications, audio,  browser};
    }

    ReplyQueue& replies;
    MemoryCloudDatabase cloud;
    MemoryFileStore files;
    AnonymousSignIn signIn;
    NoPushMessages push;
    NoFillRewardedVideo video;
    DebugLogAnalytics analytics;
    MemoryNotificationSchedule notifications;
    DesktopBrowser browser;
};

}  // namespace spades
