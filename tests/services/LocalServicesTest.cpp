// The stand-ins a player has until the hosted services exist: each keeps its promise of
// answering later, through the reply queue, and does what its name says.
#include <gtest/gtest.h>

#include "platform/Storage.h"
#include "platform/TempDir.h"
#include "platform/services/DialogSignIn.h"
#include "platform/services/MemoryFileStore.h"
#include "platform/services/PushMessages.h"

namespace spades {
namespace {

// The queue is built on the loop and the loop on the clock, so this order has to stay.
struct StandInWorld {
    VirtualClock clock;
    FrameLoop loop{clock};
    ReplyQueue replies{loop};
};

struct FileWorld : StandInWorld {
    MemoryFileStore files{replies};
    test::TempDir dir;

    // Turns a callback service into a plain return value. It first checks that the reply didn't
    // come inside the call, then runs one delivery turn. Capturing `got` by reference works
    // because that turn ends before the function returns. If no reply comes, the caller gets a
    // default result.
    template <class Ask>
    ServiceResult Answer(Ask&& ask) {
        std::optional<ServiceResult> got;
        ask([&got](const ServiceResult& r) { got = r; });
        EXPECT_FALSE(got) << "answered inside the call";
        replies.Deliver();
        return got.value_or(ServiceResult{});
    }
    ServiceResult Upload(std::string_view name, std::string bytes) {
        // The bytes and the reply are moved out, which is fine because `Answer` calls its argument
        // exactly once.
        return Answer([&](FileReply r) { files.Upload(name, std::move(bytes), std::move(r)); });
    }
    ServiceResult Download(std::string_view name, const std::filesystem::path& to) {
        return Answer([&](FileReply r) { files.Download(name, to, std::move(r)); });
    }
};

TEST(MemoryFileStore, ObjectsAreUploadedDownloadedIntoAFileAndDeleted) {
    FileWorld w;
    const std::string save = "eyJwbGF5ZXJOYW1lIjoiSUQxMjMifQ==";
    EXPECT_TRUE(w.Upload("lucy.grey@mail.com.json", save).Ok());
    const auto local = w.dir.path / "severdata.txt";
    EXPECT_TRUE(w.Download("lucy.grey@mail.com.json", local).Ok());
    EXPECT_EQ(ReadTextFile(local).text, save);
    // Uploading under a name already in use replaces the old object rather than failing.
    EXPECT_TRUE(w.Upload("lucy.grey@mail.com.json", "newer").Ok());
    EXPECT_TRUE(w.Download("lucy.grey@mail.com.json", local).Ok());
    EXPECT_EQ(ReadTextFile(local).text, "newer");

    EXPECT_TRUE(w.Answer([&](FileReply r) {
                     w.files.Delete("lucy.grey@mail.com.json", std::move(r));
                 }).Ok());
    // A missing object fails and leaves the local copy as it was.
    EXPECT_EQ(w.Download("lucy.grey@mail.com.json", local).status, ServiceStatus::Failed);
    EXPECT_EQ(ReadTextFile(local).text, "newer");
    // Deleting an object that isn't there is reported as a failure, not as a silent success.
    EXPECT_EQ(w.Answer([&](FileReply r) { w.files.Delete("nothing.json", std::move(r)); }).status,
              ServiceStatus::Failed);
    // A local file that cannot be written fails the download.
    w.Upload("x.json", "x");
    // The parent folders don't exist, and the download is expected to fail rather than create
    // them.
    EXPECT_EQ(w.Download("x.json", w.dir.path / "no" / "such" / "folder.txt").status,
              ServiceStatus::Failed);
}

TEST(MemoryFileStore, NamesOutsideTheStoreAreRefused) {
    FileWorld w;
    // In turn: empty, absolute, an empty part, a parent step, a "." part, a trailing slash, a
    // control character and a name of 1025 characters, which is too long.
    for (const std::string& name :
         {std::string(), std::string("/root.json"), std::string("a//b"), std::string("../up.json"),
          std::string("a/./b"), std::string("dir/"), std::string("line\nbreak"),
          std::string(1025, 'x')}) {
        // Shortened so that the overlong name doesn't flood a failure message.
        SCOPED_TRACE(name.substr(0, 20));
        EXPECT_FALSE(IsFileStoreName(name));
        EXPECT_EQ(w.Upload(name, "x").status, ServiceStatus::Failed);
        EXPECT_EQ(w.Download(name, w.dir.path / "out").status, ServiceStatus::Failed);
    }
    // A refused name must leave no trace: no object in the store and no local file from the
    // download.
    EXPECT_TRUE(w.files.Objects().empty());
    EXPECT_FALSE(std::filesystem::exists(w.dir.path / "out"));
    EXPECT_TRUE(IsFileStoreName("saves/ID123456789.json"));
}

// Two requests made before any delivery must still agree on one user. Signing out forgets that
// user, so the next anonymous sign-in gets a different id.
TEST(DialogSignIn, AnonymousSignInKeepsItsUserUntilSignedOut) {
    StandInWorld w;
    Random random(4);
    DialogSignIn signIn(w.replies, random);
    std::vector<SignInResult> got;
    const auto keep = [&got](const SignInResult& r) { got.push_back(r); };
    signIn.SignInAnonymously(keep);
    signIn.SignInAnonymously(keep);
    EXPECT_TRUE(got.empty());
    w.replies.Deliver();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].Ok());
    EXPECT_FALSE(got[0].userId.empty());
    EXPECT_EQ(got[1].userId, got[0].userId);
    EXPECT_TRUE(got[0].email.empty());
    signIn.SignOut();
    signIn.SignInAnonymously(keep);
    w.replies.Deliver();
    EXPECT_NE(got[2].userId, got[0].userId);
}

