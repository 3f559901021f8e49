#pragma once
// The scene's physics: the registry of enabled colliders, trigger contacts, dynamic bodies,
// queries, gravity and the layer collision matrix. One per scene, made on first use with
// scene.System<PhysicsWorld>(); game code usually goes through the Physics facade instead.
//
// [SECTION] the physics pass
// [SECTION] settings
// [SECTION] queries
//
// Trigger contacts. A pair of colliders is in contact when their shapes overlap (touching counts),
// at least one is a trigger, at least one belongs to a body (a Rigidbody on its object or an
// ancestor, or is a CharacterController), they do not belong to the same body, and their layers
// may touch. Every physics pass (frame step 3) computes all contacts from the transforms as they
// are then, including moves made by Update and tweens in the previous frame, and only then reports
// what changed:
//   OnTriggerEnter  the pass that first sees the pair in contact;
//   OnTriggerStay   every later pass that still sees it;
//   OnTriggerExit   the pass that no longer sees it.
// Each report goes to every enabled component on each collider's object, and on its body's object
// when that is another one, with the other collider as argument. Reports go out pair by pair in
// the creation order of the colliders (lower creation index first), the exit of a pair before a
// new enter of it. A collider switched off, or whose object is deactivated, ends its contacts: the
// exits are reported in the next pass, to the components still enabled. Switched on again while
// overlapping, it begins a new contact (enter again). When a collider is destroyed the survivors
// get no exit for it, since there is no collider left to hand over. A hook may disable or destroy
// colliders during the reports: pairs with a collider that was switched off in the meantime are
// no longer reported in this pass.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsShape.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;
class CharacterController;

/// Whether a query reports triggers: as the world's setting says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

/// A ray length without limit.
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

class PhysicsWorld final : public SceneSystem {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld() override;

  // [SECTION] the physics pass
  void RunStage(FrameStage stage) override;
  void OnComponentDestroyed(Component& component) override;
  /// One physics pass of `deltaSeconds`: dynamic bodies move, contacts are computed, then
  /// reported. The frame runs it at FrameStage::Physics with the frame's scaled time.
  void Step(float deltaSeconds);

  /// Reports made since the world was created.
  struct Statistics {
    uint64_t enters = 0;
    uint64_t stays = 0;
    uint64_t exits = 0;
  };
  const Statistics& statistics() const { return _statistics; }
  /// Enabled colliders in the world now.
  size_t colliderCount() const { return _colliders.size() - _colliderHoles; }
  /// Trigger contacts that persist from the last pass.
  size_t contactCount() const { return _contacts.size(); }

  // [SECTION] settings
  /// Acceleration of dynamic bodies, in world units per second squared; (0, -9.81, 0) at first.
  Vec3 gravity() const { return _gravity; }
  void SetGravity(const Vec3& gravity) { _gravity = gravity; }
  /// Whether queries with QueryTriggerInteraction::UseGlobal report triggers (true at first).
  bool queriesHitTriggers() const { return _queriesHitTriggers; }
  void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
  /// Stops (or allows again) contacts and character collisions between two layers.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;

