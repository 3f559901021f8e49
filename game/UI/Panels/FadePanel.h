#pragma once
// The full-screen curtain that hides a change of screens: it covers the screen, reports that
// the screen is covered, uncovers it and reports that it has finished. Its canvas group is open
// and blocks touches from the start of a run to its very end.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace UI::Panels {

class FadePanel : public engine::Component {
 public:
  enum class FadeType : int {
    VerticalFade = 0,    ///< fullImage fades in, then out: fadeDuration each way
    HorizontalFade = 1,  ///< left and right slide in, hold, slide out: always 0.65 s
    Grow = 2,            ///< growImage grows to cover and shrinks back: fadeDuration / 2 each way
  };

  /// Left half of the sliding curtain: covers at anchored x 0, out of sight at -780.
  engine::Ref<engine::RectTransform> left;
  /// Right half of the sliding curtain: covers at anchored x 0, out of sight at 780.
  engine::Ref<engine::RectTransform> right;
  /// Full-screen image of the fading curtain; activated by each run, ends at alpha 0.
  engine::Ref<engine::Image> fullImage;
  /// Image of the growing curtain; covers the screen at scale 50.
  engine::Ref<engine::Image> growImage;
  FadeType fadeType = FadeType::VerticalFade;
  /// Seconds; the timing base of VerticalFade and Grow.
  float fadeDuration = 0.5f;

  /// Plays one run of fadeType. `onClosedCallback` runs once when the screen is fully covered,
  /// `onFinishCallBack` once when it is uncovered again, just before the canvas group closes;
  /// either may be empty. A run started while another is under way plays at once on the same
  /// images; each runs its own callbacks.
  void PlayFadeAnimation(std::function<void()> onClosedCallback, std::function<void()> onFinishCallBack);

  /// Runs started and not yet finished.
  int RunningCount() const { return _runningCount; }

  template <class V>
  void Reflect(V& v) {
    v("left", left);
    v("right", right);
    v("fullImage", fullImage);
    v("growImage", growImage);
    v("fadeType", fadeType);
    v("fadeDuration", fadeDuration);
  }

 protected:
  void Awake() override;

 private:
  /// HorizontalFade: 0.25 s in, closed, 0.15 s hold, 0.25 s out.
  void FadePanelVersion1(std::function<void()> onClosedCallback, std::function<void()> onFinishCallBack);
  /// VerticalFade: fullImage alpha 0 to 1 over fadeDuration, closed, 1 to 0 over fadeDuration.
  void FadePanelVersion2(std::function<void()> onClosedCallback, std::function<void()> onFinishCallBack);
  /// Grow: scale 0 to 50 over fadeDuration / 2 (OutCirc), closed, one frame, back to 0.
  void CircleAnimation(std::function<void()> closedCallback, std::function<void()> finishCallBack);
  /// Open: alpha 1 and blocking; closed: alpha 0 and letting touches through.
  void SetCanvas(bool open);
  /// The end of a run: its finish callback, then the canvas closes once no other run is under way.
  void FinishRun(const std::function<void()>& onFinishCallBack);
  engine::CanvasGroup& canvasGroup();
  /// Keeps a run's callbacks in a free slot of _runs (slots are reused), so that the tween
  /// callbacks capture a slot number instead of two std::functions.
  size_t KeepRun(std::function<void()> closed, std::function<void()> finish);
  /// Runs the slot's closed callback (once).
  void RunClosed(size_t run);
  /// Ends the run of the slot (FinishRun with its finish callback) and frees the slot.
  void FinishKeptRun(size_t run);

  struct KeptRun {
    std::function<void()> closed;
    std::function<void()> finish;
    bool used = false;
  };

  engine::Ref<engine::CanvasGroup> _canvasGroup;
  int _runningCount = 0;
  std::vector<KeptRun> _runs;
};

}  // namespace UI::Panels

CHARGELOT_ENUM_NAMES(UI::Panels::FadePanel::FadeType,
                     {UI::Panels::FadePanel::FadeType::VerticalFade, "VerticalFade"},
                     {UI::Panels::FadePanel::FadeType::HorizontalFade, "HorizontalFade"},
                     {UI::Panels::FadePanel::FadeType::Grow, "Grow"});
