/*
 * Runs one active scene beside a tree of persistent nodes and turns queued input into calls of the
 * controls' handlers. Between frames callers only record what they want, such as a load, a press
 * or some typing; Update then works it off in a fixed order: the load, the input, and last the
 * effects and tweens. Nodes remembered from one step to the next are held as NodeRef and fetched
 * again with get(), because a handler or a load may have destroyed them meanwhile. For the same
 * reason a handler is copied out of its node before it runs.
 */
#include "platform/SceneManager.h"

#include <algorithm>
#include <cmath>

#include <spdlog/spdlog.h>

namespace spades {

Scene::~Scene() {
    // A vector's own destructor promises no order for its elements, so the controllers are popped
    // one at a time from the back. root_ is still whole here, since members are destroyed only
    // after this body.
    while (!owned_.empty())
        owned_.pop_back();
}

// Starting from the loop's present time keeps the first Step from seeing all the time that passed
// before the manager existed.
SceneManager::SceneManager(FrameLoop& loop) : loop_(loop), lastTime_(loop.Time()) {
    loop_.Add(this);
}

SceneManager::~SceneManager() {
    loop_.Remove(this);
    // Left to member destruction, active_ would go after the tweens, the hooks and persistent_,
    // which are declared later. Resetting it here lets the scene's controllers still reach them.
    active_.reset();
}

void SceneManager::Register(std::string name, Builder build) {
    builders_.emplace_back(std::move(name), std::move(build));
}

void SceneManager::LoadScene(std::string_view name) {
    Request(name, 0);
}

void SceneManager::LoadSceneAsync(std::string_view name) {
    Request(name, 1);
}

void SceneManager::Request(std::string_view name, int framesToWait) {
    // There is one pending load, so a second request before the next Update replaces the first.
    // With framesToWait 1, the first Update only counts down to 0 and asks for another frame; the
    // second one loads.
    pending_ = PendingLoad{std::string(name), framesToWait};
    loop_.RequestFrame();
}

void SceneManager::AddSceneLoaded(std::function<void(std::string_view)> hook) {
    loadedHooks_.push_back(std::move(hook));
}

void SceneManager::PerformLoad(const std::string& name) {
    const auto it = std::find_if(builders_.begin(), builders_.end(),
                                 [&](const auto& b) { return b.first == name; });
    if (it == builders_.end()) {
        spdlog::warn("no scene named '{}'; staying on '{}'", name, ActiveName());
        return;
    }
    // An unknown name has returned by now with nothing touched. From here the press, selection and
    // drag are dropped, so a release that arrives after the load can't click or drag anything in
    // the new scene.
    pressedControl_ = selected_ = dragged_ = NodeRef();
    dragging_ = false;
    active_.reset();  // the old scene goes entirely before the new one is built
    active_ = std::make_unique<Scene>(name);
    it->second(*active_);
    for (const auto& hook : loadedHooks_)
        hook(name);
}

void SceneManager::UnloadActive() {
    // A load still waiting is dropped too; otherwise the next Update would bring a scene up again.
    pending_.reset();
    pressedControl_ = selected_ = dragged_ = NodeRef();
    dragging_ = false;
    active_.reset();
}

void SceneManager::DontDestroyOnLoad(Node& node) {
    // A node directly under the persistent root is already kept, and one without a parent has
    // nothing to be detached from, so both stay as they are.
    if (node.parent() == &persistent_ || !node.parent()) return;
    persistent_.Adopt(node.parent()->Detach(node));
}

Node* SceneManager::Find(std::string_view name) {
    if (active_)
        if (Node* n = active_->Root().Find(name)) return n;
    return persistent_.Find(name);
}

void SceneManager::PointerDown(Vec2 screen) {
    queued_.push_back({InputKind::Down, screen, {}, {}});
    loop_.RequestFrame();
}

void SceneManager::PointerUp(Vec2 screen) {
    queued_.push_back({InputKind::Up, screen, {}, {}});
    loop_.RequestFrame();
}

void SceneManager::PointerMove(Vec2 screen) {
    // Only moves that directly follow each other are merged, so the order against presses and
    // typing holds: Down, Move a, Move b, Up becomes Down, Move b, Up.
    if (!queued_.empty() && queued_.back().kind == InputKind::Move)
        queued_.back().at = screen;
    else
        queued_.push_back({InputKind::Move, screen, {}, {}});
    loop_.RequestFrame();
}

void SceneManager::TypeText(std::string_view text) {
    queued_.push_back({InputKind::Typed, {}, std::string(text), std::nullopt});
    loop_.RequestFrame();
}

void SceneManager::TypeKey(TypedKey key) {
    queued_.push_back({InputKind::Typed, {}, {}, key});
    loop_.RequestFrame();
}

Node* SceneManager::KeyboardField() const {
    // The state is checked at each call, not when it changes: a hidden field gets no typing, but
    // keeps its place in keyboard_ and has the keyboard again once shown.
    Node* field = keyboard_.get();
    return field && field->textField && field->ActiveInHierarchy() ? field : nullptr;
}

void SceneManager::Type(const InputEvent& typed) {
    Node* field = KeyboardField();
    if (!field) return;
    const TextFieldState& state = *field->textField;
    // An event that carries text has no key, and an empty optional equals neither key, so such an
    // event falls through to the loop below.
    if (typed.key == TypedKey::Enter) {
        const auto submit = state.onSubmit;  // the handler may destroy the node
        if (submit) submit();
        return;
    }
    if (!field->text) field->text.emplace();
    std::string& value = field->text->value;
    const std::string before = value;
    if (typed.key == TypedKey::Backspace) {
        if (!value.empty()) value.pop_back();
    } else {
        for (const char c : typed.text) {
            // Only printable ASCII passes, without the angle brackets. Bytes of multi-byte
            // characters fail the test whether char is signed or not, so each byte added here is
            // one character for maxLength and for Backspace.
            const bool printable = c >= 0x20 && c < 0x7f && c != '<' && c != '>';
            if (printable && value.size() < state.maxLength) value += c;
        }
    }
    // Backspace in an empty field, refused characters and a full field all leave the value as it
    // was, and then onChanged stays silent.
    if (value == before) return;
    const auto onChanged = state.onChanged;
    if (onChanged) onChanged();
}

template <class F>
void SceneManager::VisitRoots(F&& f) {
    // The order matters to ControlAt, where the last hit wins: persistent nodes are visited second
    // and so lie above the scene's.
    if (active_) VisitActive(active_->Root(), f);
    VisitActive(persistent_, f);
}

Node* SceneManager::ControlAt(Vec2 screen) {
    Node* top = nullptr;  // tree order is draw order: the last hit lies on top
    VisitRoots([&](Node& n) {
        const bool takesPointer = n.raycastTarget || n.button || n.toggle || n.drag || n.textField;
        if (n.layer == Layer::Control && takesPointer && n.Contains(screen)) top = &n;
    });
    return top;
}

Node* SceneManager::WorldObjectAt(Vec2 screen) {
    Node* nearest = nullptr;
    VisitRoots([&](Node& n) {
        if (n.layer != Layer::World || !n.raycastTarget || !n.Contains(screen)) return;
        // A smaller z is nearer, and the equal case lets the later node win: of nodes visited with
        // z 2, 1 and 1, the third is returned.
        if (!nearest || n.z <= nearest->z) nearest = &n;
    });
    return nearest;
}

void SceneManager::Drag(Vec2 at) {
    Node* target = dragged_.get();
    if (!target) return;
    if (!dragging_) {
        const float dx = at.x - dragFrom_.x, dy = at.y - dragFrom_.y;
        // Squares are compared, which spares the root: with the press at (0, 0), a move to (8, 8)
        // gives 128, under 144, and stays a click, while (9, 8) gives 145 and starts the drag.
        // That first delta is the full (9, 8), so the distance covered before the threshold isn't
        // lost.
        if (dx * dx + dy * dy < kDragStart * kDragStart) return;
        dragging_ = true;
    }
    const Vec2 delta{at.x - dragFrom_.x, at.y - dragFrom_.y};
    // A release at the place of the last move ends up here and reports nothing.
    if (delta == Vec2{}) return;
    dragFrom_ = at;
    const auto onDrag = target->drag->onDrag;  // the handler may destroy the node
    if (onDrag) onDrag(delta);
}

void SceneManager::Dispatch(const InputEvent& e) {
    if (e.kind == InputKind::Typed) return Type(e);
    pointer_ = e.at;
    if (e.kind == InputKind::Move) {
        Drag(e.at);
        return;
    }
    Node* hit = ControlAt(e.at);
    if (e.kind == InputKind::Down) {
        pressedThisFrame_ = true;
        pressedControl_ = hit;
        if (hit && (hit->button || hit->toggle)) selected_ = hit;
        keyboard_ = hit && hit->textField ? hit : nullptr;
        Node* draggable = hit;
        // The nearest draggable node at or above the one hit takes the drag, so a press on a
        // button inside a draggable panel can still move the panel.
        while (draggable && !draggable->drag)
            draggable = draggable->parent();
        dragged_ = draggable;
        dragFrom_ = e.at;
        dragging_ = false;
        return;
    }
    // The release counts as a last move. A press at (0, 0) released at (0, 40) with no move
    // between them is therefore a drag and clicks nothing.
    Drag(e.at);
    dragged_ = NodeRef();
    Node* pressed = std::exchange(pressedControl_, NodeRef()).get();
    if (std::exchange(dragging_, false)) return;  // a drag clicks nothing
    if (!hit || hit != pressed) return;
    const bool clicks =
        hit->button ? hit->button->interactable && hit->button->onClick : hit->toggle.has_value();
    if (!clicks) return;
    for (const auto& hook : clickHooks_)
        hook();
    if (hit->button) {
        const auto onClick = hit->button->onClick;  // the handler may destroy the node
        onClick();
    } else {
        // The state flips before the handler runs, so the handler finds the new value in the node
        // as well as in its argument.
        hit->toggle->isOn = !hit->toggle->isOn;
        if (hit->toggle->onValueChanged) {
            const auto changed = hit->toggle->onValueChanged;
            changed(hit->toggle->isOn);
        }
    }
}

void SceneManager::MoveTo(Node& node, Vec2 worldTarget, double seconds, Ease ease) {
    CancelTweens(node);
    // Cancelling first leaves a node with at most one tween, starting from where it stands now.
    // The lower bound on the duration keeps Step from dividing by zero when seconds is 0 or less.
    tweens_.push_back({&node, node.WorldPosition(), worldTarget, std::max(seconds, 1e-6), 0, ease});
}

void SceneManager::CancelTweens(const Node& node) {
    std::erase_if(tweens_, [&](const Tween& t) { return t.node.get() == &node; });
}

void SceneManager::SetFocus(bool focused) {
    for (const auto& hook : focusHooks_)
        hook(focused);
}

void SceneManager::Step(double dt) {
    VisitRoots([dt](Node& n) {
        Effect& e = n.effect;
        if (!e.playing) return;
        e.elapsed += dt;
        if (!e.loop && e.elapsed >= e.duration) e.playing = false;
    });
    for (std::size_t i = 0; i < tweens_.size();) {
        Tween& t = tweens_[i];
        Node* node = t.node.get();
        if (!node) {
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Capping at the duration makes a long frame land exactly on the target. Halfway through,
        // OutQuad turns k = 0.5 into 1 - 0.5 * 0.5 = 0.75, so a move from 0 to 100 is already at
        // 75.
        t.elapsed = std::min(t.duration, t.elapsed + dt);
        double k = t.elapsed / t.duration;
        if (t.ease == Ease::OutQuad) k = 1 - (1 - k) * (1 - k);
        const auto f = static_cast<float>(k);
        node->SetWorldPosition(
            {t.from.x + (t.to.x - t.from.x) * f, t.from.y + (t.to.y - t.from.y) * f});
        if (t.elapsed >= t.duration)
            tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void SceneManager::Update() {
    if (pending_) {
        if (pending_->framesToWait > 0) {
            --pending_->framesToWait;
            loop_.RequestFrame();
        } else {
            const std::string name = std::move(pending_->name);
            // The request is cleared before the load, so a LoadScene called by the builder or a
            // loaded hook survives as the request for the next frame.
            pending_.reset();
            PerformLoad(name);
        }
    }
    pressedThisFrame_ = false;
    backThisFrame_ = std::exchange(backQueued_, false);
    // A press and its release in the same frame are both served: presses first, so a card
    // touched this frame sees the press, then the release reaches the control. Typing comes in
    // its place among them, so what was typed before a press on OK is in the field.
    const auto events = std::move(queued_);
    // With the batch taken out of queued_, input that a handler queues waits for the next frame
    // and can't disturb the loop below.
    queued_.clear();
    for (const InputEvent& e : events)
        Dispatch(e);
    const Micros now = loop_.Time();
    Step(MicrosToSeconds(now - lastTime_));
    lastTime_ = now;
}

}  // namespace spades
