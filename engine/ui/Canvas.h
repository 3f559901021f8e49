#pragma once
// The root of a piece of UI: how its rectangle maps to the screen or the world, and which canvas
// lies on top of which.
//
// A root canvas (no Canvas above it) in ScreenSpaceOverlay mode spans the screen: its Transform
// is placed each layout pass so that world units are screen pixels (origin bottom-left), and its
// RectTransform is the screen size in canvas units (pixels / scale factor of a CanvasScaler on the
// same object). In ScreenSpaceCamera mode the canvas stands `planeDistance` in front of
// `worldCamera`, facing the same way and sized to fill its view; without a live camera it behaves
// as an overlay. A WorldSpace canvas is placed by its own Transform and RectTransform like any
// object; pointer events reach it only through `worldCamera`.
//
// A Canvas below another canvas is only a grouping inside its root: its sorting order is not used.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasCamera.h"
#include "engine/ui/Rect.h"

namespace engine {

class CanvasScaler;
class RectTransform;

class Canvas final : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// Higher draws on top and receives the pointer first. Overlay canvases always lie above camera
  /// and world canvases; equal orders stack in the order the canvases were enabled.
  int sortingOrder = 0;
  /// ScreenSpaceCamera: the camera the canvas stands in front of. WorldSpace: the camera that
  /// turns pointer positions into rays for this canvas.
  CanvasCamera worldCamera;
  /// ScreenSpaceCamera: distance in world units from the camera to the canvas plane.
  float planeDistance = 100.0f;
  /// When false the pointer passes through this canvas as if it were not there.
  bool receivesPointer = true;

  /// True when no active Canvas lies above this one.
  bool isRootCanvas() const;
  /// The root canvas this one belongs to (itself when it is a root).
  Canvas& rootCanvas();
  /// Pixels per canvas unit (1 for a WorldSpace canvas and when no CanvasScaler sits here).
  float scaleFactor() const;
  /// The screen's size in canvas units: the rectangle of a screen-space root canvas.
  Vec2 ScreenSizeInCanvasUnits() const;
  /// True when the canvas's own Transform and rectangle follow the screen (a screen-space root).
  bool IsDrivenByScreen() const;
  /// The camera pointer positions go through for this canvas: nullptr for an overlay (screen
  /// pixels are its world units) and when the camera is missing.
  const CanvasCamera* eventCamera() const;
  /// True when the canvas draws in screen pixels above the world: ScreenSpaceOverlay, or
  /// ScreenSpaceCamera without a live camera. World canvases never are, camera or not.
  bool IsOverlay() const;
  /// The RectTransform of this object, added if the object has none yet.
  RectTransform& rectTransform();
  /// Places a screen-space root canvas for the current screen size and camera. The UI system
  /// calls it each layout pass; nothing happens for world and nested canvases.
  void UpdateRootPlacement();

  template <class V>
  void Reflect(V& v) {
    v("renderMode", renderMode);
    v("sortingOrder", sortingOrder);
    v("worldCamera", worldCamera);
    v("planeDistance", planeDistance);
    v("receivesPointer", receivesPointer);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class UIEventSystem;
  /// Finds the root canvas and the CanvasScaler again when the scene's structure changed.
  void RefreshLookups() const;

  uint64_t _enableSerial = 0;  // ties of sorting order: the later enabled lies on top

  // Look-ups along the hierarchy as of scene structure version `_lookedUpAt` (0: never): the
  // root canvas (empty when this is the root) and a CanvasScaler on this object.
  mutable uint64_t _lookedUpAt = 0;
  mutable Ref<Canvas> _root;
  mutable Ref<CanvasScaler> _scaler;

  // The layout pass of the UI system: what this root canvas's tree was last laid out for.
  uint64_t _laidOutAt = 0;
  Rect _laidOutRect;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::Canvas::RenderMode,
                     {engine::Canvas::RenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                     {engine::Canvas::RenderMode::ScreenSpaceCamera, "ScreenSpaceCamera"},
                     {engine::Canvas::RenderMode::WorldSpace, "WorldSpace"});
