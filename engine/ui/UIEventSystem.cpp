#include "engine/ui/UIEventSystem.h"

#include "engine/input/Input.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {
// Every scene takes pointer events into its UI from its first frame.
const bool kDefaultSystem = Scene::AddDefaultSystem<UIEventSystem>();
}  // namespace
namespace {

// Drawn on the screen itself: an overlay canvas, or a camera canvas that has no camera. A world
// canvas stays in the world even without a camera of its own (it is drawn through the main one).
bool OnScreen(const Canvas& c) {
  return c.renderMode == Canvas::RenderMode::ScreenSpaceOverlay ||
         (c.renderMode == Canvas::RenderMode::ScreenSpaceCamera && !c.eventCamera());
}

// Overlay canvases lie above every camera and world canvas, whatever their sorting orders.
bool DrawsBelow(const Canvas& a, uint64_t serialA, const Canvas& b, uint64_t serialB) {
  const bool overlayA = OnScreen(a);
  const bool overlayB = OnScreen(b);
  if (overlayA != overlayB) return !overlayA;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return serialA < serialB;
}

CanvasGroup::State StateAbove(const Transform& t) {
  return t.parent() ? CanvasGroup::EffectiveState(*t.parent()) : CanvasGroup::State{};
}

CanvasGroup::State StateAt(const GameObject& go, const CanvasGroup::State& inherited) {
  const CanvasGroup* group = go.GetComponent<CanvasGroup>();
  return group && group->enabled() ? group->Combine(inherited) : inherited;
}

}  // namespace

UIEventSystem::UIEventSystem(Scene& scene) : _scene(scene) {
  _canvases.reserve(16);
}

void UIEventSystem::AddCanvas(Canvas& canvas) {
  canvas._enableSerial = ++_nextSerial;
  for (const Ref<Canvas>& c : _canvases)
    if (c == &canvas) return;
  _canvases.emplace_back(canvas);
}

