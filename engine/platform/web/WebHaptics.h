#pragma once
// Haptics in the browser: the phone's vibration motor through navigator.vibrate, where the
// browser has it (Android browsers do; iOS and desktop browsers ignore the call).

#include "engine/services/HapticsBackend.h"

namespace engine {

class WebHaptics : public HapticsBackend {
 public:
  /// Pulses of any strength above 0 vibrate for their time (the web has no strength); pulses of
  /// strength 0 are pauses.
  void Play(const HapticPattern& pattern) override;
  void Stop() override;
};

}  // namespace engine
