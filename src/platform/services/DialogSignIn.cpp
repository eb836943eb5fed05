/*
 * Holds at most one account sign-in open until Accept or Cancel answers it through the reply
 * queue; anonymous sign-ins are answered without a dialog.
 */
#include "platform/services/DialogSignIn.h"

#include <fmt/format.h>

namespace spades {

void DialogSignIn::SignInWithAccount(SignInReply reply) {
    if (waiting_) {
        SignInResult r;
        r.error = "a sign-in is already waiting for its dialog";
        return replies_.Answer(std::move(reply), std::move(r));
    }
    waiting_ = std::move(reply);
    asked_.PublishLater(replies_, {});
}

bool DialogSignIn::Accept(std::string_view email) {
    if (!waiting_ || !IsEmailAddress(email)) return false;
    SignInResult r;
    r.status = ServiceStatus::Ok;
    r.email = email;
    r.userId = "account:" + r.email;
    r.displayName = r.email.substr(0, r.email.find('@'));
    // The exchange empties waiting_, so this sign-in is answered once and the next can begin.
    replies_.Answer(std::exchange(waiting_, {}), std::move(r));
    return true;
}

void DialogSignIn::Cancel() {
    if (!waiting_) return;
    SignInResult r;
    r.status = ServiceStatus::Cancelled;
    replies_.Answer(std::exchange(waiting_, {}), std::move(r));
}

void DialogSignIn::SignInAnonymously(SignInReply reply) {
    // Sixteen hex digits, padded with zeros; later anonymous sign-ins reuse the identifier until
    // SignOut clears it.
    if (userId_.empty()) userId_ = fmt::format("anonymous-{:016x}", random_.NextBits());
    SignInResult r;
    r.status = ServiceStatus::Ok;
    r.userId = userId_;
    replies_.Answer(std::move(reply), std::move(r));
}

}  // namespace spades
