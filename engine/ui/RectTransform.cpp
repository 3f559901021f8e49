#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

Vec2 LerpVec(const Vec2& a, const Vec2& b, const Vec2& t) {
  return a + (b - a) * t;
}
}  // namespace

void RectTransform::SetAnchorMin(const Vec2& v) {
  TakeTransformMoves();
  _anchorMin = v;
  LayoutChanged();
}

void RectTransform::SetAnchorMax(const Vec2& v) {
  TakeTransformMoves();
  _anchorMax = v;
  LayoutChanged();
}

void RectTransform::SetAnchors(const Vec2& min, const Vec2& max) {
  TakeTransformMoves();
  _anchorMin = min;
  _anchorMax = max;
  LayoutChanged();
}

void RectTransform::SetPivot(const Vec2& v) {
  if (v == _pivot) return;
  TakeTransformMoves();
  _pivot = v;
  LayoutChanged();
}

Vec2 RectTransform::anchoredPosition() const {
  TakeTransformMoves();
  return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(const Vec2& v) {
  TakeTransformMoves();
  _anchoredPosition = v;
  if (!parentRectTransform()) {
    // A root is placed by its Transform: the anchored position is written there.
    const Vec3 local = transform().localPosition();
    transform().SetLocalPosition(Vec3(v, local.z));
  }
  WriteTransform();  // children keep their place relative to this rectangle
}

void RectTransform::SetSizeDelta(const Vec2& v) {
  TakeTransformMoves();
  _sizeDelta = v;
  LayoutChanged();
}

void RectTransform::RefreshLookups() const {
  const uint64_t version = scene().structureVersion();
  if (_lookedUpAt == version) return;
  const Transform* parent = transform().parent();
  _parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
  _canvas = GetComponent<Canvas>();
  _lookedUpAt = version;
}

RectTransform* RectTransform::parentRectTransform() const {
  RefreshLookups();
  return _parentRect.Get();
}

const Canvas* RectTransform::ScreenCanvas() const {
  RefreshLookups();
  const Canvas* canvas = _canvas.Get();
  return canvas && canvas->enabled() && canvas->IsDrivenByScreen() ? canvas : nullptr;
}

Rect RectTransform::rect() const {
  Vec2 size(0.0f);
  if (const Canvas* canvas = ScreenCanvas()) {
    size = canvas->ScreenSizeInCanvasUnits();
  } else {
    const RectTransform* parent = parentRectTransform();
    const Vec2 parentSize = parent ? parent->rect().size() : Vec2(0.0f);
    size = parentSize * (_anchorMax - _anchorMin) + _sizeDelta;
  }
  return Rect(-_pivot * size, size);
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = parentRectTransform();
  if (!parent) return Vec2(0.0f);
  const Rect p = parent->rect();
  return p.min() + p.size() * LerpVec(_anchorMin, _anchorMax, _pivot);
}

Rect RectTransform::RectInParentSpace() const {
  const Rect own = rect();
  return Rect(AnchorReference() + anchoredPosition() + own.min(), own.size());
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
  const Rect r = rect();
  return {Vec3(r.xMin(), r.yMin(), 0.0f), Vec3(r.xMin(), r.yMax(), 0.0f), Vec3(r.xMax(), r.yMax(), 0.0f),
          Vec3(r.xMax(), r.yMin(), 0.0f)};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
  std::array<Vec3, 4> corners = GetLocalCorners();
  const Mat4 m = transform().localToWorldMatrix();
  for (Vec3& c : corners) c = Vec3(m * Vec4(c, 1.0f));
  return corners;
}

void RectTransform::TakeTransformMoves() const {
  if (!_hasWritten) return;
  const Vec3 local = transform().localPosition();
  const Vec2 now(local.x, local.y);
  if (now == _writtenLocal) return;
  // The anchor reference has not moved since the last write (a change to it writes at once), so
  // the Transform's move is exactly the anchored position's move.
  _anchoredPosition += now - _writtenLocal;
  _writtenLocal = now;
}

void RectTransform::WriteTransform() {
  if (ScreenCanvas()) return;  // the canvas places itself
  if (!parentRectTransform()) {
    // A root with no rectangle above it (a world canvas, a label standing in the level) is placed
    // by its Transform, as authored: its anchored position is the Transform's x and y.
    const Vec3 local = transform().localPosition();
    _anchoredPosition = Vec2(local.x, local.y);
    _writtenLocal = _anchoredPosition;
    _hasWritten = true;
    return;
  }
  const Vec2 target = AnchorReference() + _anchoredPosition;
  const Vec3 local = transform().localPosition();
  if (local.x != target.x || local.y != target.y) transform().SetLocalPosition(Vec3(target, local.z));
  _writtenLocal = target;
  _hasWritten = true;
}

void RectTransform::LayoutChanged() {
  WriteTransform();
  for (Transform* child : transform().children())
    if (RectTransform* rt = child->gameObject().GetComponent<RectTransform>()) rt->RefreshLayout();
}

void RectTransform::RefreshLayout() {
  TakeTransformMoves();
  LayoutChanged();
}

void RectTransform::Awake() {
  // The authored anchored position decides, whatever the loaded or copied Transform says (a root
  // keeps its Transform's place instead: nothing above it to anchor to).
  _hasWritten = false;
  WriteTransform();
}

}  // namespace engine
