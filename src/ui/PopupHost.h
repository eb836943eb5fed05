#pragma once
// The popups of a screen (the menu's campaign level, daily course, weekly challenge, gift
// wheel, event, player info and shop popups), exactly one open at a time. Each is registered
// by name with a builder that makes its nodes under a hidden root of its own and returns its
// controller. Opening one closes the one open before; while a popup is open the back key
// closes it; listeners hear every opening (a repeated one too) and closing. The screen that owns
// the popups makes the host and keeps it as long as its scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Scene.h"
#include "ui/BackKeyStack.h"

namespace spades {

class PopupHost;

// A popup's own behaviour. OnOpen runs each time it opens (so it shows fresh data, and again
// when it is opened while open); OnClose when it closes, not when its scene goes.
class PopupController {
  public:
    virtual ~PopupController() = default;
    virtual void OnOpen() {}
    virtual void OnClose() {}
};

class PopupHost {
  public:
    using Builder = std::function<std::unique_ptr<PopupController>(Node& root, PopupHost& host)>;
    using Listener = std::function<void(std::string_view name, bool opened)>;

    // Popup roots go under `parent`, in order of registration (a later one lies on top).
    PopupHost(Node& parent, BackKeyStack& backKeys) : parent_(parent), backKeys_(backKeys) {}
    PopupHost(const PopupHost&) = delete;
    PopupHost& operator=(const PopupHost&) = delete;

    // Builds the popup at once, hidden. A name registered twice is refused with a log line.
    void Register(std::string name, const Builder& build);

    // Null, with one log line, for a name never registered.
    PopupController* Open(std::string_view name);
    template <class T>
    T* Open(std::string_view name) {
        return dynamic_cast<T*>(Open(name));
    }
    // The open popup, if there is one.
    void Close();

    bool IsOpen(std::string_view name) const;
    // Empty while none is open.
    std::string_view OpenName() const;
    Node* Root(std::string_view name);
    template <class T>
    T* Controller(std::string_view name) {
        Popup* p = Find(name);
        return p ? dynamic_cast<T*>(p->controller.get()) : nullptr;
    }

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }

  private:
    struct Popup {
        std::string name;
        Node* root = nullptr;
        std::unique_ptr<PopupController> controller;
    };

    Popup* Find(std::string_view name);
    void Announce(std::string_view name, bool opened);

    Node& parent_;
    BackKeyStack& backKeys_;
    std::vector<std::unique_ptr<Popup>> popups_;
    Popup* open_ = nullptr;
    BackKeyHandle back_;
    std::vector<Listener> listeners_;
};

}  // namespace spades
