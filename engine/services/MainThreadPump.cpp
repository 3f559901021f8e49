#include "engine/services/MainThreadPump.h"

#include "engine/services/MainThreadQueue.h"

namespace engine {

void MainThreadPump::RunStage(FrameStage stage) {
  if (stage == FrameStage::Input) MainThreadQueue::Pump();
}

}  // namespace engine
