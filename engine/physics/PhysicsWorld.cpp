#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsHooks.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) {
  return a1 < a2 || (a1 == a2 && b1 < b2);
}

bool ValidLayer(int layer) {
  return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

PhysicsWorld::PhysicsWorld(Scene& scene) {
  (void)scene;  // one world per scene; it needs nothing from it yet
  for (uint32_t& row : _layerCollision) row = 0xFFFFFFFFu;
}

PhysicsWorld::~PhysicsWorld() = default;

// [SECTION] registration

void PhysicsWorld::Add(Collider& collider) {
  if (collider._registered) return;
  collider._registered = true;
  ++collider._registration;
  const uint64_t index = collider._creationIndex;
  const auto at = std::lower_bound(_colliders.begin(), _colliders.end(), index,
                                   [](const Registered& r, uint64_t i) { return r.index < i; });
  if (at != _colliders.end() && at->index == index) {  // its own hole, left when it was removed
    at->collider = Ref<Collider>(collider);
    --_colliderHoles;
    return;
  }
  _colliders.insert(at, Registered{index, Ref<Collider>(collider)});
}

// Removing leaves a hole (an empty Ref, which every walk of the list passes over already), so
// that taking many colliders out (a scene torn down) costs a search each, not a shift of the list;
// the holes are closed once they are half the list.
void PhysicsWorld::CompactColliders() {
  _colliders.erase(std::remove_if(_colliders.begin(), _colliders.end(),
                                  [](const Registered& r) { return !r.collider.WasSet(); }),
                   _colliders.end());
  _colliderHoles = 0;
}

void PhysicsWorld::Remove(Collider& collider) {
  if (!collider._registered) return;
  collider._registered = false;
  const uint64_t index = collider._creationIndex;
  const auto at = std::lower_bound(_colliders.begin(), _colliders.end(), index,
                                   [](const Registered& r, uint64_t i) { return r.index < i; });
  if (at != _colliders.end() && at->index == index && at->collider.WasSet()) {
    at->collider.Reset();
    ++_colliderHoles;
    if (_colliderHoles * 2 > _colliders.size()) CompactColliders();
  }
  // Its contacts end now; their exits go out in the next pass. A collider in none of the
  // contacts kept from the last pass has nothing to end.
  if (collider._contactPass != _pass) return;
  for (const Contact& c : _contacts) {
    if ((c.a != index && c.b != index) || !c.entered) continue;
    _pendingExits.push_back(Event{EventKind::Exit, c.a, c.b, c.colliderA, c.colliderB, 0, 0});
  }
  _contacts.erase(std::remove_if(_contacts.begin(), _contacts.end(),
                                 [index](const Contact& c) { return c.a == index || c.b == index; }),
                  _contacts.end());
}

// A body knows its slot in the list: adding and removing are constant time, and removing leaves a
// hole that the walk passes over, closed once the holes are half the list.
void PhysicsWorld::AddBody(Rigidbody& body) {
  if (body._worldSlot != Rigidbody::kNotListed) return;
  body._worldSlot = static_cast<uint32_t>(_bodies.size());
  _bodies.emplace_back(body);
}

void PhysicsWorld::CompactBodies() {
  size_t kept = 0;
  for (size_t i = 0; i < _bodies.size(); ++i) {
    if (!_bodies[i].WasSet()) continue;
    if (Rigidbody* b = _bodies[i].Get()) b->_worldSlot = static_cast<uint32_t>(kept);
    _bodies[kept++] = _bodies[i];
  }
  _bodies.resize(kept);
  _bodyHoles = 0;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  const uint32_t slot = body._worldSlot;
  if (slot == Rigidbody::kNotListed) return;
  body._worldSlot = Rigidbody::kNotListed;
  if (slot >= _bodies.size() || _bodies[slot].Get() != &body) return;
  _bodies[slot].Reset();
  ++_bodyHoles;
  if (_bodyHoles * 2 > _bodies.size()) CompactBodies();
}

void PhysicsWorld::OnComponentDestroyed(Component& component) {
  // OnDisable has normally unregistered it already; this covers components never disabled.
  if (auto* collider = dynamic_cast<Collider*>(&component)) Remove(*collider);
  if (auto* body = dynamic_cast<Rigidbody*>(&component)) RemoveBody(*body);
}

// [SECTION] settings

void PhysicsWorld::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return;
  const uint32_t bitA = 1u << layerA;
  const uint32_t bitB = 1u << layerB;
  if (ignore) {
    _layerCollision[layerA] &= ~bitB;
    _layerCollision[layerB] &= ~bitA;
  } else {
    _layerCollision[layerA] |= bitB;
    _layerCollision[layerB] |= bitA;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layerA, int layerB) const {
  return !LayersTouch(layerA, layerB);
}

bool PhysicsWorld::LayersTouch(int layerA, int layerB) const {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (_layerCollision[layerA] & (1u << layerB)) != 0;
}

bool PhysicsWorld::HitsTriggers(QueryTriggerInteraction queryTriggers) const {
  if (queryTriggers == QueryTriggerInteraction::UseGlobal) return _queriesHitTriggers;
  return queryTriggers == QueryTriggerInteraction::Collide;
}

// [SECTION] the physics pass

void PhysicsWorld::RunStage(FrameStage stage) {
  if (stage == FrameStage::Physics) Step(Time::DeltaTime());
}

void PhysicsWorld::Step(float deltaSeconds) {
  if (_stepping) return;  // a hook asked for a pass while one is reporting
  _stepping = true;
  StepBodies(deltaSeconds);
  ComputeEntries();
  FindPairs();
  MergeContacts();
  Dispatch();
  _stepping = false;
}

void PhysicsWorld::ComputeEntries() {
  _entries.clear();
  _staticSolids.clear();
  bool anyTriggerBody = false;
  for (const Registered& r : _colliders) {
    Collider* c = r.collider.Get();
    if (!c) continue;
    Entry e;
    e.collider = c;
    e.index = r.index;
    e.registration = c->_registration;
    e.layer = c->gameObject().layer;
    e.trigger = c->IsEffectiveTrigger();
    if (Rigidbody* body = c->attachedRigidbody()) {
      e.hasBody = true;
      e.body = body->Handle();
    } else if (c->ActsAsBody()) {
      e.hasBody = true;
      e.body = c->Handle();
    }
    anyTriggerBody = anyTriggerBody || (e.trigger && e.hasBody);
    _entries.push_back(e);
  }
  // Static solids (the ground, walls) can only be in contact with a trigger that has a body; in
  // most frames there is none, and their shapes are not even computed.
  for (uint32_t i = 0; i < _entries.size(); ++i) {
    Entry& e = _entries[i];
    const bool staticSolid = !e.trigger && !e.hasBody;
    if (staticSolid && !anyTriggerBody) continue;
    e.shape = &e.collider->WorldShape();
    if (staticSolid) _staticSolids.push_back(i);
  }
}

void PhysicsWorld::AddFound(uint32_t i, uint32_t j) {
  const Entry& ei = _entries[i];
  const Entry& ej = _entries[j];
  if (!ei.trigger && !ej.trigger) return;
  if (!ei.hasBody && !ej.hasBody) return;
  if (ei.hasBody && ej.hasBody && ei.body == ej.body) return;
  if (!LayersTouch(ei.layer, ej.layer)) return;
  if (!ei.shape->Overlaps(*ej.shape)) return;
  if (ei.index < ej.index) {
    _found.push_back(Found{ei.index, ej.index, i, j});
  } else {
    _found.push_back(Found{ej.index, ei.index, j, i});
  }
}

namespace {

// Sorts spans that are nearly in order already by insertion, which then costs about one comparison
// a span; spans far out of order go to std::sort. Both give the one order operator< defines.
template <class Span>
void SortNearlySorted(std::vector<Span>& spans) {
  const size_t n = spans.size();
  size_t moves = 0;
  const size_t mostMoves = 4 * n + 16;
  for (size_t i = 1; i < n; ++i) {
    if (!(spans[i] < spans[i - 1])) continue;
    const Span x = spans[i];
    size_t j = i;
    while (j > 0 && x < spans[j - 1] && moves <= mostMoves) {
      spans[j] = spans[j - 1];
      --j;
      ++moves;
    }
    spans[j] = x;
    if (moves > mostMoves) {
      std::sort(spans.begin(), spans.end());
      return;
    }
  }
}

}  // namespace

template <class Wanted, class Place>
void PhysicsWorld::LayOut(std::vector<uint32_t>& order, Wanted wanted, Place place) {
  const uint32_t stamp = static_cast<uint32_t>(_pass) * 2u + (&order == &_moverOrder ? 0u : 1u) + 2u;
  if (_laidOut.size() < _entries.size()) _laidOut.resize(_entries.size(), 0);
  for (uint32_t i : order) {
    if (i >= _entries.size() || _laidOut[i] == stamp || !wanted(i)) continue;
    _laidOut[i] = stamp;
    place(i);
  }
  for (uint32_t i = 0; i < _entries.size(); ++i) {
    if (_laidOut[i] == stamp || !wanted(i)) continue;
    _laidOut[i] = stamp;
    place(i);
  }
}

void PhysicsWorld::FindPairs() {
  _found.clear();
  _moverSpans.clear();
  _otherSpans.clear();
  _wide.clear();
  // The axis along which the candidates spread most.
  Vec3 sum{0.0f};
  Vec3 sum2{0.0f};
  size_t count = 0;
  size_t movers = 0;
  auto measure = [&](const Entry& e) {
    const Vec3 c = 0.5f * (e.shape->bounds().min + e.shape->bounds().max);
    sum += c;
    sum2 += c * c;
    ++count;
  };
  for (const Entry& e : _entries) {
    if (!e.trigger && !e.hasBody) continue;
    measure(e);
    movers += e.hasBody ? 1 : 0;
  }
  if (movers == 0) return;  // nothing on a body: no contact is possible
  for (uint32_t k : _staticSolids) measure(_entries[k]);
  const float n = static_cast<float>(count);
  const Vec3 variance = sum2 / n - (sum / n) * (sum / n);
  int axis = 0;
  if (variance.y > variance[axis]) axis = 1;
  if (variance.z > variance[axis]) axis = 2;

  float moverLength = 0.0f;
  size_t triggerMovers = 0;
  _strayMovers.clear();
  // The spans are laid out in the order the last pass sorted them (the axis is seldom another).
  LayOut(
      _moverOrder, [&](uint32_t i) { return _entries[i].hasBody; },
      [&](uint32_t i) {
        const Entry& e = _entries[i];
        triggerMovers += e.trigger ? 1 : 0;
        const Span span{e.shape->bounds().min[axis], e.shape->bounds().max[axis], i, e.shape->bounds()};
        if (!std::isfinite(span.min) || !std::isfinite(span.max)) {
          _strayMovers.push_back(i);  // cannot be sorted: meets every candidate
          return;
        }
        _moverSpans.push_back(span);
        moverLength = std::max(moverLength, span.max - span.min);
      });
  // A candidate much longer than the movers (a ground-sized trigger) would make every mover look
  // far back along the list: it is met by every mover instead.
  const float longest = 8.0f * moverLength;
  float otherLength = 0.0f;
  auto addOther = [&](uint32_t i) {
    const Entry& e = _entries[i];
    const Span span{e.shape->bounds().min[axis], e.shape->bounds().max[axis], i, e.shape->bounds()};
    // Not finite, or far longer than a mover: met by every mover.
    if (!(span.max - span.min <= longest)) {
      _wide.push_back(i);
      return;
    }
    _otherSpans.push_back(span);
    otherLength = std::max(otherLength, span.max - span.min);
  };
  // Triggers without a body, and the static solids when they count (those have a shape).
  LayOut(
      _otherOrder, [&](uint32_t i) { return !_entries[i].hasBody && _entries[i].shape; }, addOther);
  SortNearlySorted(_moverSpans);
  SortNearlySorted(_otherSpans);
  _moverOrder.clear();
  for (const Span& span : _moverSpans) _moverOrder.push_back(span.entry);
  _otherOrder.clear();
  for (const Span& span : _otherSpans) _otherOrder.push_back(span.entry);

  for (size_t m = 0; m < _moverSpans.size(); ++m) {
    const Span& mover = _moverSpans[m];
    // Other movers that begin within this one (each pair once, from the one that begins first).
    // Bounds that do not meet cannot hold shapes that do (AddFound tests the shapes themselves).
    // Two movers meet only when one is a trigger: without trigger movers there is nothing to look for.
    for (size_t k = m + 1; triggerMovers > 0 && k < _moverSpans.size() && _moverSpans[k].min <= mover.max; ++k)
      if (mover.bounds.Overlaps(_moverSpans[k].bounds)) AddFound(mover.entry, _moverSpans[k].entry);
    // Candidates that begin no further back than the longest of them can reach.
    const Span from{mover.min - otherLength, mover.min - otherLength, 0, Aabb{}};
    for (auto it = std::lower_bound(_otherSpans.begin(), _otherSpans.end(), from);
         it != _otherSpans.end() && it->min <= mover.max; ++it)
      if (mover.bounds.Overlaps(it->bounds)) AddFound(mover.entry, it->entry);
    for (uint32_t j : _wide) AddFound(mover.entry, j);
  }
  for (uint32_t i : _strayMovers) {
    for (uint32_t j = 0; j < _entries.size(); ++j) {
      const Entry& e = _entries[j];
      // Other movers once: the stray ones among themselves from the first of a pair.
      const bool stray = e.hasBody && std::find(_strayMovers.begin(), _strayMovers.end(), j) != _strayMovers.end();
      if (j == i || (stray && j < i)) continue;
      if (e.trigger || e.hasBody) AddFound(i, j);
    }
    for (uint32_t k : _staticSolids) AddFound(i, k);
  }
  std::sort(_found.begin(), _found.end(),
            [](const Found& x, const Found& y) { return KeyLess(x.a, x.b, y.a, y.b); });
}

void PhysicsWorld::MergeContacts() {
  ++_pass;  // the contacts made below are this pass's
  _events.clear();
  _events.insert(_events.end(), _pendingExits.begin(), _pendingExits.end());
  _pendingExits.clear();
  _nextContacts.clear();
  size_t i = 0;
  size_t j = 0;
  while (i < _contacts.size() || j < _found.size()) {
    const bool haveOld = i < _contacts.size();
    const bool haveNew = j < _found.size();
    const bool oldFirst =
        haveOld && (!haveNew || KeyLess(_contacts[i].a, _contacts[i].b, _found[j].a, _found[j].b));
    const bool newFirst =
        haveNew && (!haveOld || KeyLess(_found[j].a, _found[j].b, _contacts[i].a, _contacts[i].b));
    if (oldFirst) {
      const Contact& c = _contacts[i++];
      if (c.entered) _events.push_back(Event{EventKind::Exit, c.a, c.b, c.colliderA, c.colliderB, 0, 0});
      continue;
    }
    const Found& f = _found[j++];
    const Entry& ea = _entries[f.entryA];
    const Entry& eb = _entries[f.entryB];
    Contact c{f.a, f.b, Ref<Collider>(ea.collider), Ref<Collider>(eb.collider), false};
    if (!newFirst) c.entered = _contacts[i++].entered;  // the same pair as last pass
    ea.collider->_contactPass = _pass;
    eb.collider->_contactPass = _pass;
    _events.push_back(Event{c.entered ? EventKind::Stay : EventKind::Enter, c.a, c.b, c.colliderA,
                            c.colliderB, ea.registration, eb.registration});
    _nextContacts.push_back(c);
  }
  _contacts.swap(_nextContacts);
  std::sort(_events.begin(), _events.end(), [](const Event& x, const Event& y) {
    if (x.a != y.a || x.b != y.b) return KeyLess(x.a, x.b, y.a, y.b);
    return static_cast<int>(x.kind) < static_cast<int>(y.kind);
  });
}

bool PhysicsWorld::StillCurrent(const Event& e, const Collider* a, const Collider* b) const {
  return a && b && a->_registered && b->_registered && a->_registration == e.registrationA &&
         b->_registration == e.registrationB;
}

void PhysicsWorld::Dispatch() {
  // By index: hooks may switch colliders off, which appends to _pendingExits but never to _events.
  for (size_t i = 0; i < _events.size(); ++i) {
    const Event e = _events[i];
    if (e.kind == EventKind::Exit) {
      if (!e.colliderA || !e.colliderB) continue;
      ++_statistics.exits;
      SendSide(*e.colliderA, e.colliderB, e.kind);
      if (e.colliderA && e.colliderB) SendSide(*e.colliderB, e.colliderA, e.kind);
      continue;
    }
    if (!StillCurrent(e, e.colliderA.Get(), e.colliderB.Get())) continue;
    if (e.kind == EventKind::Enter) {
      ++_statistics.enters;
      // Marked before the hooks run, so that a hook switching a collider off produces the exit.
      const auto at =
          std::lower_bound(_contacts.begin(), _contacts.end(), e,
                           [](const Contact& c, const Event& k) { return KeyLess(c.a, c.b, k.a, k.b); });
      if (at != _contacts.end() && at->a == e.a && at->b == e.b) at->entered = true;
    } else {
      ++_statistics.stays;
    }
    SendSide(*e.colliderA, e.colliderB, e.kind);
    if (StillCurrent(e, e.colliderA.Get(), e.colliderB.Get())) SendSide(*e.colliderB, e.colliderA, e.kind);
  }
  _events.clear();
}

void PhysicsWorld::SendSide(Collider& self, const Ref<Collider>& other, EventKind kind) {
  const PhysicsHooks::Trigger trigger = kind == EventKind::Enter  ? PhysicsHooks::Trigger::Enter
                                        : kind == EventKind::Exit ? PhysicsHooks::Trigger::Exit
                                                                  : PhysicsHooks::Trigger::Stay;
  const Ref<GameObject> own(self.gameObject());
  Ref<GameObject> bodyObject;
  if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != &self.gameObject())
    bodyObject = Ref<GameObject>(body->gameObject());
  PhysicsHooks::SendTrigger(own, other, trigger);
  if (bodyObject) PhysicsHooks::SendTrigger(bodyObject, other, trigger);
}

