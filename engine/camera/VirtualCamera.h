#pragma once
// A virtual camera: a way of looking at the scene that the CameraBrain may show.
//
// It places itself at its follow target plus an offset (or stays where its object is) and turns
// to face its look-at target (or keeps its object's rotation), optionally damped, and adds the
// shake of a CameraNoise on the same object. It does not draw: the brain blends between virtual
// cameras and writes the result onto the real camera's object. Which one shows is decided by
// priority: the live camera (enabled, on an active object) with the highest priority wins; among
// equal priorities the one enabled (or Prioritize()d) most recently.

#include <cstdint>
#include <vector>

#include "engine/camera/CameraPose.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class VirtualCamera final : public Component {
 public:
  /// How followOffset is read.
  enum class FollowSpace {
    World,   // world axes: the camera keeps its bearing however the target turns
    Target,  // the target's rotation (not its scale): the camera swings round with it
  };

  /// Higher shows first.
  int priority = 10;
  /// The camera sits at this target plus followOffset; empty = stays where its object is.
  Ref<Transform> follow;
  /// The camera faces this target; empty = keeps its object's rotation.
  Ref<Transform> lookAt;
  /// World units from the follow target to the camera.
  Vec3 followOffset{0.0f, 0.0f, -10.0f};
  FollowSpace followSpace = FollowSpace::World;
  /// Seconds to close about 99% of a gap to the follow position; 0 = rigid.
  float followDamping = 0.0f;
  /// Seconds to close about 99% of a turn towards the look-at target; 0 = rigid.
  float lookAtDamping = 0.0f;
  /// Vertical field of view, degrees.
  float fieldOfView = 60.0f;

  /// Puts this camera ahead of every other camera of its priority.
  void Prioritize();
  /// Enabled, on an active object and not being destroyed: a candidate for the brain.
  bool IsLive() const { return IsActiveAndEnabled() && !IsDestroyRequested(); }
  /// Grows each time a camera is enabled or prioritised; breaks priority ties.
  uint64_t activationOrder() const { return _activationOrder; }

  /// Computes this frame's pose (once per frame; later calls in the frame do nothing). Damping
  /// runs only when the camera was also updated in the previous frame: a camera that comes
  /// back to the screen snaps to its targets. The brain calls this; `deltaTime` is seconds.
  void UpdateCameraState(float deltaTime);
  /// The pose of the last update, shake included.
  const CameraPose& state() const { return _state; }
  /// The pose of the last update without the shake (also written onto this object's transform).
  const CameraPose& rawState() const { return _raw; }

  /// Every camera enabled in any scene, in the order they were enabled (the brain filters).
  static const std::vector<Ref<VirtualCamera>>& Enabled();

  template <class V>
  void Reflect(V& v) {
    v("priority", priority);
    v("follow", follow);
    v("lookAt", lookAt);
    v("followOffset", followOffset);
    v("followSpace", followSpace);
    v("followDamping", followDamping);
    v("lookAtDamping", lookAtDamping);
    v("fieldOfView", fieldOfView);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  CameraPose _raw;
  CameraPose _state;
  int _lastUpdateFrame = -1000;
  uint64_t _activationOrder = 0;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::VirtualCamera::FollowSpace, {engine::VirtualCamera::FollowSpace::World, "World"},
                     {engine::VirtualCamera::FollowSpace::Target, "Target"});
