#pragma once
// Picks a step of RenderQuality::Ladder() from measured frame times, so that a machine that
// cannot draw the full picture in a frame's budget (two cores and software GL) stays smooth,
// and one that can keeps the full picture. Pure logic: it is fed one frame time at a time and
// never reads a clock, so a table of times in a test says exactly what it does.
//
// Frames are judged in windows of `windowFrames`, after `settleFrames` have passed since the
// last change (a new render target or shader variant makes the first frames dear). When a
// window's 90th percentile is over budget it steps down one (two when it is over twice the
// budget); when it is under
// `headroom` x budget and the step has held for `holdFrames`, it steps up one. A step up that
// is over budget within `failFrames` goes back down and waits `retryFrames` before it tries
// again, twice as long after each failure, so it never flips between two steps.
//
// Where frames are paced (vsync, the browser's animation frames) a frame within budget
// measures the whole budget, so no room shows: after `probeFrames` without a miss it tries the
// step above anyway (and, when that holds, the next one after `holdFrames`), under the same
// doubling wait. The over-budget line sits a little above the budget for the same reason: a
// paced frame that misses takes two periods.

#include <array>
#include <cstdint>

#include "engine/render/RenderQuality.h"

namespace engine {

class QualityController {
 public:
  struct Settings {
    /// What a frame may take, milliseconds (one frame at 60 Hz).
    double budgetMs = 1000.0 / 60.0;
    /// Over budget means a window's 90th percentile above budget x this.
    double overFactor = 1.1;
    /// Room to step up: a window's 90th percentile below budget x this.
    double headroom = 0.6;
    int windowFrames = 20;
    int settleFrames = 6;
    int holdFrames = 120;
    int failFrames = 600;
    int retryFrames = 600;
    int maxRetryFrames = 600 * 32;
    int probeFrames = 1800;
    /// The cheapest step it may go down to.
    int lowestStep = RenderQuality::kSteps - 1;
  };
  static constexpr int kMaxWindow = 64;

  QualityController() : QualityController(Settings{}) {}
  explicit QualityController(const Settings& settings, int startStep = 0);

  /// Feeds the time of one frame (update, draw and present), milliseconds. True when the step
  /// changed; step() is then the new one.
  bool AddFrame(double frameMs);

  int step() const { return _step; }
  const RenderQuality& quality() const { return RenderQuality::Ladder()[static_cast<size_t>(_step)]; }
  /// The last judged window's 90th percentile, milliseconds (0 before the first).
  double lastP90() const { return _lastP90; }
  /// Steps taken so far, down and up.
  int changes() const { return _changes; }
  const Settings& settings() const { return _settings; }

 private:
  void Change(int step);

  Settings _settings;
  int _step = 0;
  int64_t _frame = 0;          // frames fed
  int64_t _changedAt = 0;      // frame of the last change
  int64_t _upAt = -1;          // frame of the last step up, -1 when the last change was down
  int64_t _upBlockedUntil = 0;
  bool _upHeld = false;        // the last change was a step up that held
  int _retry = 0;
  int _count = 0;
  std::array<double, kMaxWindow> _window{};
  double _lastP90 = 0.0;
  int _changes = 0;
};

}  // namespace engine
