#include "engine/services/MainThreadPump.h"

#include "engine/services/MainThreadQueue.h"

namespace engine {
namespace {
// Completions posted by worker threads reach the game in every scene, from its first frame.
const bool kDefaultSystem = Scene::AddDefaultSystem<MainThreadPump>();
}  // namespace

void MainThreadPump::RunStage(FrameStage stage) {
  if (stage == FrameStage::Input) MainThreadQueue::Pump();
}

}  // namespace engine
