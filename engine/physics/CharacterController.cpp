#include "engine/physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsHooks.h"

namespace engine {
void CharacterController::ShapeSettings(float (&out)[kShapeSettings]) const {
  out[0] = radius;
  out[1] = height;
}

PhysicsShape CharacterController::ComputeWorldShape() const {
  // Always upright, whatever the object's rotation: a character does not tip over.
  const WorldFrame f = ReadWorldFrame();
  const float r = std::fabs(radius) * std::max(f.scale.x, f.scale.z);
  const float halfHeight = std::max(std::fabs(height) * 0.5f * f.scale.y, r);
  const Vec3 offset = Math::Up * (halfHeight - r);
  return PhysicsShape::Capsule(f.worldCenter - offset, f.worldCenter + offset, r);
}

CharacterController::CollisionFlags CharacterController::Move(const Vec3& motion) {
  if (!IsActiveAndEnabled()) return None;
  PhysicsWorld& world = scene().System<PhysicsWorld>();
  Transform& t = transform();
  const Vec3 start = t.position();
  const PhysicsShape shape = WorldShape();
  _offsetA = shape.segmentA() - start;
  _offsetB = shape.segmentB() - start;
  _worldRadius = shape.radius();
  const float motionLength = glm::length(motion);
  _moveDirection = motionLength > 1e-9f ? motion / motionLength : Vec3(0.0f);
  _travelled = 0.0f;
  _moveFlags = None;
  ++_moveDepth;
  _firstHit = _hits.size();

  // Everything the capsule could reach in this move, once.
  const Aabb region = shape.bounds()
                          .Union(shape.Translated(motion).bounds())
                          .Expanded(std::fabs(stepOffset) + skinWidth + 0.01f);
  world.GatherSolids(region, &t, _solids);
  const int layer = gameObject().layer;
  _solids.erase(
      std::remove_if(_solids.begin(), _solids.end(),
                     [&](const PhysicsWorld::Solid& s) { return !world.LayersTouch(layer, s.layer); }),
      _solids.end());

  // Up by the step height, across, then down again: a step no higher than stepOffset is climbed.
  Vec3 position = start;
  const Vec3 across(motion.x, 0.0f, motion.z);
  float lifted = 0.0f;
  if (_grounded && stepOffset > 0.0f && glm::dot(across, across) > 1e-12f) {
    Slide(position, Math::Up * stepOffset, Pass::Up);
    lifted = position.y - start.y;
  }
  Slide(position, across, Pass::Side);
  Slide(position, Vec3(0.0f, motion.y - lifted, 0.0f), Pass::Down);

  const float cosLimit = std::cos(slopeLimit * Math::Deg2Rad);
  if ((_moveFlags & Below) == 0 && motion.y <= 0.0f && skinWidth > 0.0f) {
    const PhysicsShape probe = PhysicsShape::Capsule(position + _offsetA, position + _offsetB, _worldRadius)
                                   .Translated(-Math::Up * skinWidth);
    for (const PhysicsWorld::Solid& s : _solids) {
      Penetration p;
      if (probe.ComputePenetration(s.shape, p) && p.depth > 0.0f && p.normal.y >= cosLimit) {
        _moveFlags |= Below;
        break;
      }
    }
  }

  t.SetPosition(position);
  const CollisionFlags flags = static_cast<CollisionFlags>(_moveFlags);
  _flags = flags;
  _grounded = (flags & Below) != 0;
  const float dt = Time::DeltaTime();
  _velocity = dt > 0.0f ? (position - start) / dt : Vec3(0.0f);

  // Reported after the move is complete. A hook may Move again (its hits are appended and
  // reported by that call) or destroy this controller at once, so nothing of `this` is read
  // after a hook unless the controller still lives.
  const Ref<CharacterController> self(*this);
  const Ref<GameObject> owner(gameObject());
  const size_t first = _firstHit;
  const size_t last = _hits.size();
  for (size_t i = first; i < last && self; ++i) {
    const ControllerColliderHit hit = _hits[i];
    PhysicsHooks::SendControllerHit(owner, hit);
  }
  if (!self) return flags;
  if (--_moveDepth == 0) _hits.clear();
  return flags;
}

void CharacterController::Slide(Vec3& position, const Vec3& delta, Pass pass) {
  const float cosLimit = std::cos(slopeLimit * Math::Deg2Rad);
  // Short steps, each followed by pushing out of whatever the capsule sank into, so that no
  // collider thinner than half the radius can be passed through.
  const float maxStep = std::max(_worldRadius * 0.5f, 0.005f);
  Vec3 remaining = delta;
  for (int guard = 0; guard < 4096 && glm::dot(remaining, remaining) > 1e-12f; ++guard) {
    const float len = glm::length(remaining);
    const Vec3 step = len > maxStep ? remaining * (maxStep / len) : remaining;
    remaining -= step;
    position += step;
    if (pass != Pass::Up) _travelled += glm::length(step);
    for (int round = 0; round < 4; ++round) {
      const PhysicsShape capsule =
          PhysicsShape::Capsule(position + _offsetA, position + _offsetB, _worldRadius);
      Penetration deepest;
      deepest.depth = 0.0f;
      const PhysicsWorld::Solid* touched = nullptr;
      for (const PhysicsWorld::Solid& s : _solids) {
        Penetration p;
        if (capsule.ComputePenetration(s.shape, p) && p.depth > deepest.depth) {
          deepest = p;
          touched = &s;
        }
      }
      if (!touched) break;
      const bool walkable = deepest.normal.y >= cosLimit;
      Vec3 n = deepest.normal;
      Vec3 push = n * deepest.depth;
      if (pass == Pass::Down && walkable && n.y > 1e-3f) {
        push = Vec3(0.0f, deepest.depth / n.y, 0.0f);  // land straight down: no creeping along a slope
      } else if (pass == Pass::Side && !walkable && n.y > 0.0f) {
        // Too steep to walk: treat it as a wall, so that walking into it never lifts the character.
        Vec3 flat(n.x, 0.0f, n.z);
        const float flatLength = glm::length(flat);
        if (flatLength > 1e-3f) {
          flat /= flatLength;
          push = flat * (deepest.depth / std::max(glm::dot(flat, n), 0.2f));
          n = flat;
        }
      }
      position += push;
      if (walkable) {
        _moveFlags |= Below;
      } else if (deepest.normal.y < -0.5f) {
        _moveFlags |= Above;
      } else {
        _moveFlags |= Sides;
      }
      bool known = false;
      for (size_t i = _firstHit; i < _hits.size() && !known; ++i)
        known = _hits[i].collider == touched->collider;
      if (!known) {
        _hits.push_back(ControllerColliderHit{Ref<CharacterController>(*this), touched->collider,
                                              deepest.point, deepest.normal, _moveDirection, _travelled});
      }
      const float into = glm::dot(remaining, n);
      if (into < 0.0f) remaining -= n * into;
      if (pass == Pass::Down && walkable) remaining = Vec3(0.0f);  // landed
    }
  }
}

}  // namespace engine
