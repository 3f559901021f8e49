#pragma once
// A five-pointed star on the UI, lit (earned) or not. The renderer has no star picture, so the
// star is drawn as five diamonds, one per point: each runs from the point's tip through the star's
// centre to the inner corner opposite, so together they cover exactly the star's outline. The
// diamonds are child objects made when the component is created (or when a cleared star is shown
// again), sized to the star's rectangle. Every laid-out object costs a little each frame, so a
// screen that is off can Clear its stars.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"

namespace UI {

class StarIcon : public engine::Component {
 public:
  /// Colour of an earned star.
  engine::Rgba litColor{1.0f, 0.788f, 0.251f, 1.0f};
  /// Colour of a star not earned.
  engine::Rgba unlitColor{0.86f, 0.88f, 0.92f, 1.0f};
  /// Whether the star shows earned.
  bool lit = false;

  void SetLit(bool value);
  /// Lights the star with a pop (grows past its size and settles) after `delay` seconds of game
  /// time; a pop already under way is replaced.
  void Pop(float delay);
  /// Stops a pending pop and shows the star at its size, lit as given.
  void Show(bool value);
  /// Removes the diamonds (at the end of the frame) until the star is shown again.
  void Clear();

  template <class V>
  void Reflect(V& v) {
    v("litColor", litColor);
    v("unlitColor", unlitColor);
    v("lit", lit);
  }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Build();
  void Paint();

  std::array<engine::Ref<engine::Image>, 5> _points;
  engine::TweenHandle _pop;
};

}  // namespace UI
