#pragma once
// The authored timing of one coin flight.

namespace UI {

struct MoveData {
  /// Largest pop-out distance, canvas units; the smallest is a tenth of it.
  float spawnRange = 500.0f;
  /// Seconds of the pop-out move.
  float spawnDuration = 0.5f;
  /// Seconds of the flight into the counter (the field keeps its authored spelling).
  float UIMoveDurtaion = 1.3f;
  /// Seconds of the coin's growth from nothing to its normal size.
  float scaleDuration = 1.5f;

  template <class V>
  void Reflect(V& v) {
    v("spawnRange", spawnRange);
    v("spawnDuration", spawnDuration);
    v("UIMoveDurtaion", UIMoveDurtaion);
    v("scaleDuration", scaleDuration);
  }
};

}  // namespace UI
