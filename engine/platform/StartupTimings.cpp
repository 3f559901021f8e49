/*
 * Measures start-up steps on a steady clock and logs them at debug level. Mark closes one step and
 * begins the next by moving the shared last mark, while Took only reads the clock for work running
 * beside them. The mutex guards that mark and the done flag, which ends both kinds of report.
 */
#include "engine/platform/StartupTimings.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Taken while static objects are built, before main runs: as near to the start as code can see.
const Clock::time_point g_processStart = Clock::now();
// Must stay below g_processStart: statics in one file are initialised in order of definition.
Clock::time_point g_lastMark = g_processStart;
bool g_done = false;
std::mutex g_mutex;

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::string Fixed(double ms) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", ms);
  return text;
}

}  // namespace

void StartupTimings::Mark(std::string_view what) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (g_done) return;
  const Clock::time_point now = Clock::now();
  // Only the logging depends on the level; the mark below moves either way.
  if (Log::MinLevel() <= LogLevel::Debug)
    Log::Debug("start-up: " + std::string(what) + " " + Fixed(Milliseconds(now - g_lastMark)) + " ms (at " +
               Fixed(Milliseconds(now - g_processStart)) + " ms)");
  g_lastMark = Clock::now();  // the log line itself is not the next step's cost
}

void StartupTimings::Took(std::string_view what, double startedAt) {
  const std::lock_guard<std::mutex> lock(g_mutex);
  if (g_done || Log::MinLevel() > LogLevel::Debug) return;
  const double now = Milliseconds(Clock::now() - g_processStart);
  Log::Debug("start-up: " + std::string(what) + " " + Fixed(now - startedAt) + " ms (at " + Fixed(now) + " ms)");
}

void StartupTimings::FirstFramePresented() {
  // Called before the lock is taken, since Mark locks the same non-recursive mutex itself.
  Mark("first frame presented");
  const std::lock_guard<std::mutex> lock(g_mutex);
  // A repeated call stops here, so the launch line is printed at most once.
  if (g_done) return;
  g_done = true;
  const char* launch = std::getenv("CHARGELOT_LAUNCH_NS");
  if (!launch || !*launch) return;
  timespec now{};
  // The wall clock, because a steady clock reading cannot be compared with the launcher's
  // CLOCK_REALTIME value.
  clock_gettime(CLOCK_REALTIME, &now);
  const double nowNs = static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
  const double launchNs = std::strtod(launch, nullptr);
  // Printed whatever the log level: the launcher reads it.
  std::fprintf(stderr, "start-up: launch to the first frame presented %.1f ms\n", (nowNs - launchNs) / 1e6);
}

double StartupTimings::SinceStart() {
  return Milliseconds(Clock::now() - g_processStart);
}

bool StartupTimings::Recording() {
  const std::lock_guard<std::mutex> lock(g_mutex);
  return !g_done;
}

}  // namespace engine
