#pragma once
// The sign-in service: an interactive account sign-in (the player picks an account, or
// backs out: Cancelled) that yields the account's e-mail address, and an anonymous sign-in.
// Answers arrive later through the reply queue. The backend client uses it.
#include <functional>
#include <string>
#include <string_view>

#include "platform/services/ServiceResult.h"

namespace spades {

struct SignInResult : ServiceResult {
    std::string userId;
    std::string displayName;
    std::string email;  // empty for an anonymous user
};

// Whether an account key (the local key "Email") is the address of a signed-in account: its
// domain, after the last "@", is the webmail domain the account sign-in uses (letter case
// aside). A generated player identifier never is; an empty domain marks nothing.
bool IsSignedInAccount(std::string_view accountKey, std::string_view webmailDomain);

// What an account's e-mail address must look like to become an account key: 3 to 254
// printable characters without spaces, one '@' with something on either side.
bool IsEmailAddress(std::string_view email);

using SignInReply = std::function<void(const SignInResult&)>;

class SignIn {
  public:
    virtual ~SignIn() = default;
    virtual void SignInWithAccount(SignInReply reply) = 0;
    virtual void SignInAnonymously(SignInReply reply) = 0;
    virtual void SignOut() = 0;
};

}  // namespace spades
