#include "engine/core/node.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace tc {

void Node::SetParent(Node* parent, bool keepWorld) {
  if (parent == _parent || parent == this) return;
  // A node can never become its own ancestor.
  if (parent && parent->IsDescendantOf(*this)) return;
  // Only a move that keeps the world placement needs it, and a scene load parents thousands.
  Vec3 worldPosition = keepWorld ? Position() : Vec3(0);
  Quat worldRotation = keepWorld ? Rotation() : Quat(1, 0, 0, 0);
  Vec3 worldScale = keepWorld ? LossyScale() : Vec3(1);
  DetachFromParent();
  _parent = parent;
  if (parent) parent->_children.push_back(this);
  if (keepWorld) {
    Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1);
    _localPosition = parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
    _localRotation = parent ? glm::inverse(parent->Rotation()) * worldRotation : worldRotation;
    _localScale = worldScale / glm::max(glm::abs(parentScale), Vec3(1e-9f)) * glm::sign(parentScale);
  }
  MarkWorldDirty();
  _owner->OnParentChanged();
}

void Node::DetachFromParent() {
  if (!_parent) return;
  RaiseAncestorsSubtreeVersions();
  auto& siblings = _parent->_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  _parent = nullptr;
}

bool Node::IsDescendantOf(const Node& ancestor) const {
  for (const Node* node = _parent; node; node = node->_parent) {
    if (node == &ancestor) return true;
  }
  return false;
}

Node* Node::Find(std::string_view path) const {
  const Node* node = this;
  while (!path.empty() && node) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (name.empty() || name == ".") continue;
    const Node* next = nullptr;
    for (const Node* child : node->_children) {
      if (child->_owner->Name() == name) {
        next = child;
        break;
      }
    }
    node = next;
  }
  return const_cast<Node*>(node);
}

// Setting what a node already has moves nothing: poses and followers set their parts every frame,
// and marking a whole subtree for a still one costs more than the comparison.
void Node::SetLocalPosition(Vec3 position) {
  if (position == _localPosition) return;
  _localPosition = position;
  MarkWorldDirty();
}

void Node::SetLocalPositionAndRotation(Vec3 position, Quat rotation) {
  Quat normalized = glm::normalize(rotation);
  if (position == _localPosition && normalized == _localRotation) return;
  _localPosition = position;
  _localRotation = normalized;
  MarkWorldDirty();
}

void Node::SetLocalRotation(Quat rotation) {
  Quat normalized = glm::normalize(rotation);
  if (normalized == _localRotation) return;
  _localRotation = normalized;
  MarkWorldDirty();
}

void Node::SetLocalScale(Vec3 scale) {
  if (scale == _localScale) return;
  _localScale = scale;
  MarkWorldDirty();
}

Vec3 Node::Position() const { return Vec3(LocalToWorld()[3]); }

void Node::SetPosition(Vec3 position) {
  SetLocalPosition(_parent ? _parent->InverseTransformPoint(position) : position);
}

void Node::SetPositionAndRotation(Vec3 position, Quat rotation) {
  SetLocalPositionAndRotation(_parent ? _parent->InverseTransformPoint(position) : position,
                              _parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

Quat Node::Rotation() const {
  LocalToWorld();
  return _worldRotation;
}

void Node::SetRotation(Quat rotation) {
  SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * rotation : rotation);
}

Vec3 Node::LossyScale() const {
  Vec3 parentScale = _parent ? _parent->LossyScale() : Vec3(1);
  return parentScale * _localScale;
}

const Mat4& Node::LocalToWorld() const {
  if (!_worldDirty) return _localToWorld;
  Mat4 local =
      glm::translate(Mat4(1), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Mat4(1), _localScale);
  _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
  _worldRotation = _parent ? glm::normalize(_parent->Rotation() * _localRotation) : _localRotation;
  _worldDirty = false;
  return _localToWorld;
}

void Node::LookAt(Vec3 target, Vec3 worldUp) {
  Vec3 direction = target - Position();
  if (glm::dot(direction, direction) < 1e-12f) return;
  SetRotation(LookRotation(direction, worldUp));
}

void Node::RotateAround(Vec3 point, Vec3 axisOfTurn, float degrees) {
  Quat turn = AngleAxis(degrees, axisOfTurn);
  Vec3 offset = Position() - point;
  SetPosition(point + turn * offset);
  SetRotation(glm::normalize(turn * Rotation()));
}

void Node::MarkWorldDirty() {
  MarkWorldDirtyFromHere();
  RaiseAncestorsSubtreeVersions();
}

void Node::MarkWorldDirtyFromHere() {
  _worldDirty = true;
  ++_version;
  ++_subtreeVersion;
  if (_moveListener && !_moveReported) {
    _moveReported = true;
    _moveListener->NodeMoved(*this);
  }
  for (Node* child : _children) {
    // A dirty node's whole subtree is dirty (a node is brought up to date only with its parents),
    // and each of them was counted and reported as moved when it became so, with nobody looking
    // since (see Version). A character moved, turned and posed in a frame is walked once.
    if (!child->_worldDirty) child->MarkWorldDirtyFromHere();
  }
}

void Node::RaiseAncestorsSubtreeVersions() {
  for (Node* ancestor = _parent; ancestor; ancestor = ancestor->_parent) ++ancestor->_subtreeVersion;
}

}  // namespace tc
