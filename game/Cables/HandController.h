#pragma once
// The tutorial hand: a cursor on a UI canvas that follows the finger, with a pressed picture while
// the finger is down. The game manager's handActive switch turns it off for the whole game.
//
// Showing and hiding a picture switches its Image component on or off, not its object, so a
// picture may sit on the hand's own object without stopping the hand.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/Image.h"

class HandController : public engine::Component {
 public:
  /// Hand picture while the finger is up.
  engine::Ref<engine::Image> normalHand;
  /// Hand picture while the finger is down.
  engine::Ref<engine::Image> handDown;
  /// The canvas whose rectangle the hand moves in.
  engine::Ref<engine::Canvas> parentCanvas;
  /// Camera that maps screen points into the canvas; left empty for a screen-overlay canvas.
  engine::CanvasCamera _camera;

  /// Whether the hand follows the finger; false for good once the game's hand switch is off.
  bool IsActive() const { return _isActive; }

  template <class V>
  void Reflect(V& v) {
    v("normalHand", normalHand);
    v("handDown", handDown);
    v("parentCanvas", parentCanvas);
    v("_camera", _camera);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowPressed(bool pressed);

  bool _isActive = true;
};
