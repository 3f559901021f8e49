#include "engine/platform/OrderlyExit.h"

#include <csignal>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/services/KeyValueStore.h"

namespace engine {
namespace {

volatile std::sig_atomic_t g_signal = 0;
volatile std::sig_atomic_t g_requested = 0;

extern "C" void NoteExitSignal(int signal) {
  g_signal = signal;
  g_requested = 1;
}

constexpr int kExitSignals[] = {SIGTERM, SIGINT, SIGHUP};

}  // namespace

void OrderlyExit::InstallSignalHandlers() {
  struct sigaction action {};
  action.sa_handler = NoteExitSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the second signal finds the default action again and ends the process.
  // SA_RESTART: a write to the saved data under way when the signal comes is not cut short.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  for (const int signal : kExitSignals) sigaction(signal, &action, nullptr);
}

bool OrderlyExit::Requested() { return g_requested != 0; }

int OrderlyExit::Signal() { return g_signal; }

void OrderlyExit::Request() { g_requested = 1; }

void OrderlyExit::Reset() {
  g_requested = 0;
  g_signal = 0;
}

void OrderlyExit::EndNow(Scene& scene) {
  g_requested = 1;
  std::vector<GameObject*> roots;
  scene.GetRootObjects(roots);
  // Handles, not pointers: an OnDestroy may destroy other roots on its way.
  std::vector<Ref<GameObject>> live(roots.begin(), roots.end());
  for (Ref<GameObject>& root : live)
    if (GameObject* object = root.Get()) scene.DestroyImmediate(*object);
  CloseSavedData();
}

void OrderlyExit::CloseSavedData() { KeyValueStore::SetDefault(nullptr); }

void OrderlyExit::FinishSignalExit() {
  const int signal = g_signal;
  if (signal == 0) return;
  Log::Info(Format("Ended in order on signal {0}", {ToString(signal)}));
  // The default action ends the process without flushing what stdio still holds.
  std::fflush(nullptr);
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

}  // namespace engine
