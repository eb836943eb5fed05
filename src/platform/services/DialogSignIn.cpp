#include "platform/services/AnonymousSignIn.h"

#include <fmt/format.h>

namespace spades {

void AnonymousSignIn::SignInWithAccount(SignInReply reply) {
    SignInResult r;
    r.error = "no account sign-in on this device";
    replies_.Answer(std::move(reply), std::move(r));
}

void AnonymousSignIn::SignInAnonymously(SignInReply reply) {
    if (userId_.empty()) userId_ = fmt::format("anonymous-{:016x}", random_.NextBits());
    SignInResult r;
    r.status = ServiceStatus::Ok;
    r.userId = userId_;
    replies_.Answer(std::move(reply), std::move(r));
}

}  // namespace spades
