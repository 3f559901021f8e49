#pragma once
// The tutorial hand: a cursor on a UI canvas that follows the finger, with a pressed picture while
// the finger is down. The game manager's handActive switch turns it off for the whole game. The
// hand shows during gameplay only: over the menu or the result and no-connection screens a
// cursor has nothing to teach.
//
// With a ghost set up (ghostHand, ghostFrom, ghostTo) it also teaches the first move: from
// ghostDelay seconds into gameplay until the player first picks a plug up, a ghost hand presses
// on ghostFrom (the plug), drags to ghostTo (the car's socket) and lets go, in a slow loop.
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
  /// The ghost's picture (a child of the canvas, apart from the hand); none: no ghost.
  engine::Ref<engine::Image> ghostHand;
  /// Where the ghost's drag starts and ends, in the world (a plug, a socket).
  engine::Ref<engine::Transform> ghostFrom;
  engine::Ref<engine::Transform> ghostTo;
  /// Seconds of gameplay before the ghost first shows (the car backs in meanwhile).
  float ghostDelay = 2.5f;
  /// Seconds one drag of the ghost takes; a loop adds a press before and a pause after it.
  float ghostDuration = 1.6f;

  /// Whether the hand follows the finger; false for good once the game's hand switch is off.
  bool IsActive() const { return _isActive; }
  /// True while the ghost hand is on screen.
  bool IsGhostShown() const;
  /// True once the player has picked a plug up: the ghost has done its job and stays away.
  bool IsGhostDone() const { return _ghostDone; }

  template <class V>
  void Reflect(V& v) {
    v("normalHand", normalHand);
    v("handDown", handDown);
    v("parentCanvas", parentCanvas);
    v("_camera", _camera);
    v("ghostHand", ghostHand);
    v("ghostFrom", ghostFrom);
    v("ghostTo", ghostTo);
    v("ghostDelay", ghostDelay);
    v("ghostDuration", ghostDuration);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  void ShowPressed(bool pressed);
  /// Moves the ghost along its loop, or hides it.
  void UpdateGhost(bool inGameplay);
  /// Places `target` (an object on the canvas) over a screen point.
  bool PlaceAt(engine::Transform& target, const engine::Vec2& screen) const;

  bool _isActive = true;
  bool _ghostDone = false;
  float _ghostTime = 0.0f;  // seconds of gameplay the ghost has waited and played
};
