/*
 * Covers the screen, runs the closed callback while it is covered, uncovers it and runs the finish
 * callback. PlayFadeAnimation opens the canvas group, counts the run and starts the effect chosen
 * by fadeType; a missing image or an unknown type cuts straight through both callbacks instead.
 * Every completed run ends in FinishRun, which closes the canvas only when the count is back at
 * zero. The fade and grow effects park their callbacks in _runs between tweens, while the slide
 * captures them in its sequence.
 */
#include "game/UI/Panels/FadePanel.h"

#include <string>

#include "game/Game/GameSounds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::Panels::FadePanel, "FadePanel");

namespace {

constexpr float kSlideOut = 780.0f;  // anchored x of each half when out of sight
constexpr float kSlideSeconds = 0.25f;
constexpr float kHoldSeconds = 0.15f;  // covered, after the closed callback
constexpr float kGrownScale = 50.0f;

// Slides a rectangle's anchored position; the tween dies with the rectangle.
engine::TweenHandle SlideTo(engine::RectTransform& rect, const engine::Vec2& end, float seconds) {
  // The tween calls these functions on later frames, so they hold a Ref and check it each time:
  // without a rectangle the getter gives zero and the setter does nothing.
  const engine::Ref<engine::RectTransform> target(rect);
  return engine::Tween::To<engine::Vec2>(
             [target] { return target ? target->anchoredPosition() : engine::Vec2(0.0f); },
             [target](const engine::Vec2& v) {
               if (engine::RectTransform* r = target.Get()) r->SetAnchoredPosition(v);
             },
             end, seconds)
      .SetTarget(rect);
}
}  // namespace

