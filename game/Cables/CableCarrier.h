#pragma once
// Keeps a cable's rope as long, in proportion to the straight distance between its ends, as it
// was when the level began: sits on the moving end and lengthens or shortens the rope as the end
// moves, in steps of more than 0.1 world units.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCursor.h"

class CableCarrier : public engine::Component {
 public:
  /// The fixed end of the cable.
  engine::Ref<engine::Transform> startPoint;
  /// Changes the rope's length.
  engine::Ref<engine::RopeCursor> ropeCursor;
  /// The rope whose rest length is read.
  engine::Ref<engine::Rope> rope;

  template <class V>
  void Reflect(V& v) {
    v("startPoint", startPoint);
    v("ropeCursor", ropeCursor);
    v("rope", rope);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  float CurrentDistance() const;
  /// Takes the proportion rest length / distance, unless the ends are at the same point.
  void TakeRatio(float distance);

  /// Rest length per world unit of distance between the ends.
  float _lengthMultiplier = 0.0f;
  /// Distance between the ends at the last length change, world units.
  float _startDistance = 0.0f;
  /// False while ends that started at the same point have not yet been apart.
  bool _hasRatio = false;
};