// [SECTION] dynamic bodies

void PhysicsWorld::GatherSolids(const Aabb& region, const Transform* excludeUnder,
                                std::vector<Solid>& out) const {
  out.clear();
  for (const Registered& r : _colliders) {
    Collider* c = r.collider.Get();
    if (!c || c->IsEffectiveTrigger()) continue;
    if (excludeUnder && c->transform().IsChildOf(*excludeUnder)) continue;
    const PhysicsShape shape = c->WorldShape();
    if (!shape.bounds().Overlaps(region)) continue;
    out.push_back(Solid{shape, Ref<Collider>(c), c->gameObject().layer});
  }
}

void PhysicsWorld::StepBodies(float deltaSeconds) {
  if (deltaSeconds <= 0.0f) return;
  for (size_t k = 0; k < _bodies.size(); ++k) {
    Rigidbody* body = _bodies[k].Get();
    if (!body || body->isKinematic || !body->IsActiveAndEnabled()) continue;
    if (body->useGravity) body->velocity += _gravity * deltaSeconds;
    Transform& t = body->transform();
    t.SetPosition(t.position() + body->velocity * deltaSeconds);

    _ownShapes.clear();
    Aabb reach;
    for (const Registered& r : _colliders) {
      Collider* c = r.collider.Get();
      if (!c || c->IsEffectiveTrigger() || c->attachedRigidbody() != body) continue;
      const PhysicsShape shape = c->WorldShape();
      reach = _ownShapes.empty() ? shape.bounds() : reach.Union(shape.bounds());
      _ownShapes.push_back(Solid{shape, Ref<Collider>(c), c->gameObject().layer});
    }
    if (_ownShapes.empty()) continue;
    GatherSolids(reach.Expanded(0.01f), &t, _solids);
    // A few rounds of pushing out of the deepest overlap settle a body resting on the ground.
    for (int round = 0; round < 4; ++round) {
      Penetration deepest;
      bool any = false;
      for (const Solid& own : _ownShapes) {
        for (const Solid& solid : _solids) {
          if (!LayersTouch(own.layer, solid.layer)) continue;
          Penetration p;
          if (own.shape.ComputePenetration(solid.shape, p) && p.depth > deepest.depth) {
            deepest = p;
            any = true;
          }
        }
      }
      if (!any) break;
      const Vec3 push = deepest.normal * deepest.depth;
      t.SetPosition(t.position() + push);
      for (Solid& own : _ownShapes) own.shape = own.shape.Translated(push);
      const float into = glm::dot(body->velocity, deepest.normal);
      if (into < 0.0f) body->velocity -= deepest.normal * into;
    }
  }
}

