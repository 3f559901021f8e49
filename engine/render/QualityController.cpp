#include "engine/render/QualityController.h"

#include <algorithm>

namespace engine {

QualityController::QualityController(const Settings& settings, int startStep) : _settings(settings) {
  _settings.windowFrames = std::clamp(_settings.windowFrames, 1, kMaxWindow);
  _settings.lowestStep = std::clamp(_settings.lowestStep, 0, RenderQuality::kSteps - 1);
  _step = std::clamp(startStep, 0, _settings.lowestStep);
  _retry = _settings.retryFrames;
}

bool QualityController::AddFrame(double frameMs) {
  ++_frame;
  if (_frame - _changedAt <= _settings.settleFrames) return false;
  _window[static_cast<size_t>(_count++)] = frameMs;
  if (_count < _settings.windowFrames) return false;
  // The window is judged and begun again: each frame counts in one judgement only.
  const auto n = static_cast<size_t>(_count);
  _count = 0;
  const size_t k = std::min(n - 1, (n * 9 + 9) / 10 - 1);  // the 90th percentile's rank
  std::nth_element(_window.begin(), _window.begin() + static_cast<std::ptrdiff_t>(k),
                   _window.begin() + static_cast<std::ptrdiff_t>(n));
  _lastP90 = _window[k];

  if (_lastP90 > _settings.budgetMs * _settings.overFactor) {
    _upHeld = false;
    if (_step >= _settings.lowestStep) return false;
    if (_upAt >= 0 && _frame - _upAt <= _settings.failFrames) {
      // The step up did not hold: stay below it for longer each time.
      _upBlockedUntil = _frame + _retry;
      _retry = std::min(_retry * 2, _settings.maxRetryFrames);
    }
    // Twice the budget is more than one step saves: two at once.
    const int down = _lastP90 > 2.0 * _settings.budgetMs * _settings.overFactor ? 2 : 1;
    Change(std::min(_step + down, _settings.lowestStep));
    _upAt = -1;
    return true;
  }
  if (_upAt >= 0 && _frame - _upAt > _settings.failFrames) {
    _retry = _settings.retryFrames;  // the last step up held
    _upAt = -1;
    _upHeld = true;
  }
  const int64_t since = _frame - _changedAt;
  const bool room = _lastP90 < _settings.budgetMs * _settings.headroom && since >= _settings.holdFrames;
  const bool probe = since >= (_upHeld ? _settings.holdFrames : _settings.probeFrames);
  if (_step > 0 && (room || probe) && _frame >= _upBlockedUntil) {
    Change(_step - 1);
    _upAt = _frame;
    return true;
  }
  return false;
}

void QualityController::Change(int step) {
  _step = step;
  _changedAt = _frame;
  _count = 0;
  ++_changes;
}

}  // namespace engine