// The account sign-in waits for its dialog: asked for it later, answered by its OK (an
// address only) or its cancel, one sign-in at a time.
TEST(DialogSignIn, AnAccountSignInIsAnsweredByTheDialog) {
    StandInWorld w;
    Random random(4);
    DialogSignIn signIn(w.replies, random);
    int asked = 0;
    const auto sub = signIn.SubscribeAsked([&asked](const SignInAsked&) { ++asked; });
    std::vector<SignInResult> got;
    const auto keep = [&got](const SignInResult& r) { got.push_back(r); };

    EXPECT_FALSE(signIn.Accept("amy@example.com"));  // nothing asked yet
    signIn.SignInWithAccount(keep);
    EXPECT_TRUE(signIn.Waiting());
    // The request counts as waiting at once, but the event that opens the dialog comes only with
    // the next delivery.
    EXPECT_EQ(asked, 0);
    w.replies.Deliver();
    EXPECT_EQ(asked, 1);
    signIn.SignInWithAccount(keep);  // a second while the first waits
    // These are: empty, no "@", nothing before it, nothing after it, a space, and two "@". A
    // refused address leaves the request waiting, so the dialog can stay open for another try.
    for (const char* notAnAddress : {"", "amy", "@example.com", "amy@", "a b@c.d", "a@b@c"})
        EXPECT_FALSE(signIn.Accept(notAnAddress)) << notAnAddress;
    EXPECT_TRUE(signIn.Waiting());
    EXPECT_TRUE(signIn.Accept("amy.lee@example.com"));
    EXPECT_FALSE(signIn.Waiting());
    w.replies.Deliver();
    ASSERT_EQ(got.size(), 2u);
    // The second request is answered first because its refusal was queued straight away, while the
    // first had to wait for the dialog.
    EXPECT_EQ(got[0].status, ServiceStatus::Failed);  // the second, turned down at once
    EXPECT_TRUE(got[1].Ok());
    EXPECT_EQ(got[1].email, "amy.lee@example.com");
    // The display name is the part of the address before the "@".
    EXPECT_EQ(got[1].displayName, "amy.lee");
    EXPECT_FALSE(got[1].userId.empty());

    signIn.SignInWithAccount(keep);
    signIn.Cancel();
    // The repeated cancel must not queue a second answer, which the count of three results below
    // confirms.
    signIn.Cancel();  // nothing waits any more
    w.replies.Deliver();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2].status, ServiceStatus::Cancelled);
    EXPECT_TRUE(got[2].email.empty());
    // Only the first and third requests asked for the dialog; the one turned down never did.
    EXPECT_EQ(asked, 2);
}

// A service's events go to whoever subscribes by the time they are delivered; a channel gone
// by then drops them.
TEST(EventChannel, LaterEventsReachTheSubscribersOfTheMomentOrNobody) {
    StandInWorld w;
    std::vector<std::string> first, second;
    auto channel = std::make_unique<EventChannel<std::string>>();
    auto one = channel->Subscribe([&first](const std::string& t) { first.push_back(t); });
    channel->PublishLater(w.replies, "token-1");
    // Unsubscribed after publishing but before delivery, so the first listener must miss the event
    // that the second, who came later, receives.
    one.Reset();
    auto two = channel->Subscribe([&second](const std::string& t) { second.push_back(t); });
    w.replies.Deliver();
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(second, std::vector<std::string>{"token-1"});
    two.Reset();
    // Nobody listens when this is delivered, so it is dropped and not kept for the subscriber
    // added afterwards.
    channel->PublishLater(w.replies, "token-2");
    w.replies.Deliver();
    two = channel->Subscribe([&second](const std::string& t) { second.push_back(t); });
    channel->PublishLater(w.replies, "token-3");
    channel.reset();
    // The queued reply still runs and is counted, but with its channel destroyed it must reach
    // nobody, so `second` keeps its single entry.
    EXPECT_EQ(w.replies.Deliver(), 1u);
    EXPECT_EQ(second.size(), 1u);
}

}  // namespace
}  // namespace spades
