#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  double seconds = 0.0;
  double unscaledSeconds = 0.0;
  int frameCount = 0;
  float timeScale = 1.0f;
  int targetFrameRate = -1;
  float maximumDeltaTime = 1.0f / 3.0f;
};

Clock g_clock;

}  // namespace

float Time::DeltaTime() { return g_clock.deltaTime; }
float Time::UnscaledDeltaTime() { return g_clock.unscaledDeltaTime; }
double Time::Seconds() { return g_clock.seconds; }
double Time::UnscaledSeconds() { return g_clock.unscaledSeconds; }
int Time::FrameCount() { return g_clock.frameCount; }
float Time::TimeScale() { return g_clock.timeScale; }
void Time::SetTimeScale(float scale) { g_clock.timeScale = std::max(scale, 0.0f); }
int Time::TargetFrameRate() { return g_clock.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { g_clock.targetFrameRate = fps; }
float Time::MaximumDeltaTime() { return g_clock.maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { g_clock.maximumDeltaTime = std::max(seconds, 1e-4f); }

void Time::BeginFrame(float unscaledSeconds) {
  const float dt = std::clamp(unscaledSeconds, 0.0f, g_clock.maximumDeltaTime);
  g_clock.unscaledDeltaTime = dt;
  g_clock.deltaTime = dt * g_clock.timeScale;
  g_clock.unscaledSeconds += dt;
  g_clock.seconds += static_cast<double>(g_clock.deltaTime);
  ++g_clock.frameCount;
}

void Time::Reset() { g_clock = Clock{}; }

}  // namespace engine
