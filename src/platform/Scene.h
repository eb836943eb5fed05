#pragma once
// The retained scene tree. Screen controllers write names, texts, pictures, colours, positions
// and visibility into nodes; tests read them back; only the SDL front end draws them.
//
// Coordinates are design units of a 540 x 960 portrait screen with the origin at its centre,
// y pointing up and rotations in degrees counter-clockwise. A node's position, rotation and
// scale are relative to its parent; its size is a rectangle centred on its position, which is
// also what a pointer hits. World objects (cards, seats) are drawn far to near by z; controls
// (panels, buttons, texts) are drawn over every world object in tree order, so a later
// sibling lies on top.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Color.h"

namespace spades {

struct Vec2 {
    float x = 0, y = 0;
    bool operator==(const Vec2&) const = default;
};

inline constexpr float kDesignWidth = 540;
inline constexpr float kDesignHeight = 960;

// Rotation, scale and translation of a node in screen space.
struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1;  // linear part: x' = a x + c y, y' = b x + d y
    float tx = 0, ty = 0;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Undoes Apply; a degenerate (zero-scale) transform maps everything far away.
    Vec2 Inverse(Vec2 p) const;
    Transform2D operator*(const Transform2D& local) const;
    static Transform2D Of(Vec2 position, float degrees, Vec2 scale);
    float Degrees() const;  // rotation of the x axis
};

enum class Layer : std::uint8_t { World, Control };
enum class TextAlign : std::uint8_t { Left, Center, Right };

struct TextContent {
    std::string value;  // may hold <color=...> tags and '\n'
    float fontSize = 28;
    bool bold = false;
    TextAlign align = TextAlign::Center;
};

struct ButtonState {
    bool interactable = true;
    std::function<void()> onClick;
};

struct ToggleState {
    bool isOn = false;
    std::function<void(bool)> onValueChanged;
};

// A control whose content follows the pointer dragged over it (a scrolling map): a press on it
// or on anything inside it that moves far enough becomes a drag, and its release clicks nothing.
struct DragState {
    std::function<void(Vec2 delta)> onDrag;  // screen units moved since the last call
};

// A one-line field the player types into; what was typed is the node's text. A press on it
// gives it the keyboard (the front end then asks for typed text, a phone its on-screen
// keyboard); the scene manager hands what is typed to the field that has it. It takes printable
// ASCII only, never '<' or '>' (they would read as colour tags), up to `maxLength` characters.
struct TextFieldState {
    std::size_t maxLength = 64;
    std::function<void()> onSubmit;   // Enter
    std::function<void()> onChanged;  // after each change of the text
};

// A named animation on a node: a one-shot that ends after its duration, or a loop. The front
// end draws it from its name and elapsed time; `plays` counts starts so tests see restarts.
struct Effect {
    std::string name;
    bool loop = false;
    bool playing = false;
    double elapsed = 0;  // game seconds since the start
    double duration = 1;
    int plays = 0;
};

class Node {
  public:
    explicit Node(std::string nodeName, Layer nodeLayer = Layer::World)
        : name(std::move(nodeName)), layer(nodeLayer) {}
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::string tag;
    Layer layer;
    Vec2 position;
    float z = 0;  // world objects: larger is farther
    float rotation = 0;
    Vec2 scale{1, 1};
    Vec2 size;
    Color color = kWhite;  // tints the picture, colours the text
    std::string picture;
    std::optional<TextContent> text;
    float fillAmount = 1;  // share of the picture drawn, from the left
    std::optional<ButtonState> button;
    std::optional<ToggleState> toggle;
    std::optional<DragState> drag;
    std::optional<TextFieldState> textField;
    // Takes pointer presses: a world object is hit by the touch ray; a control with this set
    // swallows a press even without a button (a panel's backdrop).
    bool raycastTarget = false;
    Effect effect;

    bool active() const { return active_; }
    void SetActive(bool shown) { active_ = shown; }
    bool ActiveInHierarchy() const;

    Node* parent() const { return parent_; }
    std::size_t ChildCount() const { return children_.size(); }
    Node* Child(std::size_t index) const;
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    // A new child at the end, on this node's layer.
    Node& AddChild(std::string childName);
    Node& Adopt(std::unique_ptr<Node> child);
    std::unique_ptr<Node> Detach(Node& child);
    void DestroyChildren() { children_.clear(); }
    // This node and its descendants, depth first; the first with `name`.
    Node* Find(std::string_view nodeName);
    // The copy of a template with its whole subtree (callbacks included), not yet placed.
    std::unique_ptr<Node> Clone() const;
    std::size_t SiblingIndex() const;

    Transform2D WorldTransform() const;
    Vec2 WorldPosition() const { return WorldTransform().Apply({0, 0}); }
    void SetWorldPosition(Vec2 world);
    // Whether a screen point falls inside this node's rectangle.
    bool Contains(Vec2 screen) const;

    // Effects: `loop` effects run until stopped; one-shots end after `duration` seconds.
    void PlayEffect(std::string effectName, bool loop = false, double duration = 1);
    void StopEffect() { effect.playing = false; }

    // Expires when the node is destroyed, so holders of a raw pointer (tweens, the pressed
    // control) can tell.
    std::weak_ptr<const int> LifeToken() const { return life_; }

    // Shorthands for the usual writes.
    void SetText(std::string value);
    const std::string& Text() const;

  private:
    std::vector<std::unique_ptr<Node>> children_;
    Node* parent_ = nullptr;
    bool active_ = true;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

// A pointer to a node that reads as null once the node is gone.
class NodeRef {
  public:
    NodeRef() = default;
    NodeRef(Node* node)
        : node_(node), life_(node ? node->LifeToken() : std::weak_ptr<const int>{}) {}
    Node* get() const { return life_.expired() ? nullptr : node_; }
    Node* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    Node* node_ = nullptr;
    std::weak_ptr<const int> life_;
};

// Walks the active subtree, parents before children.
void VisitActive(Node& root, const std::function<void(Node&)>& visit);

}  // namespace spades
