#include "engine/physics/physics_world.h"

#include <algorithm>
#include <utility>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace tc {

namespace {

// Solid response repeats so that a body pressed into a corner ends up clear of both walls.
constexpr int kSolidPasses = 3;

// A fingerprint of the chain of parents above a node.
std::uint64_t LineageOf(const Node& node) {
  std::uint64_t lineage = 0;
  for (const Node* parent = node.Parent(); parent; parent = parent->Parent()) {
    lineage = lineage * 0x9E3779B97F4A7C15ull + reinterpret_cast<std::uintptr_t>(parent);
  }
  return lineage;
}

}  // namespace

void PhysicsWorld::AddCollider(Collider& collider) {
  if (collider._worldSlot >= 0) return;
  int slot;
  if (!_freeSlots.empty()) {
    slot = _freeSlots.back();
    _freeSlots.pop_back();
  } else {
    slot = static_cast<int>(_entries.size());
    _entries.emplace_back();
    _watches.emplace_back();
  }
  _entries[static_cast<size_t>(slot)] = Entry{&collider, collider.CreationId()};
  _watches[static_cast<size_t>(slot)] = Watch{&collider.GetNode()};
  collider._worldSlot = slot;
  ListOnNode(slot);
  _newSlots.push_back(slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  int slot = collider._worldSlot;
  if (slot < 0) return;
  collider._worldSlot = -1;
  _grid.Remove(slot);
  _moverGrid.Remove(slot);
  UnlistFromNode(slot);
  std::uint64_t id = _entries[static_cast<size_t>(slot)].id;
  // Its contacts end with it, so switching it on again begins them anew.
  std::erase_if(_contacts, [id](const Contact& contact) { return contact.a == id || contact.b == id; });
  _entries[static_cast<size_t>(slot)] = Entry{};
  _watches[static_cast<size_t>(slot)] = Watch{};
  _freeSlots.push_back(slot);
  SetMover(slot, false);
}

void PhysicsWorld::ListOnNode(int slot) {
  Watch& watch = _watches[static_cast<size_t>(slot)];
  auto first = _firstSlotOfNode.find(watch.node);
  if (first != _firstSlotOfNode.end()) {
    watch.nextOnNode = first->second;
    first->second = slot;
    return;
  }
  // A block's walls go off and on as it is dug: the map's entries are reused, not reallocated.
  if (_spareNodeEntries.empty()) {
    _firstSlotOfNode.emplace(watch.node, slot);
  } else {
    NodeEntry entry = std::move(_spareNodeEntries.back());
    _spareNodeEntries.pop_back();
    entry.key() = watch.node;
    entry.mapped() = slot;
    _firstSlotOfNode.insert(std::move(entry));
  }
  watch.node->SetMoveListener(this);
}

void PhysicsWorld::UnlistFromNode(int slot) {
  Watch& watch = _watches[static_cast<size_t>(slot)];
  auto first = _firstSlotOfNode.find(watch.node);
  if (first == _firstSlotOfNode.end()) return;
  if (first->second == slot) {
    first->second = watch.nextOnNode;
  } else {
    for (int other = first->second; other >= 0; other = _watches[static_cast<size_t>(other)].nextOnNode) {
      Watch& before = _watches[static_cast<size_t>(other)];
      if (before.nextOnNode != slot) continue;
      before.nextOnNode = watch.nextOnNode;
      break;
    }
  }
  if (first->second < 0) {
    watch.node->SetMoveListener(nullptr);
    _spareNodeEntries.push_back(_firstSlotOfNode.extract(first));
  }
  watch.nextOnNode = -1;
}

void PhysicsWorld::SetMover(int slot, bool mover) {
  auto at = std::lower_bound(_movers.begin(), _movers.end(), slot);
  bool listed = at != _movers.end() && *at == slot;
  if (mover && !listed) _movers.insert(at, slot);
  if (!mover && listed) _movers.erase(at);
}

void PhysicsWorld::NodeMoved(Node& node) { _movedNodes.push_back(&node); }

void PhysicsWorld::ShapeChanged(const Collider& collider) {
  if (collider._worldSlot >= 0) _reshapedSlots.push_back(collider._worldSlot);
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  auto at = std::lower_bound(_bodies.begin(), _bodies.end(), &body,
                             [](const Rigidbody* a, const Rigidbody* b) { return a->CreationId() < b->CreationId(); });
  if (at != _bodies.end() && *at == &body) return;
  _bodies.insert(at, &body);
  ++_bodyEpoch;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  std::erase(_bodies, &body);
  ++_bodyEpoch;
}

void PhysicsWorld::OnPhysicsStep(float stepSeconds) {
  MoveBodies(stepSeconds);
  RefreshEntries();
  ResolveSolids();
  // The bodies pushed out of walls are filed again where they stand now.
  RefreshEntries();
  std::vector<Contact> found = std::move(_scratch);
  FindContacts(found);
  ReportNewContacts(found);
  _scratch = std::move(found);
}

void PhysicsWorld::MoveBodies(float stepSeconds) {
  for (Rigidbody* body : _bodies) {
    if (body->_isKinematic) continue;
    Vec3 velocity = body->_velocity;
    if (body->_useGravity) velocity += _gravity * stepSeconds;
    velocity *= 1.0f / (1.0f + std::max(0.0f, body->_drag) * stepSeconds);
    if (body->_freezePositionY) velocity.y = 0;
    body->_velocity = velocity;
    Node& node = body->GetNode();
    if (velocity != Vec3(0)) node.SetPosition(node.Position() + velocity * stepSeconds);

    Vec3 spin = body->_angularVelocity * (1.0f / (1.0f + std::max(0.0f, body->_angularDrag) * stepSeconds));
    body->_angularVelocity = spin;
    float rate = glm::length(spin);
    if (body->_freezeRotation || rate <= 0) continue;
    node.SetRotation(glm::normalize(AngleAxis(glm::degrees(rate * stepSeconds), spin / rate) * node.Rotation()));
  }
}

void PhysicsWorld::RefreshEntries() {
  // Bodies came or went: every collider looks for its body again.
  if (_refreshedBodyEpoch != _bodyEpoch) {
    RefreshEveryEntry();
    return;
  }
  // In slot order, as the grid's cells list their colliders in the order they were filed.
  std::vector<std::pair<int, bool>>& due = _dueScratch;  // slot, and whether it looks for its body
  due.clear();
  for (Node* node : _movedNodes) {
    // Its colliders may all have gone since it told of the move; then it is not looked at.
    auto first = _firstSlotOfNode.find(node);
    if (first == _firstSlotOfNode.end()) continue;
    node->RearmMoveListener();
    for (int slot = first->second; slot >= 0; slot = _watches[static_cast<size_t>(slot)].nextOnNode) {
      due.emplace_back(slot, false);
    }
  }
  // New colliders look for their body; a new shape keeps the body it had.
  for (int slot : _newSlots) {
    if (_watches[static_cast<size_t>(slot)].node) due.emplace_back(slot, true);
  }
  for (int slot : _reshapedSlots) {
    if (_watches[static_cast<size_t>(slot)].node) due.emplace_back(slot, false);
  }
  _movedNodes.clear();
  _newSlots.clear();
  _reshapedSlots.clear();
  std::sort(due.begin(), due.end());
  for (size_t i = 0; i < due.size(); ++i) {
    auto [slot, lookForBody] = due[i];
    // A slot due both ways is refreshed once; sorted, its looking entry comes last.
    if (i + 1 < due.size() && due[i + 1].first == slot) continue;
    RefreshEntry(slot, lookForBody);
  }
}

void PhysicsWorld::RefreshEveryEntry() {
  _refreshedBodyEpoch = _bodyEpoch;
  for (size_t slot = 0; slot < _watches.size(); ++slot) {
    if (_watches[slot].node) RefreshEntry(static_cast<int>(slot), true);
  }
  for (auto& [node, slot] : _firstSlotOfNode) _watches[static_cast<size_t>(slot)].node->RearmMoveListener();
  _movedNodes.clear();
  _newSlots.clear();
  _reshapedSlots.clear();
}

void PhysicsWorld::RefreshEntry(int slot, bool lookForBody) {
  Entry& entry = _entries[static_cast<size_t>(slot)];
  Watch& watch = _watches[static_cast<size_t>(slot)];
  // A move may have come with a new parent; then the body is looked for again.
  std::uint64_t lineage = LineageOf(*watch.node);
  if (lookForBody || lineage != entry.checkedLineage) {
    Rigidbody* body = entry.collider->AttachedRigidbody();
    entry.body = body && body->IsActiveAndEnabled() ? body : nullptr;
    entry.checkedLineage = lineage;
  }
  SetMover(slot, entry.body != nullptr);
  // Static colliders and movers are filed apart: movers meet both, static ones never each other.
  const Bounds& bounds = entry.collider->GetWorldShape().bounds;
  if (entry.body) {
    _grid.Remove(slot);
    _moverGrid.Place(slot, bounds);
    return;
  }
  _moverGrid.Remove(slot);
  _grid.Place(slot, bounds);
}

void PhysicsWorld::ResolveSolids() {
  for (int slot : _movers) {
    Entry& entry = _entries[static_cast<size_t>(slot)];
    Rigidbody& body = *entry.body;
    // Only a solid round collider of a body that physics moves is pushed.
    if (body._isKinematic || entry.collider->IsTrigger()) continue;
    if (entry.collider->GetWorldShape().kind != ShapeKind::Round) continue;
    PushBodyOut(body, entry);
  }
}

void PhysicsWorld::PushBodyOut(Rigidbody& body, Entry& entry) {
  WorldShape shape = entry.collider->GetWorldShape();
  std::vector<const WorldShape*>& solids = _solidScratch;
  solids.clear();
  _grid.Query(shape.bounds, [&](int slot) {
    const Collider& other = *_entries[static_cast<size_t>(slot)].collider;
    if (!other.IsTrigger()) solids.push_back(&other.GetWorldShape());
  });
  // Kinematic bodies nearby, in slot order as the movers are kept, so pushes add up the same way
  // whatever order the grid lists them in.
  std::vector<int>& nearMovers = _moverScratch;
  nearMovers.clear();
  _moverGrid.Query(shape.bounds, [&](int slot) { nearMovers.push_back(slot); });
  std::sort(nearMovers.begin(), nearMovers.end());
  for (int slot : nearMovers) {
    const Entry& other = _entries[static_cast<size_t>(slot)];
    if (other.body == &body || !other.body->_isKinematic || other.collider->IsTrigger()) continue;
    const WorldShape& solid = other.collider->GetWorldShape();
    if (solid.bounds.Overlaps(shape.bounds)) solids.push_back(&solid);
  }
  if (solids.empty()) return;

  bool mayRise = !body._freezePositionY;
  Vec3 total(0);
  for (int pass = 0; pass < kSolidPasses; ++pass) {
    bool pushed = false;
    for (const WorldShape* solid : solids) {
      Vec3 push;
      if (!PushOutOf(shape, *solid, mayRise, push)) continue;
      shape.centre += Vec2(push.x, push.z);
      shape.yLow += push.y;
      shape.yHigh += push.y;
      total += push;
      pushed = true;
    }
    if (!pushed) break;
  }
  if (total == Vec3(0)) return;

  Node& node = body.GetNode();
  node.SetPosition(node.Position() + total);
  // Landed on something: no more falling into it.
  if (total.y > 0 && body._velocity.y < 0) body._velocity.y = 0;
  // Is the body still moving into what stopped it? Then that part of its velocity goes.
  Vec2 across(total.x, total.z);
  float length = glm::length(across);
  if (length <= 0) return;
  Vec2 normal = across / length;
  Vec2 flat(body._velocity.x, body._velocity.z);
  float into = glm::dot(flat, normal);
  if (into < 0) {
    flat -= normal * into;
    body._velocity.x = flat.x;
    body._velocity.z = flat.y;
  }
}

bool PhysicsWorld::QualifiesForContact(const Entry& a, const Entry& b) {
  // A contact needs a trigger on one side; a body's own colliders never touch each other.
  if (!a.collider->IsTrigger() && !b.collider->IsTrigger()) return false;
  return !a.body || a.body != b.body;
}

PhysicsWorld::Contact PhysicsWorld::MakeContact(int slotA, int slotB) const {
  const Entry& a = _entries[static_cast<size_t>(slotA)];
  const Entry& b = _entries[static_cast<size_t>(slotB)];
  if (a.id < b.id) return Contact{a.id, b.id, slotA, slotB};
  return Contact{b.id, a.id, slotB, slotA};
}

void PhysicsWorld::FindContacts(std::vector<Contact>& found) {
  found.clear();
  // The refresh just before brought every filed collider's shape up to date, so the shapes are
  // read as they were built, without asking each node whether it moved since.
  auto shapeOf = [](const Entry& entry) -> const WorldShape& { return entry.collider->_worldShape; };
  for (size_t i = 0; i < _movers.size(); ++i) {
    int moverSlot = _movers[i];
    const Entry& mover = _entries[static_cast<size_t>(moverSlot)];
    const WorldShape& shape = shapeOf(mover);
    // Static colliders near the mover, from the grid. Shapes whose bounds miss cannot touch.
    _grid.QueryOverlapping(shape.bounds, [&](int slot) {
      const Entry& other = _entries[static_cast<size_t>(slot)];
      if (!QualifiesForContact(mover, other)) return;
      if (ShapesOverlap(shape, shapeOf(other))) found.push_back(MakeContact(moverSlot, slot));
    });
    // The other movers near it, each pair once: from the one of the lower slot.
    _moverGrid.QueryOverlapping(shape.bounds, [&](int slot) {
      if (slot <= moverSlot) return;
      const Entry& other = _entries[static_cast<size_t>(slot)];
      if (!QualifiesForContact(mover, other)) return;
      if (ShapesOverlap(shape, shapeOf(other))) found.push_back(MakeContact(moverSlot, slot));
    });
  }
  std::sort(found.begin(), found.end());
}

void PhysicsWorld::ReportNewContacts(std::vector<Contact>& found) {
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>>& begun = _begunScratch;
  begun.clear();
  for (const Contact& contact : found) {
    if (std::binary_search(_contacts.begin(), _contacts.end(), contact)) continue;
    begun.emplace_back(_entries[static_cast<size_t>(contact.slotA)].collider,
                       _entries[static_cast<size_t>(contact.slotB)].collider);
  }
  // Swapped, not copied: a copy takes new room whenever there are more contacts than ever before.
  // `found` keeps the old ones' room for the next step.
  _contacts.swap(found);

  for (auto& [refA, refB] : begun) {
    // Switched off by an earlier report of this step? Then this contact has not begun.
    if (!refA || !refB || !refA->IsActiveAndEnabled() || !refB->IsActiveAndEnabled()) continue;
    Collider& a = *refA;
    Collider& b = *refB;
    TellSide(a, b);
    TellSide(b, a);
    // Switched off and on again by a handler, its contacts were forgotten: this one has begun.
    if (!refA || !refB || a._worldSlot < 0 || b._worldSlot < 0) continue;
    Contact contact = MakeContact(a._worldSlot, b._worldSlot);
    auto at = std::lower_bound(_contacts.begin(), _contacts.end(), contact);
    if (at == _contacts.end() || !(*at == contact)) _contacts.insert(at, contact);
  }
  // The references would keep the colliders' life tokens until the next new contact.
  begun.clear();
}

void PhysicsWorld::TellSide(Collider& self, Collider& other) {
  std::vector<Ref<Behaviour>>& listeners = _listenerScratch;
  listeners.clear();
  GameObject& own = self.GetGameObject();
  auto gather = [&listeners](GameObject& object) {
    for (const auto& component : object.Components()) {
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) listeners.emplace_back(behaviour);
    }
  };
  gather(own);
  // Is the collider on a child of its body? Then the body's object hears of it too.
  Rigidbody* body = self.AttachedRigidbody();
  if (body && &body->GetGameObject() != &own) gather(body->GetGameObject());
  for (Ref<Behaviour>& listener : listeners) {
    if (listener && listener->IsActiveAndEnabled()) listener->OnTriggerEnter(other);
  }
  listeners.clear();
}

