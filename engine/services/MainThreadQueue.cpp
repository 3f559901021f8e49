#include "engine/services/MainThreadQueue.h"

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct QueueState {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
};

// Never destroyed: a worker thread may still post while static destructors run at exit.
QueueState& State() {
  static QueueState* state = new QueueState();
  return *state;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  if (!work) return;
  QueueState& s = State();
  const std::lock_guard<std::mutex> lock(s.mutex);
  s.pending.push_back(std::move(work));
}

size_t MainThreadQueue::Pump() {
  QueueState& s = State();
  std::vector<std::function<void()>> ready;
  {
    const std::lock_guard<std::mutex> lock(s.mutex);
    ready.swap(s.pending);
  }
  // Run outside the lock: the work may post more (it runs next pump) or take a while.
  for (std::function<void()>& work : ready) work();
  return ready.size();
}

size_t MainThreadQueue::PendingCount() {
  QueueState& s = State();
  const std::lock_guard<std::mutex> lock(s.mutex);
  return s.pending.size();
}

}  // namespace engine
