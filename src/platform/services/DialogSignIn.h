#pragma once
// The sign-in a player has until an account service exists: there are no accounts, so an
// account sign-in fails; an anonymous one succeeds with a user identifier drawn once per
// process from the generator it is given.
#include "platform/Random.h"
#include "platform/ReplyQueue.h"
#include "platform/services/SignIn.h"

namespace spades {

class AnonymousSignIn final : public SignIn {
  public:
    AnonymousSignIn(ReplyQueue& replies, Random& random) : replies_(replies), random_(random) {}

    void SignInWithAccount(SignInReply reply) override;
    void SignInAnonymously(SignInReply reply) override;
    void SignOut() override { userId_.clear(); }

  private:
    ReplyQueue& replies_;
    Random& random_;
    std::string userId_;
};

}  // namespace spades
