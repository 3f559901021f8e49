#pragma once
// Whether the app is in front of the player. The platform backend reports it: the desktop window
// minimised, hidden or out of focus, a browser tab hidden (the web backend calls SetPaused from its
// visibility handler). The game decides what a pause means; the engine only passes the news on.

#include "engine/core/Event.h"

namespace engine {

class Application {
 public:
  /// True while the app is in the background.
  static bool IsPaused();
  /// Called by a backend, between frames on the main thread, when the app goes to the background
  /// (true) or comes back (false). A repeated value is ignored.
  static void SetPaused(bool paused);
  /// Invoked on every change with the new value, inside SetPaused.
  static Event<bool>& OnApplicationPause();
};

}  // namespace engine
