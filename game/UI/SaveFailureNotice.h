#pragma once
// Tells the player, once per run, that progress cannot be saved (a full disk, a read-only data
// folder, a store that could not be opened): a banner over every screen for `showSeconds`, then a
// fade. Play goes on; the store keeps the progress in memory and writes it as soon as it can.
// The banner's text is authored on its children; it never catches a touch.

#include "engine/core/Component.h"

namespace UI {

class SaveFailureNotice : public engine::Component {
 public:
  /// Seconds the banner stays fully shown (real time, not slowed by the time scale).
  float showSeconds = 6.0f;
  /// Seconds of its fade-out.
  float fadeSeconds = 0.5f;

  template <class V>
  void Reflect(V& v) {
    v("showSeconds", showSeconds);
    v("fadeSeconds", fadeSeconds);
  }

  /// True from the frame the banner appeared.
  bool HasShown() const { return _shown; }

 protected:
  /// Hidden until the store reports its first failure.
  void Awake() override;
  void Update() override;

 private:
  bool _shown = false;
  float _elapsed = 0.0f;
};

}  // namespace UI
