#pragma once
// The sign-in a player has until an account service exists. An account sign-in asks the client,
// by the asked event, for its dialog (ui/SignInDialog.h), in which the player types the
// account's e-mail address: OK signs in with that address, cancel backs out (Cancelled). While
// one sign-in waits for the dialog, another is turned down (Failed). The anonymous sign-in
// succeeds with a user identifier drawn once per process from the generator it is given.
#include <string>
#include <string_view>

#include "platform/EventChannel.h"
#include "platform/Random.h"
#include "platform/ReplyQueue.h"
#include "platform/services/SignIn.h"

namespace spades {

struct SignInAsked {};

class DialogSignIn final : public SignIn {
  public:
    DialogSignIn(ReplyQueue& replies, Random& random) : replies_(replies), random_(random) {}

    void SignInWithAccount(SignInReply reply) override;
    void SignInAnonymously(SignInReply reply) override;
    void SignOut() override { userId_.clear(); }

    [[nodiscard]] Subscription SubscribeAsked(EventChannel<SignInAsked>::Handler handler) {
        return asked_.Subscribe(std::move(handler));
    }
    // A sign-in waits for the dialog's answer.
    bool Waiting() const { return static_cast<bool>(waiting_); }
    // The dialog's OK: signed in with `email`; false, and the sign-in still waits, for a text
    // that is no e-mail address (IsEmailAddress).
    bool Accept(std::string_view email);
    // The dialog's cancel.
    void Cancel();

  private:
    ReplyQueue& replies_;
    Random& random_;
    std::string userId_;
    SignInReply waiting_;
    EventChannel<SignInAsked> asked_;
};

}  // namespace spades