// [SECTION] queries

namespace {

bool PassesQuery(const Collider& c, LayerMask mask, bool hitTriggers) {
  if (!mask.Contains(c.gameObject().layer)) return false;
  return hitTriggers || !c.IsEffectiveTrigger();
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask layerMask,
                                                QueryTriggerInteraction queryTriggers) const {
  const float len = glm::length(direction);
  if (len <= 1e-12f || !(maxDistance >= 0.0f)) return std::nullopt;
  const Vec3 dir = direction / len;
  const bool hitTriggers = HitsTriggers(queryTriggers);
  std::optional<RaycastHit> best;
  for (const Registered& r : _colliders) {
    Collider* c = r.collider.Get();
    if (!c || !PassesQuery(*c, layerMask, hitTriggers)) continue;
    const float limit = best ? best->distance : maxDistance;
    float t = 0.0f;
    Vec3 normal{0.0f};
    if (!c->WorldShape().Raycast(origin, dir, limit, t, normal)) continue;
    if (best && t >= best->distance) continue;  // ties go to the collider created first
    best = RaycastHit{origin + dir * t, normal, t, Ref<Collider>(c), Ref<Rigidbody>(c->attachedRigidbody())};
  }
  return best;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                             float maxDistance, LayerMask layerMask,
                             QueryTriggerInteraction queryTriggers) const {
  results.clear();
  const float len = glm::length(direction);
  if (len <= 1e-12f || !(maxDistance >= 0.0f)) return 0;
  const Vec3 dir = direction / len;
  const bool hitTriggers = HitsTriggers(queryTriggers);
  for (const Registered& r : _colliders) {
    Collider* c = r.collider.Get();
    if (!c || !PassesQuery(*c, layerMask, hitTriggers)) continue;
    float t = 0.0f;
    Vec3 normal{0.0f};
    if (!c->WorldShape().Raycast(origin, dir, maxDistance, t, normal)) continue;
    results.push_back(
        RaycastHit{origin + dir * t, normal, t, Ref<Collider>(c), Ref<Rigidbody>(c->attachedRigidbody())});
  }
  // Hits were added in creation order; the stable sort keeps that order between equal distances.
  for (size_t i = 1; i < results.size(); ++i)
    for (size_t k = i; k > 0 && results[k].distance < results[k - 1].distance; --k)
      std::swap(results[k], results[k - 1]);
  return static_cast<int>(results.size());
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Ref<Collider>>& results,
                                LayerMask layerMask, QueryTriggerInteraction queryTriggers) const {
  results.clear();
  const PhysicsShape probe = PhysicsShape::Sphere(center, std::fabs(radius));
  const bool hitTriggers = HitsTriggers(queryTriggers);
  for (const Registered& r : _colliders) {
    Collider* c = r.collider.Get();
    if (c && PassesQuery(*c, layerMask, hitTriggers) && probe.Overlaps(c->WorldShape()))
      results.emplace_back(c);
  }
  return static_cast<int>(results.size());
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                             std::vector<Ref<Collider>>& results, LayerMask layerMask,
                             QueryTriggerInteraction queryTriggers) const {
  results.clear();
  const Vec3 axes[3] = {orientation * Math::Right, orientation * Math::Up, orientation * Math::Forward};
  const PhysicsShape probe = PhysicsShape::Box(center, axes, glm::abs(halfExtents));
  const bool hitTriggers = HitsTriggers(queryTriggers);
  for (const Registered& r : _colliders) {
    Collider* c = r.collider.Get();
    if (c && PassesQuery(*c, layerMask, hitTriggers) && probe.Overlaps(c->WorldShape()))
      results.emplace_back(c);
  }
  return static_cast<int>(results.size());
}

}  // namespace engine
