#include "engine/platform/web/WebHaptics.h"

#include <cmath>
#include <vector>

extern "C" void chargelot_web_vibrate(const int* pattern, int count);

namespace engine {

void WebHaptics::Play(const HapticPattern& pattern) {
  // navigator.vibrate takes alternating on and off times in milliseconds, starting with on.
  std::vector<int> times;
  bool on = true;
  for (const HapticPattern::Pulse& pulse : pattern.pulses) {
    const bool vibrating = pulse.strength > 0.0f;
    const int ms = static_cast<int>(std::lround(pulse.seconds * 1000.0f));
    if (vibrating != on) {
      times.push_back(0);  // a pause first, or two pulses of one kind in a row
      on = !on;
    }
    times.push_back(ms);
    on = !on;
  }
  if (!times.empty()) chargelot_web_vibrate(times.data(), static_cast<int>(times.size()));
}

void WebHaptics::Stop() {
  chargelot_web_vibrate(nullptr, 0);
}

}  // namespace engine
