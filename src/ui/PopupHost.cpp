/*
 * Keeps one record per popup (name, hidden root, controller) and one pointer to whichever is open.
 * Open closes the previous popup before showing the next, so listeners hear the closing first. The
 * back key runs the same Close as a direct call.
 */
#include "ui/PopupHost.h"

#include <spdlog/spdlog.h>

namespace spades {

PopupHost::Popup* PopupHost::Find(std::string_view name) {
    for (const auto& p : popups_)
        if (p->name == name) return p.get();
    return nullptr;
}

void PopupHost::Register(std::string name, const Builder& build) {
    if (Find(name)) {
        spdlog::error("a popup named '{}' is registered already", name);
        return;
    }
    auto popup = std::make_unique<Popup>();
    popup->name = std::move(name);
    popup->root = &parent_.AddChild(popup->name);
    popup->root->layer = Layer::Control;
    popup->root->SetActive(false);
    // The builder runs before the popup joins the list, so Find cannot return it while it is being
    // built.
    popup->controller = build(*popup->root, *this);
    popups_.push_back(std::move(popup));
}

PopupController* PopupHost::Open(std::string_view name) {
    Popup* popup = Find(name);
    if (!popup) {
        spdlog::error("no popup named '{}'", name);
        return nullptr;
    }
    // Reopening the open popup skips the switch, so nothing is closed and no second back key entry
    // is pushed.
    if (open_ != popup) {
        Close();
        open_ = popup;
        popup->root->SetActive(true);
        back_ = backKeys_.Push([this] { Close(); });
    }
    if (popup->controller) popup->controller->OnOpen();
    Announce(popup->name, true);
    return popup->controller.get();
}

void PopupHost::Close() {
    Popup* popup = open_;
    if (!popup) return;
    // Cleared before the callbacks, so a Close called from OnClose or a listener returns at once.
    open_ = nullptr;
    back_.Release();
    popup->root->SetActive(false);
    if (popup->controller) popup->controller->OnClose();
    Announce(popup->name, false);
}

bool PopupHost::IsOpen(std::string_view name) const {
    return open_ && open_->name == name;
}

std::string_view PopupHost::OpenName() const {
    return open_ ? std::string_view(open_->name) : std::string_view();
}

Node* PopupHost::Root(std::string_view name) {
    Popup* p = Find(name);
    return p ? p->root : nullptr;
}

void PopupHost::Announce(std::string_view name, bool opened) {
    for (const Listener& l : listeners_)
        l(name, opened);
}

}  // namespace spades
