#pragma once
// The scene's one reader of the finger: whether the first touch began, is held or ended this frame,
// how far it moved since the last frame, and the camera and joystick other components use.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"

class InputHandler : public engine::Component {
 public:
  /// The on-screen joystick the runner character reads.
  engine::Ref<engine::Joystick> joystick;
  /// When false the runner character stands still.
  bool isActive = false;

  /// The handler of the active scene, set when it is created; nullptr when there is none.
  static InputHandler* Instance();

  /// The first touch began this frame.
  static bool GetMouseButtonDown();
  /// The first touch is down this frame, including the frame it began (not the frame it ended).
  static bool GetMouseButton();
  /// The first touch ended or was cancelled this frame.
  static bool GetMouseButtonUp();
  /// The first touch's position in screen pixels (z = 0) while it begins, is held or ends; else zero.
  static engine::Vec3 GetMousePosition();
  /// The screen density now, dots per inch.
  static float GetScreenDPI();
  /// Replaces GameCamera (nullptr goes back to the scene's main camera).
  static void SetGameCamera(engine::Camera* camera);

  /// Screen density in dots per inch, read when the handler was created.
  static float ScreenDPI();
  /// Pixels the first touch moved since the previous frame; zero with no touch and when it began.
  static engine::Vec2 DeltaMousePosition();
  /// DeltaMousePosition in inches (zero when the density is unknown).
  static engine::Vec2 DeltaMouseInchesPosition();
  /// The camera to use: the one set, or the scene's main camera. Good for this frame only.
  static engine::Camera* GameCamera();

  template <class V>
  void Reflect(V& v) {
    v("joystick", joystick);
    v("isActive", isActive);
  }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Class-wide, like the readers: one handler per scene, and every caller asks the class.
  static inline engine::Ref<InputHandler> _instance;
  static inline engine::Ref<engine::Camera> _gameCamera;
  static inline float _screenDPI = 0.0f;
  static inline engine::Vec2 _deltaMousePosition{0.0f};
  /// Touch position of the previous frame, pixels (z = 0).
  static inline engine::Vec3 _lastMousePosition{0.0f};
  /// Touch position where the current press began, pixels (z = 0).
  static inline engine::Vec3 _firstMousePosition{0.0f};
};
