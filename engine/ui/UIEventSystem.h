#pragma once
// The scene's UI service: keeps the canvases, lays them out, finds what the pointer is over and
// turns pointer presses into button clicks.
//
// Pointer events come in explicitly (the input layer feeds them): ProcessPointer(id, pixels,
// phase), pixels with the origin at the bottom-left and y up. A click runs inside the call that
// reports the release, so when the input layer feeds this at the start of the frame, click
// handlers run before the frame's Start and Update hooks.
//
// What the pointer hits: canvases from the top (overlay above camera and world canvases; higher
// sortingOrder above lower; later enabled above earlier), and inside a canvas the hierarchy from
// the top (a child above its parent, a later sibling above an earlier one). The first Graphic that
// is enabled on an active object, has raycastTarget on, lies under no CanvasGroup that blocks no
// raycasts and contains the point is the hit. A hit that is not part of a button still hides
// everything below it: a full-screen image is how a curtain stops clicks.
//
// Layout passes run at the Input stage (before the frame's hooks) and at the Draw stage (after
// LateUpdate), and at the start of every pointer query, so hits always see the current layout.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Button;
class Canvas;
class Graphic;

class UIEventSystem final : public SceneSystem {
 public:
  enum class PointerPhase { Down, Move, Up, Cancel };

  /// One graphic to draw, bottom first. The pointers are valid for the current frame only.
  struct DrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas it is drawn on
    std::array<Vec3, 4> corners{};   // world space, as RectTransform::GetWorldCorners
    Rgba color;                      // colour times tint, alpha times the effective group alpha
  };

  /// Most pointers followed at once (fingers); further ones are ignored until one lifts.
  static constexpr int MaxPointers = 10;

  explicit UIEventSystem(Scene& scene);

  /// Feeds one pointer event. A Down presses the button the topmost hit belongs to (if it is
  /// interactable); the matching Up clicks it when the topmost hit there belongs to the same
  /// button and it is still interactable. Cancel forgets the press.
  void ProcessPointer(int pointerId, const Vec2& screenPixels, PointerPhase phase);
  /// When true (the default), the touches of engine::Input are fed to ProcessPointer at the
  /// PointerEvents stage of every frame, so the UI sees exactly what the game's hooks see.
  bool feedFromInput = true;
  /// Invoked for every click of every button, just before that button's own onClick (the
  /// game's click sound).
  Event<> onAnyClick;
  /// True when some raycast target of the UI lies under the point (the game does not start a
  /// drag in the world then).
  bool IsPointerOverUI(const Vec2& screenPixels);
  /// The topmost raycast target under the point, or nullptr. Valid for this frame only.
  Graphic* Raycast(const Vec2& screenPixels);

  /// Places the screen-space root canvases for the current screen and re-lays out every
  /// RectTransform under the canvases.
  void UpdateLayout();
  /// Fills `out` (cleared first; its capacity is reused) with every graphic in draw order.
  void GetDrawList(std::vector<DrawItem>& out);
  /// Root canvases, bottom first.
  void GetRootCanvases(std::vector<Canvas*>& out);

  void RunStage(FrameStage stage) override;
  void OnComponentDestroyed(Component& component) override;

 private:
  void FeedFromInput();
  friend class Canvas;
  struct Pointer {
    int id = -1;  // -1: free slot
    Ref<Button> pressed;
  };

  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void SortCanvases();
  Pointer* FindPointer(int pointerId, bool create);
  Graphic* RaycastCanvas(Canvas& canvas, const Vec2& screenPixels);
  Graphic* RaycastNode(Transform& node, const CanvasGroup::State& inherited, const Vec2& screenPixels,
                       const struct CanvasCamera* camera);
  void DrawNode(const Transform& node, const CanvasGroup::State& inherited, const Canvas& root,
                std::vector<DrawItem>& out) const;
  static Button* ButtonOf(Graphic& hit);

  Scene& _scene;
  std::vector<Ref<Canvas>> _canvases;  // bottom first after SortCanvases
  std::array<Pointer, MaxPointers> _pointers{};
  uint64_t _nextSerial = 0;
};

}  // namespace engine

CHARGELOT_ENUM_NAMES(engine::UIEventSystem::PointerPhase, {engine::UIEventSystem::PointerPhase::Down, "Down"},
                     {engine::UIEventSystem::PointerPhase::Move, "Move"},
                     {engine::UIEventSystem::PointerPhase::Up, "Up"},
                     {engine::UIEventSystem::PointerPhase::Cancel, "Cancel"});
