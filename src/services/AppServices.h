#pragma once
// The services in one bundle: the application context owns the implementations and hands
// this bundle to the screens and features that need them. Every service that answers does so
// through `replies`, on the main thread, one reply at a time and in no promised order; a
// screen that asks keeps a ReplyTarget so that answers coming after it is gone are dropped.
#include "platform/ReplyQueue.h"
#include "platform/services/Analytics.h"
#include "platform/services/Browser.h"
#include "platform/services/CloudDatabase.h"
#include "platform/services/FileStore.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/PushMessages.h"
#include "platform/services/RewardedVideo.h"
#include "platform/services/SignIn.h"
#include "services/AudioManager.h"

namespace spades {

struct AppServices {
    ReplyQueue& replies;
    CloudDatabase& cloud;
    FileStore& files;
    SignIn& signIn;
    PushMessages& push;
    RewardedVideo& video;
    AnalyticsSink& analytics;
    LocalNotifications& notifications;
    AudioManager& audio;
    Browser& browser;
};

}  // namespace spades
