// The sign-in stand-in's dialog through the scene tree: it comes up when an account sign-in
// asks, with the keyboard on its field; OK and Enter sign in with an address only; CANCEL and
// the back key back out; a second sign-in waits its turn.
#include <gtest/gtest.h>

#include <vector>

#include "ui/SignInDialog.h"

namespace spades {
namespace {

struct DialogWorld {
    DialogWorld() {
        scenes.Register("Menu", [this](Scene& s) {
            s.Own<BackKeyHandle>(backKeys.SetDefault([this] { ++menuBacks; }));
        });
        scenes.LoadScene("Menu");
        Frame();
    }
    void Frame() { loop.Frame(); }
    void Ask() {
        signIn.SignInWithAccount([this](const SignInResult& r) { answers.push_back(r); });
        Frame();
    }
    void Tap(std::string_view name) {
        scenes.Tap(scenes.Find(name)->WorldPosition());
        Frame();
        Frame();  // the answer comes through the queue
    }
    void Type(std::string_view text) {
        scenes.TypeText(text);
        Frame();
    }

    VirtualClock clock;
    FrameLoop loop{clock};
    SceneManager scenes{loop};
    ReplyQueue replies{loop};
    BackKeyStack backKeys{loop, scenes};
    Random random{3};
    DialogSignIn signIn{replies, random};
    SignInDialog dialog{scenes, backKeys, signIn};
    std::vector<SignInResult> answers;
    int menuBacks = 0;
};

TEST(SignInDialog, OkSignsInWithTheAddressTyped) {
    DialogWorld w;
    EXPECT_FALSE(w.dialog.Shown());
    w.Ask();
    ASSERT_TRUE(w.dialog.Shown());
    EXPECT_EQ(w.scenes.KeyboardField(), w.dialog.emailField);
    w.Type("lucy.grey@gmail.com");
    w.Tap("SignInOkButton");
    EXPECT_FALSE(w.dialog.Shown());
    ASSERT_EQ(w.answers.size(), 1u);
    EXPECT_TRUE(w.answers[0].Ok());
    EXPECT_EQ(w.answers[0].email, "lucy.grey@gmail.com");
    EXPECT_EQ(w.menuBacks, 0);
}

TEST(SignInDialog, ATextThatIsNoAddressIsSaidSoAndEnterTriesAgain) {
    DialogWorld w;
    w.Ask();
    w.Type("lucy");
    w.Tap("SignInOkButton");
    EXPECT_TRUE(w.dialog.Shown());
    EXPECT_TRUE(w.dialog.errorText->ActiveInHierarchy());
    EXPECT_TRUE(w.answers.empty());
    EXPECT_EQ(w.scenes.KeyboardField(), w.dialog.emailField);  // back to the field
    w.Type("@mail.example");                                   // typing takes the notice away
    EXPECT_FALSE(w.dialog.errorText->ActiveInHierarchy());
    w.scenes.TypeKey(SceneManager::TypedKey::Enter);
    w.Frame();
    w.Frame();
    ASSERT_EQ(w.answers.size(), 1u);
    EXPECT_EQ(w.answers[0].email, "lucy@mail.example");
}

TEST(SignInDialog, CancelAndTheBackKeyBackOutAndTheNextAskStartsEmpty) {
    DialogWorld w;
    w.Ask();
    w.Type("amy@example.com");
    w.Tap("SignInCancelButton");
    EXPECT_FALSE(w.dialog.Shown());
    ASSERT_EQ(w.answers.size(), 1u);
    EXPECT_EQ(w.answers[0].status, ServiceStatus::Cancelled);

    w.Ask();
    ASSERT_TRUE(w.dialog.Shown());
    EXPECT_EQ(w.dialog.emailField->Text(), "");
    w.scenes.PressBack();
    w.Frame();
    w.Frame();
    EXPECT_FALSE(w.dialog.Shown());
    ASSERT_EQ(w.answers.size(), 2u);
    EXPECT_EQ(w.answers[1].status, ServiceStatus::Cancelled);
    EXPECT_EQ(w.menuBacks, 0);  // the dialog took the key
    w.scenes.PressBack();
    w.Frame();
    EXPECT_EQ(w.menuBacks, 1);
}

}  // namespace
}  // namespace spades
