#pragma once
// The base of every screen and of the coin counter's panel. A panel is shown and hidden only
// through the canvas group on its own object: shown is alpha 1 with input accepted, hidden is
// alpha 0 with input refused. Its object is never activated or deactivated here.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineHandle.h"
#include "engine/ui/CanvasGroup.h"

class UIPanel : public engine::Component {
 public:
  /// Invoked at the end of every ShowPanel, after the fade-in has started.
  engine::Event<> OnPanelShown;
  /// Invoked at the end of every HidePanel, after input was turned off.
  engine::Event<> OnPanelHidden;

  /// The canvas group of this panel's own object, looked up (and added when missing: a panel
  /// always has one) whenever the cached one is gone. Valid for the current frame.
  engine::CanvasGroup& canvasGroup();
  /// True from ShowPanel until the next HidePanel.
  bool IsShown() const { return _isShown; }

  /// Shows the panel: a fade of fadeDuration seconds (input on at its end) or at once.
  void ShowPanel();
  /// Hides the panel: input off at once; alpha 0 at once, or faded out when `faded` and the panel
  /// fades.
  void HidePanel(bool faded);

  /// Nothing authored on the base; subclasses list their own fields.
  template <class V>
  void Reflect(V& v) {
    (void)v;
  }

 protected:
  /// The reaction to being shown; overrides call this first.
  virtual void OnShowPanel();
  /// The reaction to being hidden.
  virtual void OnHidePanel(bool faded);

  /// Whether showing (and hiding when asked) animates the alpha; true unless a subclass turns it
  /// off when it is created.
  bool isFaded = true;

 private:
  /// The fade: alpha linear in game time from its current value to `target` over fadeDuration,
  /// one step at the end of every frame. Input is turned on only at the end of a fade to 1.
  engine::Routine SetAlpha(float target, float delay);
  void StartFade(float target);
  void StopFade();
  /// Turns interactable and blocks-raycasts on.
  void SetInteractions();

  engine::Ref<engine::CanvasGroup> _canvasGroup;
  bool _isShown = false;
  /// Seconds of one fade.
  float fadeDuration = 0.2f;
  engine::RoutineHandle _fadeRoutine;
};