namespace UI::Panels {

void FadePanel::Awake() {
  _canvasGroup = &canvasGroup();
}

// Finds the group on first use and adds one if the object has none, so SetCanvas does not depend
// on Awake having run.
engine::CanvasGroup& FadePanel::canvasGroup() {
  if (engine::CanvasGroup* cached = _canvasGroup.Get()) return *cached;
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<engine::CanvasGroup>();
  _canvasGroup = group;
  return *group;
}

void FadePanel::SetCanvas(bool open) {
  engine::CanvasGroup& group = canvasGroup();
  group.alpha = open ? 1.0f : 0.0f;
  group.blocksRaycasts = open;
}

void FadePanel::PlayFadeAnimation(std::function<void()> onClosedCallback,
                                  std::function<void()> onFinishCallBack) {
  // The canvas opens and the count rises before the effect is chosen, because a cut calls
  // FinishRun within this same call; counting afterwards would leave the run counted for good and
  // the screen blocked.
  SetCanvas(true);
  ++_runningCount;
  GameSounds::Play(GameSounds::Cue::Curtain);
  switch (fadeType) {
    case FadeType::VerticalFade:
      FadePanelVersion2(std::move(onClosedCallback), std::move(onFinishCallBack));
      return;
    case FadeType::HorizontalFade:
      FadePanelVersion1(std::move(onClosedCallback), std::move(onFinishCallBack));
      return;
    case FadeType::Grow:
      CircleAnimation(std::move(onClosedCallback), std::move(onFinishCallBack));
      return;
  }
  // A value no effect knows would leave the screen blocked and the change never announced:
  // cut instead, so the game goes on.
  engine::Log::Error(name() + ": FadePanel.fadeType " + std::to_string(static_cast<int>(fadeType)) +
                     " is not an effect; cutting without a curtain");
  if (onClosedCallback) onClosedCallback();
  FinishRun(onFinishCallBack);
}

void FadePanel::FinishRun(const std::function<void()>& onFinishCallBack) {
  // The callback runs before the count drops, so a run it starts keeps the canvas open: the count
  // goes from 1 to 2, then back to 1, and SetCanvas(false) is skipped.
  if (onFinishCallBack) onFinishCallBack();
  if (_runningCount > 0) --_runningCount;
  // A run that ends while a later one still covers must not open the screen under it.
  if (_runningCount == 0) SetCanvas(false);
}

void FadePanel::FadePanelVersion2(std::function<void()> onClosedCallback,
                                  std::function<void()> onFinishCallBack) {
  engine::Image* image = fullImage.Get();
  if (!image) {
    engine::Log::Error(name() + ": FadePanel.fullImage is not set; cutting without a curtain");
    // Both callbacks still run, in the usual order but before PlayFadeAnimation returns, so a
    // caller waiting on them is not left hanging.
    if (onClosedCallback) onClosedCallback();
    FinishRun(onFinishCallBack);
    return;
  }
  image->gameObject().SetActive(true);
  const engine::Ref<engine::Image> target(image);
  const auto setAlpha = [target](float alpha) {
    if (engine::Image* i = target.Get()) i->color.a = alpha;
  };
  // The uncovering tween is created only when the covering one completes, after the closed
  // callback has returned, so the image stays opaque while that callback works. fadeDuration is
  // read again at that point, so a change made in between affects the way out.
  engine::Tween::Value(0.0f, 1.0f, fadeDuration, setAlpha)
      .SetTarget(*image)
      .SetLink(*this)
      .OnComplete([this, image = target, setAlpha,
                   run = KeepRun(std::move(onClosedCallback), std::move(onFinishCallBack))] {
        RunClosed(run);
        engine::TweenHandle uncover = engine::Tween::Value(1.0f, 0.0f, fadeDuration, setAlpha).SetLink(*this);
        if (engine::Image* i = image.Get()) uncover.SetTarget(*i);
        uncover.OnComplete([this, run] { FinishKeptRun(run); });
      });
}

void FadePanel::FadePanelVersion1(std::function<void()> onClosedCallback,
                                  std::function<void()> onFinishCallBack) {
  engine::RectTransform* leftRect = left.Get();
  engine::RectTransform* rightRect = right.Get();
  if (!leftRect || !rightRect) {
    engine::Log::Error(name() + ": FadePanel.left or FadePanel.right is not set; cutting without a curtain");
    if (onClosedCallback) onClosedCallback();
    FinishRun(onFinishCallBack);
    return;
  }
  // SlideTo is given only an end point, so the starting places are set here first. A run started
  // while another is sliding snaps both halves back out.
  leftRect->SetAnchoredPosition(engine::Vec2(-kSlideOut, 0.0f));
  rightRect->SetAnchoredPosition(engine::Vec2(kSlideOut, 0.0f));
  engine::SequenceHandle sequence = engine::Tween::Sequence();
  // The closed callback is a step of its own after the joined slides, so it comes once both halves
  // have met, and the hold is counted from there.
  sequence.Append(SlideTo(*leftRect, engine::Vec2(0.0f), kSlideSeconds))
      .Join(SlideTo(*rightRect, engine::Vec2(0.0f), kSlideSeconds))
      .AppendCallback([onClosedCallback] {
        if (onClosedCallback) onClosedCallback();
      })
      .AppendInterval(kHoldSeconds)
      .Append(SlideTo(*leftRect, engine::Vec2(-kSlideOut, 0.0f), kSlideSeconds))
      .Join(SlideTo(*rightRect, engine::Vec2(kSlideOut, 0.0f), kSlideSeconds));
  sequence.SetLink(*this).OnComplete([this, onFinishCallBack] { FinishRun(onFinishCallBack); });
}

void FadePanel::CircleAnimation(std::function<void()> closedCallback, std::function<void()> finishCallBack) {
  engine::Image* image = growImage.Get();
  if (!image) {
    engine::Log::Error(name() + ": FadePanel.growImage is not set; cutting without a curtain");
    if (closedCallback) closedCallback();
    FinishRun(finishCallBack);
    return;
  }
  // Captured by value below, so growing and shrinking take the same time even if fadeDuration
  // changes during the run; the default 0.5 gives 0.25 s each way.
  const float phase = fadeDuration * 0.5f;
  engine::Transform& grow = image->transform();
  grow.SetLocalScale(engine::Vec3(0.0f));
  const engine::Ref<engine::Transform> target(grow);
  engine::Tween::Scale(grow, engine::Vec3(kGrownScale), phase)
      .SetEase(engine::Ease::OutCirc)
      .SetLink(*this)
      .OnComplete([this, target, phase, run = KeepRun(std::move(closedCallback), std::move(finishCallBack))] {
        RunClosed(run);
        engine::Transform* t = target.Get();
        // With no image left to shrink, the run has to be ended here; otherwise its slot would
        // stay used and the count would never return to zero.
        if (!t) {
          FinishKeptRun(run);
          return;
        }
        // The shrink waits out one frame of the frame the screen was covered in.
        engine::Tween::Scale(*t, engine::Vec3(0.0f), phase)
            .SetDelay(engine::Time::DeltaTime())
            .SetLink(*this)
            .OnComplete([this, run] { FinishKeptRun(run); });
      });
}

size_t FadePanel::KeepRun(std::function<void()> closed, std::function<void()> finish) {
  // Takes the first free slot and grows the list only when none is free: with slots 0 and 1 in
  // use, a third run gets 2, and once 0 is freed the next run gets 0. Running tweens hold these
  // numbers, so entries must not be erased or reordered.
  size_t run = 0;
  while (run < _runs.size() && _runs[run].used) ++run;
  if (run == _runs.size()) _runs.emplace_back();
  _runs[run].closed = std::move(closed);
  _runs[run].finish = std::move(finish);
  _runs[run].used = true;
  return run;
}

void FadePanel::RunClosed(size_t run) {
  // Moved out first: the callback may start another run, which may grow _runs.
  std::function<void()> closed = std::move(_runs[run].closed);
  // A moved-from std::function has an unspecified value, so it is emptied explicitly. The slot
  // stays used until FinishKeptRun, so a run started by the callback cannot take it and overwrite
  // the finish callback still waiting there.
  _runs[run].closed = nullptr;
  if (closed) closed();
}

void FadePanel::FinishKeptRun(size_t run) {
  std::function<void()> finish = std::move(_runs[run].finish);
  _runs[run].finish = nullptr;
  // Freed before the finish callback runs, so a run started from it can reuse this slot; the
  // callback was moved out above and is not affected.
  _runs[run].used = false;
  FinishRun(finish);
}

}  // namespace UI::Panels