  // [SECTION] queries (they read the transforms as they are at the call)
  /// The nearest collider the ray enters within `maxDistance` world units, among colliders on
  /// `layerMask`. `direction` need not be unit length; a ray starting inside a collider does not
  /// hit that one.
  std::optional<RaycastHit> Raycast(
      const Vec3& origin, const Vec3& direction, float maxDistance = kInfiniteDistance,
      LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
      QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal) const;
  /// Every collider the ray enters, nearest first, into `results` (cleared first). Returns the count.
  int RaycastAll(const Vec3& origin, const Vec3& direction, std::vector<RaycastHit>& results,
                 float maxDistance = kInfiniteDistance,
                 LayerMask layerMask = LayerMask::DefaultRaycastLayers(),
                 QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal) const;
  /// Colliders overlapping the sphere, in creation order, into `results` (cleared first).
  int OverlapSphere(const Vec3& center, float radius, std::vector<Ref<Collider>>& results,
                    LayerMask layerMask = LayerMask::Everything(),
                    QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal) const;
  /// Colliders overlapping the box (half its size along each axis of `orientation`).
  int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& orientation,
                 std::vector<Ref<Collider>>& results, LayerMask layerMask = LayerMask::Everything(),
                 QueryTriggerInteraction queryTriggers = QueryTriggerInteraction::UseGlobal) const;

 private:
  friend class Collider;
  friend class Rigidbody;
  friend class CharacterController;

  enum class EventKind { Exit, Enter, Stay };  // this order: an exit goes before a new enter
  struct Registered {
    uint64_t index = 0;
    Ref<Collider> collider;
  };
  struct Entry {  // one enabled collider during a pass
    Collider* collider = nullptr;
    const PhysicsShape* shape = nullptr;  // the collider's own, kept by WorldShape; null when not needed
    uint64_t index = 0;
    uint32_t registration = 0;
    ObjectHandle body;
    int layer = 0;
    bool trigger = false;
    bool hasBody = false;
  };
  struct Found {
    uint64_t a = 0;  // lower creation index
    uint64_t b = 0;
    uint32_t entryA = 0;
    uint32_t entryB = 0;
  };
  struct Contact {
    uint64_t a = 0;
    uint64_t b = 0;
    Ref<Collider> colliderA;
    Ref<Collider> colliderB;
    bool entered = false;  // its enter has been reported
  };
  struct Event {
    EventKind kind = EventKind::Stay;
    uint64_t a = 0;
    uint64_t b = 0;
    Ref<Collider> colliderA;
    Ref<Collider> colliderB;
    uint32_t registrationA = 0;
    uint32_t registrationB = 0;
  };
  /// A solid (non-trigger) collider near something that moves.
  struct Solid {
    PhysicsShape shape;
    Ref<Collider> collider;
    int layer = 0;
  };

  /// Fills `spans` with the span of every entry `wanted` says, in the order of `order` first (then
  /// the rest in entry order), sorts them, and keeps the sorted order in `order`.
  template <class Wanted, class Place>
  void LayOut(std::vector<uint32_t>& order, Wanted wanted, Place place);
  void CompactColliders();
  void CompactBodies();
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  bool LayersTouch(int layerA, int layerB) const;
  bool HitsTriggers(QueryTriggerInteraction queryTriggers) const;
  /// Solid colliders whose bounds meet `region`, leaving out those at or under `excludeUnder`.
  void GatherSolids(const Aabb& region, const Transform* excludeUnder, std::vector<Solid>& out) const;

  void StepBodies(float deltaSeconds);
  void ComputeEntries();
  void FindPairs();
  void AddFound(uint32_t entryA, uint32_t entryB);
  void MergeContacts();
  void Dispatch();
  void SendSide(Collider& self, const Ref<Collider>& other, EventKind kind);
  bool StillCurrent(const Event& e, const Collider* a, const Collider* b) const;

  Vec3 _gravity{0.0f, -9.81f, 0.0f};
  bool _queriesHitTriggers = true;
  uint32_t _layerCollision[LayerMask::kLayerCount] = {};
  bool _stepping = false;
  Statistics _statistics;

  std::vector<Registered> _colliders;  // enabled colliders by creation index; holes left by Remove
  size_t _colliderHoles = 0;           // slots emptied by Remove since the last compaction
  size_t _bodyHoles = 0;               // the same in _bodies
  uint64_t _pass = 0;                  // physics passes so far (see Collider::_contactPass)
  std::vector<Ref<Rigidbody>> _bodies;
  std::vector<Contact> _contacts;    // by (a, b)
  std::vector<Event> _pendingExits;  // contacts ended by a collider switched off since the last pass
  // The broadphase. A contact needs a collider on a body (a mover), so only movers look for
  // partners: each one in the list of the other candidates (triggers and, when needed, static
  // solids) sorted along one axis, where it finds the few whose span on that axis meets its own,
  // and among the movers after it. The work follows the movers, not every pair.
  struct Span {
    float min = 0.0f;  // along the axis
    float max = 0.0f;
    uint32_t entry = 0;
    Aabb bounds;  // the whole bounds, to pass over most spans that meet on the axis alone
    friend bool operator<(const Span& a, const Span& b) { return a.min < b.min || (a.min == b.min && a.entry < b.entry); }
  };

  // Reused every pass, so that a steady frame allocates nothing.
  std::vector<Entry> _entries;
  std::vector<uint32_t> _staticSolids;  // entries that are neither triggers nor on a body
  std::vector<Span> _moverSpans;        // entries on a body, by where they begin on the axis
  std::vector<Span> _otherSpans;        // the other candidates, the same way
  // The entries of each list in the order the last pass sorted them: things move little from one
  // pass to the next, so spans laid out in that order are nearly sorted already.
  std::vector<uint32_t> _moverOrder;
  std::vector<uint32_t> _otherOrder;
  std::vector<uint32_t> _laidOut;  // per entry, the pass that placed it in a list (LayOut)
  std::vector<uint32_t> _wide;          // candidates far longer than a mover, met by every mover
  std::vector<uint32_t> _strayMovers;   // movers whose bounds are not finite: they meet everything
  std::vector<Found> _found;
  std::vector<Contact> _nextContacts;
  std::vector<Event> _events;
  std::vector<Solid> _solids;
  std::vector<Solid> _ownShapes;
};

}  // namespace engine
