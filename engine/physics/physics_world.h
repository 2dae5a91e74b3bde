// PhysicsWorld: the physics step — bodies move, solids push them out, new trigger contacts are
// reported — and the sphere overlap query. One per engine: engine.Module<PhysicsWorld>().
#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"
#include "engine/physics/uniform_grid.h"

namespace tc {

class Collider;
class Behaviour;
class Engine;
class Rigidbody;

class PhysicsWorld : public EngineModule, private Node::MoveListener {
 public:
  explicit PhysicsWorld(Engine& engine) { (void)engine; }

  // Every enabled collider of an active object that touches the ball, triggers included, in the
  // order the colliders were created.
  std::vector<Collider*> OverlapSphere(Vec3 center, float radius);

  // Whether a solid collider that does not move with a body (a wall, a door leaf) stands across
  // the straight line from `from` to `to`: what hides one point from the other.
  bool SolidOnLine(Vec3 from, Vec3 to);

  Vec3 Gravity() const { return _gravity; }
  void SetGravity(Vec3 gravity) { _gravity = gravity; }
  // The broadphase cell edge in world units; about the size of a mover works best.
  float CellSize() const { return _grid.CellSize(); }
  void SetCellSize(float cellSize) {
    _grid.SetCellSize(cellSize);
    _moverGrid.SetCellSize(cellSize);
  }

  // The colliders in an open contact with `collider` now (begun and not yet ended), written into
  // `touching` in the order the contacts sort; none for a collider that is off.
  void Touching(const Collider& collider, std::vector<Collider*>& touching) const;

  // How many contacts are open now (begun and not yet ended).
  size_t OpenContactCount() const { return _contacts.size(); }

  void OnPhysicsStep(float stepSeconds) override;

  // Colliders and bodies sign themselves on and off as they are enabled and disabled.
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  // A collider's own shape settings changed.
  void ShapeChanged(const Collider& collider);

 private:
  struct Entry {
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    // The body it moves with, when that body is enabled; null for a static collider.
    Rigidbody* body = nullptr;
    // The parents the body was looked for through: a new parent anywhere above means a new look.
    std::uint64_t checkedLineage = 0;
  };
  // What a step needs to know of a collider's node. The nodes tell the world when they move, so a
  // step looks at the few colliders that moved, not at the thousands that did not.
  struct Watch {
    Node* node = nullptr;
    // The next slot whose collider sits on the same node, or -1.
    int nextOnNode = -1;
  };
  // Two colliders touching, the one created first as `a`.
  struct Contact {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    int slotA = -1;
    int slotB = -1;
    bool operator<(const Contact& other) const { return a != other.a ? a < other.a : b < other.b; }
    bool operator==(const Contact& other) const { return a == other.a && b == other.b; }
  };

  void MoveBodies(float stepSeconds);
  void NodeMoved(Node& node) override;
  // Brings every entry that moved or changed up to date (every entry, when bodies came or went):
  // its body, and for a static one its place in the grid.
  void RefreshEntries();
  void RefreshEveryEntry();
  void ListOnNode(int slot);
  void UnlistFromNode(int slot);
  void SetMover(int slot, bool mover);
  void RefreshEntry(int slot, bool lookForBody);
  void ResolveSolids();
  void PushBodyOut(Rigidbody& body, Entry& entry);
  void FindContacts(std::vector<Contact>& found);
  void ReportNewContacts(std::vector<Contact>& found);
  void TellSide(Collider& self, Collider& other);
  static bool QualifiesForContact(const Entry& a, const Entry& b);
  Contact MakeContact(int slotA, int slotB) const;

  Vec3 _gravity{0, -9.81f, 0};
  // Static colliders, and apart from them the colliders of bodies (refiled as they move).
  UniformGrid _grid;
  UniformGrid _moverGrid;
  std::vector<Entry> _entries;
  std::vector<Watch> _watches;
  std::vector<int> _freeSlots;
  // Slots of colliders that move with a body, in slot order.
  std::vector<int> _movers;
  // The first slot of each watched node's colliders, and entries let go of, for reuse.
  using FirstSlotMap = std::unordered_map<const Node*, int>;
  using NodeEntry = FirstSlotMap::node_type;
  FirstSlotMap _firstSlotOfNode;
  std::vector<NodeEntry> _spareNodeEntries;
  // Nodes that told of a move, and slots that are new or changed their shape, since the last
  // refresh.
  std::vector<Node*> _movedNodes;
  std::vector<int> _newSlots;
  std::vector<int> _reshapedSlots;
  // Enabled bodies, in creation order.
  std::vector<Rigidbody*> _bodies;
  // Raised whenever a body comes or goes, so every collider looks for its body again.
  std::uint32_t _bodyEpoch = 1;
  std::uint32_t _refreshedBodyEpoch = 0;
  // Open contacts, sorted.
  std::vector<Contact> _contacts;
  // Reused every step so that a step allocates nothing once warmed up.
  std::vector<Contact> _scratch;
  std::vector<const WorldShape*> _solidScratch;
  std::vector<int> _moverScratch;
  std::vector<std::pair<int, bool>> _dueScratch;
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> _begunScratch;
  std::vector<Ref<Behaviour>> _listenerScratch;
};

}  // namespace tc
