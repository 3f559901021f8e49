/*
 * Holds one process-wide pause flag and tells listeners when it changes.
 */
#include "engine/core/Application.h"

namespace engine {
namespace {

bool g_paused = false;

}  // namespace

bool Application::IsPaused() {
  return g_paused;
}

void Application::SetPaused(bool paused) {
  if (paused == g_paused) return;
  // Stored before Invoke, so a listener calling IsPaused sees the new value.
  g_paused = paused;
  OnApplicationPause().Invoke(paused);
}

Event<bool>& Application::OnApplicationPause() {
  static Event<bool> event;
  return event;
}

}  // namespace engine
