#pragma once
// Scenes and the pointer. A scene is a tree of nodes plus the controllers its builder made;
// loading one by name replaces the whole previous scene, except nodes made persistent. Hooks
// run after each load. The manager is the first behaviour of the frame loop: each frame it
// performs a requested load, hands the pointer presses of the frame to the controls (buttons
// and toggles fire when released over the control they were pressed on; a press that moves
// kDragStart or more inside a draggable control drags it instead), and steps effects
// and tweens on game time. Loads wait for the next frame because a button of a scene may ask
// to leave it while its own handler is still running.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FrameLoop.h"
#include "platform/Scene.h"

namespace spades {

class Scene {
  public:
    explicit Scene(std::string name) : name_(std::move(name)), root_(name_, Layer::World) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    Node& Root() { return root_; }

    // Keeps a controller alive as long as the scene; they are destroyed newest first, before
    // the nodes they point at.
    template <class T, class... Args>
    T& Own(Args&&... args) {
        auto holder = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *holder;
        owned_.emplace_back(std::move(holder));
        return ref;
    }

  private:
    std::string name_;
    Node root_;
    std::vector<std::shared_ptr<void>> owned_;
};

enum class Ease { Linear, OutQuad };

class SceneManager final : public Behaviour {
  public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(FrameLoop& loop);
    ~SceneManager() override;
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(std::string name, Builder build);
    // Replaces the active scene at the start of the next frame. An unknown name logs one line
    // and keeps the current scene.
    void LoadScene(std::string_view name);
    // The same, leaving the old scene up for one more drawn frame while the new one is built.
    void LoadSceneAsync(std::string_view name);
    bool LoadPending() const { return pending_.has_value(); }
    // Destroys the active scene and its controllers now (shutting down).
    void UnloadActive();
    void AddSceneLoaded(std::function<void(std::string_view)> hook);

    Scene* Active() { return active_.get(); }
    std::string ActiveName() const { return active_ ? active_->Name() : std::string(); }
    Node& PersistentRoot() { return persistent_; }
    void DontDestroyOnLoad(Node& node);
    // The first node of that name in the active scene, then among the persistent ones.
    Node* Find(std::string_view name);

    // Input, queued by the front end or a test and handled in the next frame.
    void PointerDown(Vec2 screen);
    void PointerUp(Vec2 screen);
    // The pointer moved while pressed (moves of one frame count as one).
    void PointerMove(Vec2 screen);
    static constexpr float kDragStart = 12;  // design units
    void Tap(Vec2 screen) {
        PointerDown(screen);
        PointerUp(screen);
    }
    void PressBack() { backQueued_ = true; }
    // Typing, queued like the pointer, for the text field that has the keyboard.
    enum class TypedKey { Backspace, Enter };
    void TypeText(std::string_view text);
    void TypeKey(TypedKey key);
    // The shown text field that has the keyboard, if any: the one last pressed, or given it;
    // a press anywhere else takes it away.
    Node* KeyboardField() const;
    void GiveKeyboard(Node* field) { keyboard_ = field; }

    // What per-frame behaviours read during the frame.
    bool PointerPressedThisFrame() const { return pressedThisFrame_; }
    Vec2 PointerPosition() const { return pointer_; }
    bool BackPressedThisFrame() const { return backThisFrame_; }
    Node* Selected() const { return selected_.get(); }  // the control last pressed
    // Topmost shown control that takes the pointer at that point.
    Node* ControlAt(Vec2 screen);
    // Nearest shown world object that takes the pointer at that point.
    Node* WorldObjectAt(Vec2 screen);

    // Tweens on game time; a tween ends with its node's scene.
    void MoveTo(Node& node, Vec2 worldTarget, double seconds, Ease ease = Ease::OutQuad);
    void CancelTweens(const Node& node);
    std::size_t RunningTweens() const { return tweens_.size(); }

    // Runs before every button or toggle handler (the click sound).
    void AddClickListener(std::function<void()> hook) { clickHooks_.push_back(std::move(hook)); }

    // Application focus and quit, as the front end reports them.
    void AddFocusChanged(std::function<void(bool)> hook) { focusHooks_.push_back(std::move(hook)); }
    void SetFocus(bool focused);
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    void Update() override;

  private:
    struct PendingLoad {
        std::string name;
        int framesToWait = 0;
    };
    // The pointer and typing, in the order they came.
    enum class InputKind { Down, Move, Up, Typed };
    struct InputEvent {
        InputKind kind;
        Vec2 at;
        std::string text;             // typed
        std::optional<TypedKey> key;  // typed instead of text
    };
    struct Tween {
        NodeRef node;
        Vec2 from, to;
        double duration, elapsed = 0;
        Ease ease;
    };

    void Request(std::string_view name, int framesToWait);
    void PerformLoad(const std::string& name);
    void Dispatch(const InputEvent& e);
    void Drag(Vec2 at);
    void Type(const InputEvent& typed);
    void Step(double dt);
    template <class F>
    void VisitRoots(F&& f);

    FrameLoop& loop_;
    std::vector<std::pair<std::string, Builder>> builders_;
    std::unique_ptr<Scene> active_;
    Node persistent_{"Persistent", Layer::World};
    std::optional<PendingLoad> pending_;
    std::vector<std::function<void(std::string_view)>> loadedHooks_;
    std::vector<std::function<void(bool)>> focusHooks_;
    std::vector<std::function<void()>> clickHooks_;
    std::vector<InputEvent> queued_;
    NodeRef keyboard_;
    bool backQueued_ = false;
    bool pressedThisFrame_ = false;
    bool backThisFrame_ = false;
    Vec2 pointer_;
    NodeRef pressedControl_;
    NodeRef dragged_;  // the draggable control under the press, if any
    Vec2 dragFrom_;    // where the press began, then where the drag last was
    bool dragging_ = false;
    NodeRef selected_;
    std::vector<Tween> tweens_;
    Micros lastTime_ = 0;
    bool quitRequested_ = false;
};

}  // namespace spades
