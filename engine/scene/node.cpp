#include "engine/scene/node.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/scene/app.h"
#include "engine/scene/component.h"

namespace px {

Node::Node(App& app, std::string name) : app_(&app), name_(std::move(name)) {}

Node::~Node() = default;

Node& Node::Root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return *n;
}

Node* Node::Child(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return children_[static_cast<size_t>(index)].get();
}

Node& Node::CreateChild(std::string name) { return app_->CreateNode(std::move(name), this); }

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) {
    SetAsLastSibling();
    return;
  }
  if (parent && (parent == this || parent->IsChildOf(*this))) {
    app_->log().Error("SetParent refused: '" + Path() + "' cannot go under its own descendant '" +
                      parent->Path() + "'");
    return;
  }
  Vec2 worldPos{};
  float worldRot = 0;
  Vec2 worldScale{};
  if (worldPositionStays) {
    worldPos = Position();
    worldRot = Rotation();
    worldScale = LossyScale();
  }
  std::unique_ptr<Node> owned = app_->DetachOwned(*this);
  parent_ = parent;
  InvalidateRect();
  if (parent) {
    parent->children_.push_back(std::move(owned));
  } else {
    app_->sceneRoots_.push_back(std::move(owned));
    persistent_ = false;
  }
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec2 ps = parent ? parent->LossyScale() : Vec2::One();
    SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y});
  }
  UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

int Node::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : app_->RootListOf(*this);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void Node::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : app_->RootListOf(*this);
  int current = SiblingIndex();
  if (current < 0) return;
  int last = static_cast<int>(list.size()) - 1;
  index = std::clamp(index, 0, last);
  if (index == current) return;
  auto owned = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + index, std::move(owned));
}

void Node::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : app_->RootListOf(*this);
  SetSiblingIndex(static_cast<int>(list.size()) - 1);
}

Node* Node::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

Node* Node::Find(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (!part.empty()) n = n->FindChild(part);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Node*>(n);
}

Node* Node::FindDeep(std::string_view name) {
  if (name_ == name) return this;
  for (auto& c : children_)
    if (Node* found = c->FindDeep(name)) return found;
  return nullptr;
}

bool Node::IsChildOf(const Node& ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == &ancestor) return true;
  return false;
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Waking goes parent first; disabling children first, so a parent's OnDisable sees its
  // children already quiet.
  if (now) app_->OnNodeActiveChanged(*this, true);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateActiveInHierarchy(now);
  if (!now) app_->OnNodeActiveChanged(*this, false);
}

void Node::AttachComponent(std::unique_ptr<Component> component) {
  component->node_ = this;
  traits_ |= component->Traits();
  components_.push_back(std::move(component));
  app_->OnComponentAttached(*components_.back());
}

Component* Node::FirstWithTrait(uint32_t trait) const {
  if (!(traits_ & trait)) return nullptr;
  for (auto& c : components_)
    if ((c->Traits() & trait) && c->Enabled()) return c.get();
  return nullptr;
}

void Node::Stretch() {
  SetAnchors({0, 0}, {1, 1});
  SetSizeDelta({0, 0});
  SetAnchoredPosition({0, 0});
}

// Bitwise equality: a change from 0.0 to -0.0 or between NaNs still counts as a change.
bool Node::Same(float a, float b) {
  uint32_t x = 0;
  uint32_t y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

void Node::InvalidateRect() {
  if (!rectValid_) return;
  rectValid_ = false;
  matrixValid_ = false;
  for (auto& c : children_) c->InvalidateRect();
}

void Node::EnsureRect() const {
  if (rectValid_) return;
  if (parent_) {
    parent_->EnsureRect();
    Vec2 ps = parent_->size_;
    size_ = ps.Scale(anchorMax_ - anchorMin_) + sizeDelta_;
    // The parent's rect, its pivot at (0, 0).
    Rect pr{-parent_->pivot_.x * ps.x, -parent_->pivot_.y * ps.y, ps.x, ps.y};
    Vec2 a = anchorMin_ + (anchorMax_ - anchorMin_).Scale(pivot_);
    anchorReference_ = pr.Min() + pr.Size().Scale(a);
  } else {
    size_ = sizeDelta_;
    anchorReference_ = {};
  }
  rectValid_ = true;
  matrixValid_ = false;
}

Vec2 Node::Size() const {
  EnsureRect();
  return size_;
}

Rect Node::LocalRect() const {
  Vec2 s = Size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 Node::AnchorReference() const {
  EnsureRect();
  return anchorReference_;
}

Vec2 Node::LocalPosition() const { return AnchorReference() + anchoredPosition_; }

void Node::SetLocalPosition(Vec2 p) { SetAnchoredPosition(p - AnchorReference()); }

Affine Node::LocalMatrix() const {
  EnsureRect();
  if (!matrixValid_) {
    localMatrix_ = Affine::TRS(anchorReference_ + anchoredPosition_, localRotation_, localScale_);
    matrixValid_ = true;
  }
  return localMatrix_;
}

Affine Node::LocalToWorld() const {
  Affine m = LocalMatrix();
  for (const Node* n = parent_; n; n = n->parent_) m = n->LocalMatrix() * m;
  return m;
}

Vec2 Node::Position() const {
  Affine m = LocalToWorld();
  return {m.tx, m.ty};
}

void Node::SetPosition(Vec2 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

float Node::Rotation() const {
  float r = localRotation_;
  for (const Node* n = parent_; n; n = n->parent_) r += n->localRotation_;
  return r;
}

void Node::SetRotation(float degrees) { SetLocalRotation(degrees - (parent_ ? parent_->Rotation() : 0.0f)); }

Vec2 Node::LossyScale() const {
  Vec2 s = localScale_;
  for (const Node* n = parent_; n; n = n->parent_) s = s.Scale(n->localScale_);
  return s;
}

void Node::WorldCorners(Vec2 out[4]) const {
  Affine m = LocalToWorld();
  Rect r = LocalRect();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.y + r.h});
  out[2] = m.Apply({r.x + r.w, r.y + r.h});
  out[3] = m.Apply({r.x + r.w, r.y});
}

bool Node::ContainsWorldPoint(Vec2 world) const {
  return LocalRect().Contains(InverseTransformPoint(world));
}

std::string Node::Path() const {
  std::string p = name_;
  for (const Node* n = parent_; n; n = n->parent_) p = n->name_ + "/" + p;
  return p;
}

}  // namespace px