void PhysicsWorld::Touching(const Collider& collider, std::vector<Collider*>& touching) const {
  touching.clear();
  if (collider._worldSlot < 0) return;
  std::uint64_t id = _entries[static_cast<size_t>(collider._worldSlot)].id;
  for (const Contact& contact : _contacts) {
    int other = contact.a == id ? contact.slotB : contact.b == id ? contact.slotA : -1;
    if (other >= 0) touching.push_back(_entries[static_cast<size_t>(other)].collider);
  }
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius) {
  RefreshEntries();
  WorldShape ball = WorldShape::Sphere(center, radius);
  std::vector<Collider*> hits;
  auto test = [&](int slot) {
    Collider* collider = _entries[static_cast<size_t>(slot)].collider;
    if (ShapesOverlap(ball, collider->GetWorldShape())) hits.push_back(collider);
  };
  _grid.Query(ball.bounds, test);
  _moverGrid.Query(ball.bounds, test);
  std::sort(hits.begin(), hits.end(),
            [](const Collider* a, const Collider* b) { return a->CreationId() < b->CreationId(); });
  return hits;
}

bool PhysicsWorld::SolidOnLine(Vec3 from, Vec3 to) {
  RefreshEntries();
  Bounds around{glm::min(from, to), glm::max(from, to)};
  bool blocked = false;
  _grid.Query(around, [&](int slot) {
    const Entry& entry = _entries[static_cast<size_t>(slot)];
    if (blocked || entry.body || entry.collider->IsTrigger()) return;
    blocked = LineCrosses(entry.collider->GetWorldShape(), from, to);
  });
  return blocked;
}

}  // namespace tc
