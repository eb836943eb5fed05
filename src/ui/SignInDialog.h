#pragma once
// The dialog of the sign-in stand-in (platform/services/DialogSignIn.h): when an account
// sign-in asks, it comes up over whichever scene shows, with a field for the account's e-mail
// address that has the keyboard at once. OK (or Enter) signs in with the address typed; a text
// that is no address says so and the dialog stays; CANCEL or the back key backs out. The
// application makes one on the persistent root for the life of the process.
#include "platform/SceneManager.h"
#include "platform/services/DialogSignIn.h"
#include "ui/BackKeyStack.h"

namespace spades {

class SignInDialog {
  public:
    SignInDialog(SceneManager& scenes, BackKeyStack& backKeys, DialogSignIn& signIn);
    SignInDialog(const SignInDialog&) = delete;
    SignInDialog& operator=(const SignInDialog&) = delete;

    bool Shown() const { return root_->active(); }
    // OK, and CANCEL (the back key too).
    void Accept();
    void Cancel();

    Node* emailField = nullptr;  // the typed address is its text
    Node* errorText = nullptr;   // shown after an OK on a text that is no address

  private:
    void Open();
    void Close();

    SceneManager& scenes_;
    BackKeyStack& backKeys_;
    DialogSignIn& signIn_;
    Node* root_ = nullptr;
    BackKeyHandle back_;
    Subscription asked_;
};

}  // namespace spades
