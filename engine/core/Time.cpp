/*
 * Writes the shared clock that the header's inline getters read; BeginFrame advances it using the
 * scale and cap set here.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace detail {
Clock g_clock;
}  // namespace detail

using detail::g_clock;

float Time::TimeScale() { return g_clock.timeScale; }
void Time::SetTimeScale(float scale) { g_clock.timeScale = std::max(scale, 0.0f); }
int Time::TargetFrameRate() { return g_clock.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { g_clock.targetFrameRate = fps; }
float Time::MaximumDeltaTime() { return g_clock.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { g_clock.maximumDeltaTime = std::max(seconds, 1e-4f); }

void Time::BeginFrame(float unscaledSeconds) {
  // With the default cap of 1/3, a 2 s hitch counts as 0.333 s, and at scale 0.5 deltaTime becomes
  // 0.167. Negative input counts as 0.
  const float dt = std::clamp(unscaledSeconds, 0.0f, g_clock.maximumDeltaTime);
  g_clock.unscaledDeltaTime = dt;
  g_clock.deltaTime = dt * g_clock.timeScale;
  g_clock.unscaledSeconds += dt;
  g_clock.seconds += static_cast<double>(g_clock.deltaTime);
  ++g_clock.frameCount;
}

void Time::Reset() { g_clock = detail::Clock{}; }

}  // namespace engine
