#pragma once
// The services a player gets today, on this machine: the local cloud (the database in SQLite
// and the file store a folder, shared by every profile of the machine), an account sign-in
// that asks for the address in a dialog, no push messages, the sponsored video in place of an
// ad network's, analytics added to a file of the data folder, notifications scheduled in a file
// of the data folder and shown by the desktop, and the desktop's browser. The application
// context owns one and builds its AppServices from it; an online implementation of a service
// replaces its member here: with a cloud server set up (spades --cloud), its database, file
// store and sign-in (platform/net/HttpCloud.h) stand in for the local cloud's and the dialog's
// sign-in, and no local cloud folder is opened.
#include <filesystem>
#include <optional>

#include "platform/FileWriter.h"
#include "platform/FrameLoop.h"
#include "platform/Random.h"
#include "platform/cloud/LocalCloud.h"
#include "platform/net/HttpCloud.h"
#include "platform/services/DesktopNotifications.h"
#include "platform/services/DialogSignIn.h"
#include "platform/services/SponsoredVideo.h"
#include "services/AppServices.h"

namespace spades {

// Where the local cloud lives and how it answers.
struct LocalCloudSettings {
    std::filesystem::path dir;
    CloudFaults faults;
    LocalCloud::Work work = LocalCloud::Work::AtOnce;
    // A cloud server instead of the local cloud.
    std::optional<CloudClientSettings> server;
};

struct LocalServices {
    // `random` is the services' own generator, never the match's; the files go to `dataDir`
    // through `writer`. `frameClock` times the cloud's faults.
    LocalServices(ReplyQueue& replyQueue, FrameLoop& loop, const Clock& frameClock, Random& random,
                  const WallClock& clock, FileWriter& writer, const std::filesystem::path& dataDir,
                  LocalCloudSettings cloudSettings, SponsoredVideoSettings videoSettings)
        : replies(replyQueue),
          signIn(replyQueue, random),
          push(replyQueue),
          video(replyQueue, loop, random, videoSettings),
          analytics(dataDir / JsonLinesAnalytics::kFileName, writer, clock),
          notifications(replyQueue, loop, clock, writer,
                        dataDir / DesktopNotifications::kFileName) {
        if (cloudSettings.server)
            server.emplace(replyQueue, std::move(*cloudSettings.server));
        else
            cloud.emplace(replyQueue, loop, frameClock, std::move(cloudSettings.dir),
                          cloudSettings.faults, cloudSettings.work);
    }
    LocalServices(const LocalServices&) = delete;
    LocalServices& operator=(const LocalServices&) = delete;

    AppServices Bundle(AudioManager& audio) {
        CloudDatabase& db = server ? server->Database() : cloud->Database();
        FileStore& files = server ? server->Files() : cloud->Files();
        SignIn& accounts = server ? server->Accounts() : static_cast<SignIn&>(signIn);
        return {replies, db,        files,         accounts, push,
                video,   analytics, notifications, audio,    browser};
    }

    ReplyQueue& replies;
    std::optional<LocalCloud> cloud;  // one of the two
    std::optional<HttpCloud> server;
    DialogSignIn signIn;
    NoPushMessages push;
    SponsoredVideo video;
    JsonLinesAnalytics analytics;
    DesktopNotifications notifications;
    DesktopBrowser browser;
};

}  // namespace spades
