#pragma once
// The services a player gets today, on this device alone: the cloud database and the file
// store in memory, anonymous sign-in only, no push messages, the sponsored video in place of
// an ad network's, analytics added to a file of the data folder, notifications scheduled in a
// file of the data folder and shown by the desktop, and the desktop's browser. The
// application context owns one and builds its AppServices from it; an online implementation
// of a service replaces its member here.
#include <filesystem>

#include "platform/FileWriter.h"
#include "platform/FrameLoop.h"
#include "platform/Random.h"
#include "platform/services/AnonymousSignIn.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/MemoryCloudDatabase.h"
#include "platform/services/MemoryFileStore.h"
#include "platform/services/SponsoredVideo.h"
#include "services/AppServices.h"

namespace spades {

struct LocalServices {
    // `random` is the services' own generator, never the match's; the files go to `dataDir`
    // through `writer`.
    LocalServices(ReplyQueue& replyQueue, FrameLoop& loop, Random& random, const WallClock& clock,
                  FileWriter& writer, const std::filesystem::path& dataDir,
                  SponsoredVideoSettings videoSettings)
        : replies(replyQueue),
          cloud(replyQueue),
          files(replyQueue),
          signIn(replyQueue, random),
          push(replyQueue),
          video(replyQueue, loop, random, videoSettings),
          analytics(dataDir / JsonLinesAnalytics::kFileName, writer, clock),
          notifications(replyQueue, loop, clock, writer,
                        dataDir / DesktopNotifications::kFileName) {}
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
    SponsoredVideo video;
    JsonLinesAnalytics analytics;
    DesktopNotifications notifications;
    DesktopBrowser browser;
};

}  // namespace spades
