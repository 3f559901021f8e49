#pragma once
// A timing widget: a needle swings back and forth while the whole game runs in slow motion, and a
// touch stops it. The nearer upright the needle stops, the better the result: 3 (with a
// "Welldone" animation and a shine), 2 or 1.

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

class AccuracyWidget : public engine::Component {
 public:
  /// The animation state played on a perfect result.
  static constexpr std::string_view Welldone = "Welldone";

  /// Raised on the touch that stopped the widget, with the result 1, 2 or 3.
  engine::Event<int> OnWidgetStop;

  /// The widget's root, shown only while the widget is in use.
  engine::Ref<engine::GameObject> parent;
  /// The needle, turned about its local z axis.
  engine::Ref<engine::Transform> pivot;
  /// Glow shown on a perfect result.
  engine::Ref<engine::Image> shine;
  /// Plays the "Welldone" state on a perfect result.
  engine::Ref<engine::Animator> wellDoneAnim;
  /// Seconds of real time for one sweep of the needle.
  float duration = 1.0f;
  /// Degrees about z: x where a sweep starts, y where it ends. Upright (0) should lie between.
  engine::Vec2 rotationRange{0.0f, 0.0f};
  /// Whether a perfect result also plays the shine.
  bool isPerfectShineActive = true;
  /// The global time scale while the needle swings.
  float widgetTimeScale = 0.01f;

  /// Shows the widget, slows the game to widgetTimeScale and sets the needle swinging.
  void StartWidget();
  /// Freezes the needle where it is; one second of real time later the time scale goes back to 1
  /// and the widget hides. Raises nothing.
  void StopWidget();
  /// The touch handler an input source calls; position and timestamp do not matter. While the
  /// needle swings it stops the widget and, if anyone listens, raises OnWidgetStop.
  void OnTouch(const engine::Vec3& position, float timestamp);

  /// True from StartWidget until the stop.
  bool IsActive() const { return _isActive; }
  /// The needle's distance from upright in degrees (0..180), for a z angle in degrees.
  static float Deviation(float zDegrees);
  /// The result for a deviation from upright: 3 up to 15 degrees, 2 up to 40, else 1.
  static int ResultFor(float deviationDegrees);

  template <class V>
  void Reflect(V& v) {
    v("parent", parent);
    v("pivot", pivot);
    v("shine", shine);
    v("wellDoneAnim", wellDoneAnim);
    v("duration", duration);
    v("rotationRange", rotationRange);
    v("isPerfectShineActive", isPerfectShineActive);
    v("widgetTimeScale", widgetTimeScale);
  }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void PlayPerfect();
  void Shine();

  engine::TweenHandle _rotateTween;
  engine::TweenHandle _restoreCall;  // the pending return to full speed after a stop
  bool _isActive = false;
};
