#pragma once
// Where haptic patterns are played for real: the desktop layer implements it with controller
// rumble, a phone build with its vibration motor. Without one, Haptics only records.

#include "engine/services/HapticPattern.h"

namespace engine {

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  /// Starts `pattern` at once, replacing whatever is playing. Called on the main thread.
  virtual void Play(const HapticPattern& pattern) = 0;
  /// Stops whatever is playing (haptics were just disabled). Called on the main thread.
  virtual void Stop() = 0;
};

}  // namespace engine
