#pragma once
// Switches the view between the menu's start camera and the game camera through priorities of
// the virtual-camera rig, and shakes the game camera.

#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraNoise.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class CameraController : public engine::Component {
 public:
  enum class CameraType : int { StartCamera = 0, GameCamera = 1 };

  engine::Ref<engine::VirtualCamera> startCamera;
  engine::Ref<engine::VirtualCamera> gameCamera;
  engine::Ref<engine::CameraBrain> brain;
  /// Seconds of blend when a switch asks for the default (-1).
  float defaultBlendTime = 1.0f;
  CameraType activeCameraType = CameraType::StartCamera;
  int activeCameraPriority = 10;
  int deActiveCameraPriority = 9;
  /// The game camera's noise, found when the controller is created.
  engine::Ref<engine::CameraNoise> gameCameraNoise;

  /// A cut to the start camera.
  void ActivateStartCamera();
  /// Lowers the active camera, raises `cameraType`'s; -1 blends over defaultBlendTime, 0 cuts.
  void ActivateCamera(CameraType cameraType, float blendTime = -1.0f);
  engine::VirtualCamera* GetCamera(CameraType cameraType) const;
  /// Both cameras follow and look at `target`.
  void SetCameraTargets(engine::Transform* target);
  /// Shakes the game camera with noise amplitude `intensity` for `time` seconds of game time;
  /// ignored while a shake runs.
  void ShakeGameCamera(float intensity, float time);

  template <class V>
  void Reflect(V& v) {
    v("startCamera", startCamera);
    v("gameCamera", gameCamera);
    v("brain", brain);
    v("defaultBlendTime", defaultBlendTime);
    v("activeCameraType", activeCameraType);
    v("activeCameraPriority", activeCameraPriority);
    v("deActiveCameraPriority", deActiveCameraPriority);
  }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void ActivateGameCamera();
  void DeActivateCamera(engine::VirtualCamera* camera);

  bool _isShaking = false;
};

CHARGELOT_ENUM_NAMES(CameraController::CameraType, {CameraController::CameraType::StartCamera, "StartCamera"},
                     {CameraController::CameraType::GameCamera, "GameCamera"});
