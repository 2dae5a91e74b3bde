// Node: an object's placement — parent, children, local and world position, rotation and scale.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace tc {

class GameObject;

class Node {
 public:
  explicit Node(GameObject& owner) : _owner(&owner) {}
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  GameObject& GetGameObject() const { return *_owner; }

  // Hierarchy.
  Node* Parent() const { return _parent; }
  const std::vector<Node*>& Children() const { return _children; }
  int ChildCount() const { return static_cast<int>(_children.size()); }
  Node* Child(int index) const { return _children.at(static_cast<size_t>(index)); }
  // With keepWorld, the world placement stays and the local one is recomputed under the new parent.
  void SetParent(Node* parent, bool keepWorld = true);
  bool IsDescendantOf(const Node& ancestor) const;
  // A descendant by a slash-separated path of names ("Body/Tool"); the first match at each level.
  Node* Find(std::string_view path) const;

  // Local placement, in the parent's space.
  Vec3 LocalPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 position);
  Quat LocalRotation() const { return _localRotation; }
  void SetLocalRotation(Quat rotation);
  void SetLocalPositionAndRotation(Vec3 position, Quat rotation);
  Vec3 LocalEulerAngles() const { return EulerFromQuat(_localRotation); }
  void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(QuatFromEuler(degrees)); }
  Vec3 LocalScale() const { return _localScale; }
  void SetLocalScale(Vec3 scale);

  // World placement.
  Vec3 Position() const;
  void SetPosition(Vec3 position);
  Quat Rotation() const;
  void SetRotation(Quat rotation);
  // Both at once, marking the subtree moved once: for movers and poses that set both every frame.
  void SetPositionAndRotation(Vec3 position, Quat rotation);
  Vec3 EulerAngles() const { return EulerFromQuat(Rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
  // The world scale as far as a scale vector can say it (exact without skew).
  Vec3 LossyScale() const;
  const Mat4& LocalToWorld() const;
  Mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

  Vec3 Forward() const { return Rotation() * axis::Forward; }
  Vec3 Right() const { return Rotation() * axis::Right; }
  Vec3 Up() const { return Rotation() * axis::Up; }
  Vec3 TransformPoint(Vec3 local) const { return Vec3(LocalToWorld() * Vec4(local, 1)); }
  Vec3 InverseTransformPoint(Vec3 world) const { return Vec3(WorldToLocal() * Vec4(world, 1)); }
  Vec3 TransformDirection(Vec3 local) const { return Rotation() * local; }

  // Turns the node so that its +z points at `target`, keeping `worldUp` up.
  void LookAt(Vec3 target, Vec3 worldUp = axis::Up);
  void LookAt(const Node& target, Vec3 worldUp = axis::Up) { LookAt(target.Position(), worldUp); }
  // Orbits the node about the line through `point` along `axis`, turning its orientation with it.
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void Translate(Vec3 worldOffset) { SetPosition(Position() + worldOffset); }

  // Raised whenever the world placement of this node may have changed. A move marks the nodes
  // below it only down to those already marked and not read since (their versions were raised
  // then), so reading a version, like setting or rearming a listener, brings the world placement
  // up to date: the next move is then counted for whoever looked.
  unsigned Version() const {
    LocalToWorld();
    return _version;
  }
  // Raised whenever that of this node or of any node below it may have changed, or a node left
  // from below it: one look tells that nothing under a node moved (a level's terrain blocks).
  unsigned SubtreeVersion() const {
    LocalToWorld();
    return _subtreeVersion;
  }

  // Told when the node's world placement may have changed: once, until it asks for the next time
  // with Rearm, so that a node moved many times in a step is reported once.
  class MoveListener {
   public:
    virtual void NodeMoved(Node& node) = 0;

   protected:
    ~MoveListener() = default;
  };
  // One listener a node (null for none); setting it arms it.
  void SetMoveListener(MoveListener* listener) {
    _moveListener = listener;
    RearmMoveListener();
  }
  void RearmMoveListener() {
    LocalToWorld();
    _moveReported = false;
  }

 private:
  friend class GameObject;
  friend class Engine;

  void MarkWorldDirty();
  void MarkWorldDirtyFromHere();
  void RaiseAncestorsSubtreeVersions();
  void DetachFromParent();

  GameObject* _owner;
  Node* _parent = nullptr;
  std::vector<Node*> _children;
  Vec3 _localPosition{0};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1};

  mutable Mat4 _localToWorld{1};
  mutable Quat _worldRotation{1, 0, 0, 0};
  mutable bool _worldDirty = false;
  unsigned _version = 0;
  unsigned _subtreeVersion = 0;
  MoveListener* _moveListener = nullptr;
  bool _moveReported = false;
};

}  // namespace tc
