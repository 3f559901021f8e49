#pragma once
// A cable as a chain of particles: verlet integration under gravity, distance constraints between
// neighbours, ends pinned to transforms.
//
// The simulation runs on a fixed sub-step inside each frame (1/120 s by default), so the rope
// behaves the same at any frame rate; a hitch runs at most maxSubSteps steps and drops the rest
// of its time rather than trying to catch up. The rest length is the length of the whole rope
// at rest, shared evenly by its segments; it can change at run time (RopeCursor::ChangeLength,
// SetRestLength) and the rope eases to it. Particles live in world space; their memory is set
// up before the first frame and never reallocated while the rope runs.
//
// A rope at rest costs nothing: once no particle has moved more than a hair (kRestMotion) over a
// few steps in a row, the rope sleeps, and is not stepped again until an end moves or one of its
// settings changes. A sleeping rope is where the steps would have kept it, to within that hair.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Rope final : public Component {
 public:
  /// Particles along the rope, ends included (at least 2). Read when the particles are laid out.
  int particleCount = 24;
  /// The first particle stays on this transform; empty = the start hangs free.
  Ref<Transform> startAttachment;
  /// The last particle stays on this transform; empty = the end hangs free.
  Ref<Transform> endAttachment;
  /// World units per second squared.
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  /// Fraction of a particle's velocity lost per second (settles the swing).
  float damping = 2.0f;
  /// Passes over the distance constraints per sub-step; more = less stretch.
  int iterations = 24;
  /// Seconds per simulation step.
  float subStep = 1.0f / 120.0f;
  /// Most steps one frame may run (a hitch longer than this drops the rest).
  int maxSubSteps = 8;
  /// Tube radius for the renderer, world units.
  float radius = 0.04f;
  /// When true the rope rests on a level floor: no particle sinks below floorHeight + radius
  /// (a cable lying on the ground instead of hanging through it).
  bool hasFloor = false;
  /// World height of the floor, read when hasFloor is on.
  float floorHeight = 0.0f;
  /// When false the rope is stepped even at rest (see kRestMotion). Not authored.
  bool sleeps = true;

  /// Length of the whole rope at rest, world units.
  float restLength() const { return _restLength; }
  /// Changes the rest length (kept at least 0.001 per segment); the rope eases to it.
  void SetRestLength(float length);
  /// Length of the rope as it hangs now (the sum of its segments).
  float CurrentLength() const;

  /// Particle positions in world space, start first: particleCount contiguous Vec3.
  const std::vector<Vec3>& positions() const { return _positions; }
  /// Lays the particles out again on a straight line between the ends, at rest (a free end
  /// hangs straight down from the other end, or from this object).
  void ResetParticles();
  /// Advances the simulation by `deltaTime` seconds in fixed sub-steps. LateUpdate calls it with
  /// the frame's scaled time, after everything that moves the attachments.
  void Simulate(float deltaTime);
  /// True while the rope rests and is not stepped.
  bool IsSleeping() const { return _sleeping; }

  /// World units a particle may move in one step and still count as lying still.
  static constexpr float kRestMotion = 1e-4f;
  /// Steps in a row with every particle still before the rope sleeps.
  static constexpr int kRestSteps = 12;

  template <class V>
  void Reflect(V& v) {
    v("particleCount", particleCount);
    v("restLength", _restLength);
    v("startAttachment", startAttachment);
    v("endAttachment", endAttachment);
    v("gravity", gravity);
    v("damping", damping);
    v("iterations", iterations);
    v("subStep", subStep);
    v("maxSubSteps", maxSubSteps);
    v("radius", radius);
    v("hasFloor", hasFloor);
    v("floorHeight", floorHeight);
  }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  /// One step; returns the squared distance the particle that moved most went.
  float Step(float h, const Vec3& startPin, const Vec3& endPin);
  float MinimumLength() const;

  /// What a resting rope stays at rest for: where its ends are and the settings that shape it.
  struct RestInputs {
    Vec3 startPin{0.0f};
    Vec3 endPin{0.0f};
    bool startPinned = false;
    bool endPinned = false;
    float restLength = 0.0f;
    Vec3 gravity{0.0f};
    float damping = 0.0f;
    int iterations = 0;
    bool hasFloor = false;
    float floorHeight = 0.0f;
    float radius = 0.0f;
    bool operator==(const RestInputs&) const = default;
  };
  RestInputs CurrentInputs(const Vec3& startPin, const Vec3& endPin) const;

  float _restLength = 2.0f;
  std::vector<Vec3> _positions;
  std::vector<Vec3> _previous;  // positions one step ago (verlet velocity)
  Vec3 _startPin{0.0f};         // where the attachments were at the end of the last frame
  Vec3 _endPin{0.0f};
  float _accumulator = 0.0f;
  int _stillSteps = 0;  // steps in a row in which no particle moved more than kRestMotion
  bool _sleeping = false;
  RestInputs _restInputs;  // what it fell asleep with
};

}  // namespace engine
