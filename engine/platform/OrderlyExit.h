#pragma once
// Exits asked for from outside end the game the way closing its window does. SIGTERM, SIGINT and
// SIGHUP only note the request; the frame loops (window, headless, screenshot) stop before their
// next frame, the caller destroys the scene (every OnDestroy runs, so the coin counter writes its
// amount) and the saved data is closed (changes it still holds get a last try). The browser's
// page hide cannot wait for a next frame, so EndNow does all of it at once.
//
//   int main() {
//     engine::OrderlyExit::InstallSignalHandlers();
//     ... run the game; its Scene is destroyed when the run returns ...
//     engine::OrderlyExit::CloseSavedData();
//     engine::OrderlyExit::FinishSignalExit();  // ends as the signal would have
//   }

namespace engine {

class Scene;

class OrderlyExit {
 public:
  /// Installs handlers for SIGTERM, SIGINT and SIGHUP that set one flag (safe in a signal
  /// handler). A second signal of the same kind ends the process at once, for an exit that hangs.
  static void InstallSignalHandlers();
  /// True once an exit was asked for, by a signal or by Request().
  static bool Requested();
  /// The signal that asked for the exit, or 0.
  static int Signal();
  /// Asks for an exit from code (a platform event, tests).
  static void Request();
  /// Forgets the request (tests).
  static void Reset();

  /// For the web backend, on the page's "pagehide" (the page may never run another frame):
  /// destroys every live object of `scene` now (OnDisable, then OnDestroy) and closes the saved
  /// data. The scene is empty afterwards. Safe to call outside a frame; call it once.
  static void EndNow(Scene& scene);
  /// Closes the process-wide store (KeyValueStore::SetDefault(nullptr)), writing what it holds.
  static void CloseSavedData();
  /// After a signal's orderly exit, ends the process as the signal's default action would, so
  /// that whoever started the game sees how it ended. Returns when no signal asked for the exit.
  static void FinishSignalExit();
};

}  // namespace engine
