/*
 * Works out a canvas's root and scale factor, and from them places a screen-driven root in the
 * world. The hierarchy look-ups are cached against the scene's structure version, so methods that
 * read the cached references call RefreshLookups first. Placement then combines the screen size,
 * the scale factor and the camera into a position, rotation and scale. Enabling and disabling
 * register the canvas with the UI event system and remove it.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {
void Canvas::RefreshLookups() const {
  // Whether a canvas lies above depends on parents, on which objects are active and on which
  // canvases are enabled: all of them change the scene's structure version.
  const uint64_t version = scene().structureVersion();
  if (_lookedUpAt == version) return;
  Canvas* root = nullptr;
  for (const Transform* t = transform().parent(); t; t = t->parent()) {
    Canvas* c = t->gameObject().GetComponent<Canvas>();
    // The walk goes on past a match, so the outermost enabled canvas on an active object wins, not
    // the nearest.
    if (c && c->enabled() && t->gameObject().activeInHierarchy()) root = c;
  }
  _root = root;
  _scaler = GetComponent<CanvasScaler>();
  _lookedUpAt = version;
}

bool Canvas::isRootCanvas() const {
  RefreshLookups();
  return !_root.Get();
}

Canvas& Canvas::rootCanvas() {
  RefreshLookups();
  Canvas* root = _root.Get();
  return root ? *root : *this;
}

float Canvas::scaleFactor() const {
  if (renderMode == RenderMode::WorldSpace) return 1.0f;
  RefreshLookups();
  const CanvasScaler* scaler = _scaler.Get();
  if (!scaler || !scaler->enabled()) return 1.0f;
  const float s = scaler->ComputeScaleFactor(
      Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
  // ScreenSizeInCanvasUnits divides by this result, so a zero, negative or NaN factor falls back
  // to 1.
  return s > 0.0f ? s : 1.0f;
}

Vec2 Canvas::ScreenSizeInCanvasUnits() const {
  return Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / scaleFactor();
}

bool Canvas::IsDrivenByScreen() const {
  return renderMode != RenderMode::WorldSpace && isRootCanvas();
}

const CanvasCamera* Canvas::eventCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay || !worldCamera.IsValid()) return nullptr;
  return &worldCamera;
}

bool Canvas::IsOverlay() const {
  return renderMode == RenderMode::ScreenSpaceOverlay ||
         (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera.IsValid());
}

RectTransform& Canvas::rectTransform() {
  if (RectTransform* rt = GetComponent<RectTransform>()) return *rt;
  return gameObject().AddComponent<RectTransform>();
}

void Canvas::UpdateRootPlacement() {
  if (!IsDrivenByScreen()) return;
  RectTransform& rt = rectTransform();
  // Both branches below compute the centre of the screen or view, so the pivot has to be the
  // centre too.
  rt.SetPivot(Vec2(0.5f));
  Transform& t = transform();
  const Vec2 units = ScreenSizeInCanvasUnits();
  Vec3 position(0.0f);
  Quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  float worldPerUnit = 1.0f;
  if (const CanvasCamera* camera = eventCamera(); camera && renderMode == RenderMode::ScreenSpaceCamera) {
    const Transform& cam = *camera->transform;
    rotation = cam.rotation();
    position = cam.position() + rotation * Vec3(0.0f, 0.0f, planeDistance);
    // Fits the canvas height to the view: a view 20 units high over 540 canvas units gives about
    // 0.037 world units each.
    worldPerUnit = camera->ViewHeightAt(planeDistance) / units.y;
  } else {
    // Overlay: world units are pixels, the canvas centre is the screen centre.
    position =
        Vec3(static_cast<float>(Screen::Width()) * 0.5f, static_cast<float>(Screen::Height()) * 0.5f, 0.0f);
    worldPerUnit = scaleFactor();
  }
  t.SetPositionAndRotation(position, rotation);
  Vec3 parentScale(1.0f);
  if (t.parent()) parentScale = t.parent()->lossyScale();
  // Cancels the parent's scale so that the world scale comes out as worldPerUnit: 2 under a parent
  // scaled by 4 is stored as 0.5.
  t.SetLocalScale(Vec3(worldPerUnit) / parentScale);
}

void Canvas::OnEnable() {
  scene().System<UIEventSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
  // The system may be absent here, and then there is no registration to undo.
  if (UIEventSystem* ui = scene().FindSystem<UIEventSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
