#include "game/Utilities/AccuracyWidget.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(AccuracyWidget, "AccuracyWidget");

namespace {

constexpr float kRestoreSeconds = 1.0f;   // real time from the stop to full speed and hidden
constexpr float kPerfectDegrees = 15.0f;  // up to this far from upright: 3
constexpr float kGoodDegrees = 40.0f;     // up to this far: 2
constexpr float kShineInSeconds = 0.25f;  // real time, at the widget's time scale
constexpr float kShinePulseSeconds = 0.2f;
constexpr float kShinePulseAlpha = 0.7f;
constexpr int kShinePulses = 4;
}  // namespace

void AccuracyWidget::Start() {
  if (engine::Transform* needle = pivot.Get())
    needle->SetLocalRotation(engine::Math::Euler(0.0f, 0.0f, rotationRange.x));
  if (engine::GameObject* root = parent.Get()) root->SetActive(false);
}

void AccuracyWidget::OnDestroy() {
  // The restore dies with this component; without it the game would stay in slow motion.
  if (_isActive || _restoreCall.IsActive()) engine::Time::SetTimeScale(1.0f);
}

void AccuracyWidget::StartWidget() {
  engine::Transform* needle = pivot.Get();
  if (!needle) {
    engine::Log::Error(name() + ": AccuracyWidget.pivot is not set");
    return;
  }
  // A start within a second of a stop: the old restore would slow nothing down and hide the
  // widget mid-swing, and an old swing or shine would fight the new one.
  _restoreCall.Kill();
  _rotateTween.Kill();
  if (engine::GameObject* root = parent.Get()) root->SetActive(true);
  _isActive = true;
  if (engine::Image* glow = shine.Get()) {
    engine::Tween::KillTweensOf(*glow);
    glow->color.a = 0.0f;
  }
  needle->SetLocalRotation(engine::Math::Euler(0.0f, 0.0f, rotationRange.x));
  engine::Time::SetTimeScale(widgetTimeScale);
  // The sweep runs in scaled time, shortened by the slow-down just set, so that it lasts
  // `duration` of real time. A time scale of 0 would stop scaled time altogether; then the
  // sweep runs on real time directly.
  const float scale = engine::Time::TimeScale();
  _rotateTween = engine::Tween::RotateLocal(*needle, engine::Vec3(0.0f, 0.0f, rotationRange.y),
                                            scale > 0.0f ? duration * scale : duration)
                     .SetEase(engine::Ease::Linear)
                     .SetLoops(-1, engine::LoopType::Yoyo)
                     .SetUnscaledTime(scale <= 0.0f)
                     .SetLink(*this);
}

void AccuracyWidget::StopWidget() {
  _rotateTween.Kill(false);
  _isActive = false;
  _restoreCall.Kill();
  _restoreCall = engine::Tween::DelayedCall(
                     kRestoreSeconds,
                     [this] {
                       engine::Time::SetTimeScale(1.0f);
                       if (engine::GameObject* root = parent.Get()) root->SetActive(false);
                     },
                     true)
                     .SetLink(*this);
}

void AccuracyWidget::OnTouch(const engine::Vec3& position, float timestamp) {
  (void)position, (void)timestamp;
  if (!_isActive) return;
  StopWidget();
  // Nobody to tell: no result, and so no feedback either.
  if (OnWidgetStop.IsEmpty()) return;
  const engine::Transform* needle = pivot.Get();
  const int result = ResultFor(Deviation(needle ? needle->localEulerAngles().z : 0.0f));
  if (result == 3) PlayPerfect();
  OnWidgetStop.Invoke(result);
}

float AccuracyWidget::Deviation(float zDegrees) {
  float a = engine::Math::Repeat(zDegrees, 360.0f);
  if (a > 180.0f) a = 360.0f - a;
  // An angle read back from a rotation carries float noise of about 1e-5 degrees; rounding to a
  // thousandth keeps a needle at exactly 15 or 40 degrees on the side of the band it belongs to.
  return std::round(a * 1000.0f) / 1000.0f;
}

int AccuracyWidget::ResultFor(float deviationDegrees) {
  if (deviationDegrees > kGoodDegrees) return 1;
  if (deviationDegrees > kPerfectDegrees) return 2;
  return 3;
}

void AccuracyWidget::PlayPerfect() {
  if (engine::Animator* anim = wellDoneAnim.Get()) {
    anim->SetEnabled(true);
    anim->Play(Welldone, 0, 0.0f);
  }
  if (isPerfectShineActive) Shine();
}

void AccuracyWidget::Shine() {
  engine::Image* glow = shine.Get();
  if (!glow) return;
  const engine::Ref<engine::Image> image = glow;
  auto get = [image] { return image->color; };
  auto set = [image](const engine::Rgba& c) { image->color = c; };
  // Durations follow the current (slowed) time scale, so they are these many seconds of real time.
  engine::Tween::Fade(get, set, 1.0f, kShineInSeconds * engine::Time::TimeScale())
      .SetTarget(*glow)
      .SetLink(*this)
      .OnComplete([this, get, set, image] {
        if (!image) return;
        engine::Tween::Fade(get, set, kShinePulseAlpha, kShinePulseSeconds * engine::Time::TimeScale())
            .SetLoops(kShinePulses, engine::LoopType::Yoyo)
            .SetTarget(*image.Get())
            .SetLink(*this);
      });
}
