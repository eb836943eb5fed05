/*
 * Implements the 2D transforms and the node tree built on them. Parents own their children through
 * unique_ptr, while each child keeps a raw pointer back, which adopting and detaching keep in
 * step. World transforms are not cached: each query multiplies the local transforms up to the
 * root, so a change to any ancestor shows at once. Hit tests and world placement go the other way,
 * through the inverse.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace spades {

Vec2 Transform2D::Inverse(Vec2 p) const {
    const float det = a * d - b * c;
    // Avoids dividing by a near-zero determinant; the far point returned lies outside any node of
    // ordinary size.
    if (std::fabs(det) < 1e-12f) return {1e30f, 1e30f};
    const float x = p.x - tx, y = p.y - ty;
    return {(d * x - c * y) / det, (-b * x + a * y) / det};
}

// The right operand acts first: (p * l).Apply(v) equals p.Apply(l.Apply(v)), so the parent belongs
// on the left.
Transform2D Transform2D::operator*(const Transform2D& l) const {
    Transform2D r;
    r.a = a * l.a + c * l.b;
    r.b = b * l.a + d * l.b;
    r.c = a * l.c + c * l.d;
    r.d = b * l.c + d * l.d;
    r.tx = a * l.tx + c * l.ty + tx;
    r.ty = b * l.tx + d * l.ty + ty;
    return r;
}

Transform2D Transform2D::Of(Vec2 position, float degrees, Vec2 scale) {
    const float rad = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cs = std::cos(rad), sn = std::sin(rad);
    // Scales first, then rotates, then moves. At 90 degrees with scale (2, 1) the linear part is
    // about a=0, b=2, c=-1, d=0, so the point (1, 0) lands 2 above the position.
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

float Transform2D::Degrees() const {
    return std::atan2(b, a) * 180.0f / std::numbers::pi_v<float>;
}

bool Node::ActiveInHierarchy() const {
    // One inactive ancestor hides the node, whatever its own flag says.
    for (const Node* n = this; n; n = n->parent_)
        if (!n->active_) return false;
    return true;
}

Node* Node::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

Node& Node::AddChild(std::string childName) {
    return Adopt(std::make_unique<Node>(std::move(childName), layer));
}

// Takes ownership and appends last; `child` must not be null, as it is dereferenced at once.
Node& Node::Adopt(std::unique_ptr<Node> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    return *children_.back();
}

std::unique_ptr<Node> Node::Detach(Node& child) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [&](const std::unique_ptr<Node>& c) { return c.get() == &child; });
    if (it == children_.end()) return nullptr;
    // Ownership is moved out before the erase, which then removes only an empty pointer and leaves
    // the node alive. Later siblings move down one index.
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    out->parent_ = nullptr;
    return out;
}

Node* Node::Find(std::string_view nodeName) {
    if (name == nodeName) return this;
    for (auto& c : children_)
        if (Node* hit = c->Find(nodeName)) return hit;
    return nullptr;
}

std::unique_ptr<Node> Node::Clone() const {
    // The copy starts with no parent and a life token of its own, so references to the template do
    // not track it.
    auto copy = std::make_unique<Node>(name, layer);
    copy->tag = tag;
    copy->position = position;
    copy->z = z;
    copy->rotation = rotation;
    copy->scale = scale;
    copy->size = size;
    copy->color = color;
    copy->picture = picture;
    copy->text = text;
    copy->fillAmount = fillAmount;
    copy->button = button;
    copy->toggle = toggle;
    copy->drag = drag;
    copy->textField = textField;
    copy->raycastTarget = raycastTarget;
    copy->effect = effect;
    copy->active_ = active_;
    // Recursion through Adopt keeps the sibling order and points each copied child at its new
    // parent.
    for (const auto& c : children_)
        copy->Adopt(c->Clone());
    return copy;
}

std::size_t Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return i;
    return 0;
}

Transform2D Node::WorldTransform() const {
    const Transform2D local = Transform2D::Of(position, rotation, scale);
    return parent_ ? parent_->WorldTransform() * local : local;
}

void Node::SetWorldPosition(Vec2 world) {
    // Only the position changes, expressed in the parent's space; rotation and scale stay as they
    // are.
    position = parent_ ? parent_->WorldTransform().Inverse(world) : world;
}

bool Node::Contains(Vec2 screen) const {
    // In local space the rectangle is upright and centred on 0, so rotated nodes need no special
    // case: a size of 100 x 40 accepts x from -50 to 50 and y from -20 to 20, edges included.
    const Vec2 p = WorldTransform().Inverse(screen);
    return std::fabs(p.x) <= size.x / 2 && std::fabs(p.y) <= size.y / 2;
}

void Node::PlayEffect(std::string effectName, bool loop, double duration) {
    effect.name = std::move(effectName);
    effect.loop = loop;
    effect.playing = true;
    effect.elapsed = 0;
    effect.duration = duration;
    ++effect.plays;
}

void Node::SetText(std::string value) {
    // Existing content keeps its font size, weight and alignment; only a node without text gets
    // the defaults.
    if (!text) text.emplace();
    text->value = std::move(value);
}

const std::string& Node::Text() const {
    // Static, so the returned reference stays valid when the node has no text.
    static const std::string empty;
    return text ? text->value : empty;
}

void VisitActive(Node& root, const std::function<void(Node&)>& visit) {
    // An inactive node cuts off its whole subtree. Ancestors of the root passed in are not
    // checked.
    if (!root.active()) return;
    visit(root);
    for (const auto& c : root.Children())
        VisitActive(*c, visit);
}

}  // namespace spades
