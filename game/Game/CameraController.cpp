/*
 * Switches between a start view and a game view by lowering the priority of the current virtual
 * camera and raising that of the chosen one. The start of gameplay triggers the change to the game
 * view, and activeCameraType remembers which camera to lower next time. Shaking is separate: it
 * raises the game camera's noise for a while and then sets it to zero.
 */
#include "game/Game/CameraController.h"

#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"
#include "engine/tween/Tween.h"

CHARGELOT_COMPONENT(CameraController, "CameraController");

void CameraController::Awake() {
  if (engine::VirtualCamera* cam = gameCamera.Get())
    gameCameraNoise = cam->GetComponent<engine::CameraNoise>();
}

void CameraController::Start() {
  GameManager* manager = GameManager::Instance();
  GameplayController* gc = manager ? manager->gameplayController.Get() : nullptr;
  if (!gc) {
    engine::Log::Error(name() + ": CameraController found no gameplay controller to follow");
    return;
  }
  gc->OnGameplayStarted.Subscribe(this, &CameraController::ActivateGameCamera);
}

void CameraController::ActivateStartCamera() {
  ActivateCamera(CameraType::StartCamera, 0.0f);
}

void CameraController::ActivateGameCamera() {
  ActivateCamera(CameraType::GameCamera, -1.0f);
}

void CameraController::ActivateCamera(CameraType cameraType, float blendTime) {
  // Must run before activeCameraType is overwritten, as that field is the only record of the
  // outgoing camera. Activating the same camera again lowers and then raises it, so it stays
  // active.
  DeActivateCamera(GetCamera(activeCameraType));
  activeCameraType = cameraType;
  // Exactly -1 selects defaultBlendTime; 0 passes through, giving the start camera a blend of no
  // length.
  if (blendTime == -1.0f) blendTime = defaultBlendTime;
  if (engine::CameraBrain* b = brain.Get()) {
    b->defaultBlend.time = blendTime;
  } else {
    engine::Log::Error(name() + ": CameraController.brain is not set");
  }
  if (engine::VirtualCamera* cam = GetCamera(cameraType)) cam->priority = activeCameraPriority;
}

engine::VirtualCamera* CameraController::GetCamera(CameraType cameraType) const {
  return cameraType == CameraType::GameCamera ? gameCamera.Get() : startCamera.Get();
}

void CameraController::DeActivateCamera(engine::VirtualCamera* camera) {
  if (camera) camera->priority = deActiveCameraPriority;
}

void CameraController::SetCameraTargets(engine::Transform* target) {
  if (engine::VirtualCamera* cam = gameCamera.Get()) {
    cam->follow = target;
    cam->lookAt = target;
  }
  if (engine::VirtualCamera* cam = startCamera.Get()) {
    cam->follow = target;
    cam->lookAt = target;
  }
}

void CameraController::ShakeGameCamera(float intensity, float time) {
  // Shakes don't stack or extend: during a 0.5 s shake, a call at 0.3 s is dropped and the noise
  // still stops at 0.5 s.
  if (_isShaking) return;
  engine::CameraNoise* noise = gameCameraNoise.Get();
  if (!noise) {
    engine::Log::Error(name() + ": the game camera has no noise to shake");
    return;
  }
  _isShaking = true;
  noise->amplitudeGain = intensity;
  engine::Tween::DelayedCall(time, [this] {
    // Looked up again because the noise may be gone by now; the flag is cleared either way, or
    // later shakes would be ignored.
    if (engine::CameraNoise* n = gameCameraNoise.Get()) n->amplitudeGain = 0.0f;
    _isShaking = false;
  }).SetLink(*this);
}
