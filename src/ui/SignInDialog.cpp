/*
 * Builds its nodes once and reuses them for every request. The service's asked event opens the
 * dialog, and the answer goes back through the service's own Accept or Cancel. Enter shares Accept
 * with the OK button, the back key shares Cancel with the CANCEL button, and both methods do
 * nothing while the dialog is hidden.
 */
#include "ui/SignInDialog.h"

#include "ui/NodeKit.h"

namespace spades {

namespace {
constexpr Color kFieldTint{0.93f, 0.95f, 0.98f, 1};
constexpr Color kErrorRed{1, 0.45f, 0.4f, 1};
constexpr std::size_t kLongestAddress = 254;
}  // namespace

SignInDialog::SignInDialog(SceneManager& scenes, BackKeyStack& backKeys, DialogSignIn& signIn)
    : scenes_(scenes), backKeys_(backKeys), signIn_(signIn) {
    root_ = &AddModalPanel(scenes.PersistentRoot(), "SignInDialog", 0.7f, {0, 60}, {480, 420});
    Node& window = *root_->Find("window");
    Bold(AddText(window, "SignInTitle", "Sign in", {0, 165}, {420, 44}, 30));
    AddText(window, "SignInText",
            "Type the e-mail address of your account. Your progress is kept under it, on "
            "every device you sign in on.",
            {0, 90}, {420, 84}, 19);
    Node& box = AddPicture(window, "EmailBox", "ui/white", {0, 5}, {420, 56});
    box.color = kFieldTint;
    emailField = &AddText(box, "EmailField", "", {0, 0}, {400, 48}, 22, TextAlign::Left);
    emailField->color = kButtonText;
    emailField->textField = TextFieldState{kLongestAddress, [this] { Accept(); },
                                           [this] { errorText->SetActive(false); }};
    errorText =
        &AddText(window, "SignInError", "That is not an e-mail address.", {0, -48}, {420, 30}, 18);
    errorText->color = kErrorRed;
    AddTintedButton(window, "SignInOkButton", "OK", {-105, -140}, {190, 64}, kGoGreen, 28,
                    [this] { Accept(); });
    AddButton(window, "SignInCancelButton", "CANCEL", {105, -140}, {190, 64}, [this] { Cancel(); });
    asked_ = signIn_.SubscribeAsked([this](const SignInAsked&) { Open(); });
}

void SignInDialog::Open() {
    // Without a waiting request there is nothing for OK or CANCEL to answer, so the dialog stays
    // down.
    if (!signIn_.Waiting()) return;
    // The last request may have left its text and error behind.
    emailField->SetText("");
    errorText->SetActive(false);
    root_->SetActive(true);
    scenes_.GiveKeyboard(emailField);
    back_ = backKeys_.Push([this] { Cancel(); });
}

void SignInDialog::Close() {
    back_.Release();
    root_->SetActive(false);
}

void SignInDialog::Accept() {
    if (!Shown()) return;
    // On a refusal the back key entry stays too, so the player can still retype or back out.
    if (!signIn_.Accept(emailField->Text())) {
        errorText->SetActive(true);
        scenes_.GiveKeyboard(emailField);  // back to the field, to put the address right
        return;
    }
    Close();
}

void SignInDialog::Cancel() {
    if (!Shown()) return;
    // Hidden before the service is told, so a dialog reopened during that call would not be hidden
    // again here.
    Close();
    signIn_.Cancel();
}

}  // namespace spades