void UIEventSystem::RemoveCanvas(Canvas& canvas) {
  for (size_t i = 0; i < _canvases.size(); ++i) {
    if (_canvases[i] == &canvas) {
      _canvases.erase(_canvases.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

void UIEventSystem::OnComponentDestroyed(Component& component) {
  if (Canvas* canvas = dynamic_cast<Canvas*>(&component)) RemoveCanvas(*canvas);
}

void UIEventSystem::SortCanvases() {
  // Drop canvases that went without telling us, then an insertion sort: a handful of canvases,
  // nearly always in order already, and no allocation.
  for (size_t i = _canvases.size(); i-- > 0;)
    if (!_canvases[i]) _canvases.erase(_canvases.begin() + static_cast<std::ptrdiff_t>(i));
  for (size_t i = 1; i < _canvases.size(); ++i) {
    for (size_t j = i; j > 0; --j) {
      const Canvas& a = *_canvases[j - 1];
      const Canvas& b = *_canvases[j];
      if (!DrawsBelow(b, b._enableSerial, a, a._enableSerial)) break;
      std::swap(_canvases[j - 1], _canvases[j]);
    }
  }
}

void UIEventSystem::UpdateLayout() {
  SortCanvases();
  for (const Ref<Canvas>& ref : _canvases) {
    Canvas& canvas = *ref;
    if (!canvas.isRootCanvas()) continue;
    canvas.UpdateRootPlacement();
    RectTransform& root = canvas.rectTransform();
    // A change to a RectTransform re-places what lies below it at once; what the pass is for is
    // the rest: the root's rectangle (the screen, the scaler) and the shape of the tree (objects
    // added, moved, activated; components added, enabled). When neither changed since this tree
    // was last laid out, every Transform already stands where the layout would put it.
    const Rect rect = root.rect();
    const uint64_t version = _scene.structureVersion();
    if (canvas._laidOutAt == version && canvas._laidOutRect == rect) continue;
    root.RefreshLayout();
    canvas._laidOutAt = version;
    canvas._laidOutRect = rect;
  }
}

void UIEventSystem::RunStage(FrameStage stage) {
  if (stage == FrameStage::Input || stage == FrameStage::Draw) UpdateLayout();
  if (stage == FrameStage::PointerEvents && feedFromInput) FeedFromInput();
}

void UIEventSystem::FeedFromInput() {
  for (int i = 0; i < Input::touchCount(); ++i) {
    const Touch& t = Input::GetTouch(i);
    switch (t.phase) {
      case TouchPhase::Began: ProcessPointer(t.fingerId, t.position, PointerPhase::Down); break;
      case TouchPhase::Moved: ProcessPointer(t.fingerId, t.position, PointerPhase::Move); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: ProcessPointer(t.fingerId, t.position, PointerPhase::Up); break;
      case TouchPhase::Canceled: ProcessPointer(t.fingerId, t.position, PointerPhase::Cancel); break;
    }
  }
}

void UIEventSystem::GetRootCanvases(std::vector<Canvas*>& out) {
  SortCanvases();
  for (const Ref<Canvas>& c : _canvases)
    if (c->isRootCanvas()) out.push_back(c.Get());
}

// [SECTION] raycasts

Graphic* UIEventSystem::Raycast(const Vec2& screenPixels) {
  UpdateLayout();
  for (size_t i = _canvases.size(); i-- > 0;) {
    Canvas& canvas = *_canvases[i];
    if (!canvas.isRootCanvas() || !canvas.receivesPointer) continue;
    if (Graphic* hit = RaycastCanvas(canvas, screenPixels)) return hit;
  }
  return nullptr;
}

Graphic* UIEventSystem::RaycastCanvas(Canvas& canvas, const Vec2& screenPixels) {
  const CanvasCamera* camera = canvas.eventCamera();
  // A world canvas is only reachable through a camera; screen canvases without one are overlays.
  if (canvas.renderMode == Canvas::RenderMode::WorldSpace && !camera) return nullptr;
  return RaycastNode(canvas.transform(), StateAbove(canvas.transform()), screenPixels, camera);
}

Graphic* UIEventSystem::RaycastNode(Transform& node, const CanvasGroup::State& inherited,
                                    const Vec2& screenPixels, const CanvasCamera* camera) {
  GameObject& go = node.gameObject();
  if (!go.activeInHierarchy()) return nullptr;
  const CanvasGroup::State state = StateAt(go, inherited);
  // Children draw over their parent and later siblings over earlier ones: test from the top.
  // A group below one that blocks nothing may ignore its parents, so the walk goes on regardless.
  const std::vector<Transform*>& children = node.children();
  for (size_t i = children.size(); i-- > 0;)
    if (Graphic* hit = RaycastNode(*children[i], state, screenPixels, camera)) return hit;
  if (!state.blocksRaycasts) return nullptr;
  Graphic* graphic = go.GetComponent<Graphic>();
  if (graphic && graphic->enabled() && graphic->raycastTarget &&
      graphic->IsRaycastLocationValid(screenPixels, camera))
    return graphic;
  return nullptr;
}

bool UIEventSystem::IsPointerOverUI(const Vec2& screenPixels) {
  return Raycast(screenPixels) != nullptr;
}

// [SECTION] pointer and clicks

Button* UIEventSystem::ButtonOf(Graphic& hit) {
  // The nearest button on the hit object or above it takes the press, even one that is not
  // interactable: it swallows the press rather than handing it to a button further up.
  for (Transform* t = &hit.transform(); t; t = t->parent()) {
    Button* b = t->gameObject().GetComponent<Button>();
    if (b && b->IsActiveAndEnabled()) return b;
  }
  return nullptr;
}

UIEventSystem::Pointer* UIEventSystem::FindPointer(int pointerId, bool create) {
  for (Pointer& p : _pointers)
    if (p.id == pointerId) return &p;
  if (!create) return nullptr;
  for (Pointer& p : _pointers) {
    if (p.id == -1) {
      p.id = pointerId;
      return &p;
    }
  }
  return nullptr;
}

void UIEventSystem::ProcessPointer(int pointerId, const Vec2& screenPixels, PointerPhase phase) {
  Pointer* pointer = FindPointer(pointerId, phase == PointerPhase::Down);
  if (!pointer) return;
  Button* pressed = pointer->pressed.Get();
  switch (phase) {
    case PointerPhase::Down: {
      if (pressed) pressed->SetPressed(false);  // a press whose release we never saw
      Graphic* hit = Raycast(screenPixels);
      Button* button = hit ? ButtonOf(*hit) : nullptr;
      pointer->pressed = button && button->IsInteractable() ? button : nullptr;
      if (Button* b = pointer->pressed.Get()) b->SetPressed(true);
      break;
    }
    case PointerPhase::Move: {
      if (!pressed) break;
      Graphic* hit = Raycast(screenPixels);
      pressed->SetPressed(hit && ButtonOf(*hit) == pressed);
      break;
    }
    case PointerPhase::Up: {
      *pointer = Pointer{};
      if (!pressed) break;
      pressed->SetPressed(false);
      Graphic* hit = Raycast(screenPixels);
      if (hit && ButtonOf(*hit) == pressed && pressed->IsInteractable()) {
        if (!onAnyClick.IsEmpty()) onAnyClick.Invoke();
        pressed->onClick.Invoke();
      }
      break;
    }
    case PointerPhase::Cancel: {
      *pointer = Pointer{};
      if (pressed) pressed->SetPressed(false);
      break;
    }
  }
}

// [SECTION] drawing

void UIEventSystem::GetDrawList(std::vector<DrawItem>& out) {
  out.clear();
  UpdateLayout();
  for (const Ref<Canvas>& ref : _canvases) {
    const Canvas& canvas = *ref;
    if (!canvas.isRootCanvas()) continue;
    DrawNode(canvas.transform(), StateAbove(canvas.transform()), canvas, out);
  }
}

void UIEventSystem::DrawNode(const Transform& node, const CanvasGroup::State& inherited, const Canvas& root,
                             std::vector<DrawItem>& out) const {
  const GameObject& go = node.gameObject();
  if (!go.activeInHierarchy()) return;
  const CanvasGroup::State state = StateAt(go, inherited);
  const Graphic* graphic = go.GetComponent<Graphic>();
  if (graphic && graphic->enabled()) {
    if (const RectTransform* rt = graphic->rectTransform()) {
      DrawItem item;
      item.graphic = graphic;
      item.canvas = &root;
      item.corners = rt->GetWorldCorners();
      const Rgba tint = graphic->tint();
      const Rgba c = graphic->color;
      item.color = Rgba(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * state.alpha);
      out.push_back(item);
    }
  }
  for (const Transform* child : node.children()) DrawNode(*child, state, root, out);
}

}  // namespace engine
