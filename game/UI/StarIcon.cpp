#include "game/UI/StarIcon.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentFormats.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"

CHARGELOT_COMPONENT(UI::StarIcon, "StarIcon");

namespace UI {
namespace {

// A regular star's inner corners lie at 0.382 of its radius (1 / golden ratio squared). A point's
// diamond reaches from the tip (radius 1) to the inner corner opposite (0.382 on the far side),
// and is widest across the two inner corners beside the point: 2 * 0.382 * sin 36 deg.
constexpr float kInner = 0.381966f;
constexpr float kLength = 1.0f + kInner;           // tip to opposite inner corner
constexpr float kCentre = (1.0f - kInner) * 0.5f;  // the diamond's middle, from the star's centre
const float kWidth = 2.0f * kInner * std::sin(36.0f * 3.14159265f / 180.0f);
constexpr float kSquare = 100.0f;  // side of the square each diamond is squashed from

engine::RectTransform& CentredRect(engine::GameObject& go, const engine::Vec2& size) {
  engine::RectTransform& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(engine::Vec2(0.0f));
  return rect;
}
}  // namespace

void StarIcon::Awake() {
  Build();
  Paint();
}

void StarIcon::OnDestroy() {
  _pop.Kill();
}

void StarIcon::Build() {
  if (_points[0]) return;
  const engine::RectTransform* own = GetComponent<engine::RectTransform>();
  const engine::Vec2 size = own ? own->sizeDelta() : engine::Vec2(100.0f);
  const float radius = 0.5f * std::min(std::abs(size.x), std::abs(size.y));
  const float diagonal = kSquare * std::sqrt(2.0f);
  engine::Scene& world = scene();
  for (int i = 0; i < 5; ++i) {
    // Point i looks up, then every 72 degrees round.
    const float degrees = 72.0f * static_cast<float>(i);
    const float radians = degrees * 3.14159265f / 180.0f;
    // The point turns and squashes the square inside it: a square turned 45 degrees, then
    // stretched along the point, is the diamond.
    engine::GameObject& point = world.CreateGameObject("StarPoint", &transform());
    engine::RectTransform& pointRect = CentredRect(point, engine::Vec2(0.0f));
    pointRect.SetAnchoredPosition(engine::Vec2(-std::sin(radians), std::cos(radians)) * (kCentre * radius));
    point.transform().SetLocalRotation(engine::Math::AngleAxis(degrees, engine::Math::Forward));
    point.transform().SetLocalScale(
        engine::Vec3(kWidth * radius / diagonal, kLength * radius / diagonal, 1.0f));
    engine::GameObject& diamond = world.CreateGameObject("StarPointFill", &point.transform());
    CentredRect(diamond, engine::Vec2(kSquare));
    diamond.transform().SetLocalRotation(engine::Math::AngleAxis(45.0f, engine::Math::Forward));
    engine::Image& image = diamond.AddComponent<engine::Image>();
    image.sprite = "rect";
    image.raycastTarget = false;
    _points[static_cast<size_t>(i)] = &image;
  }
}

void StarIcon::Paint() {
  for (const engine::Ref<engine::Image>& point : _points)
    if (engine::Image* image = point.Get()) image->color = lit ? litColor : unlitColor;
}

void StarIcon::SetLit(bool value) {
  lit = value;
  Build();
  Paint();
}

void StarIcon::Clear() {
  _pop.Kill();
  for (engine::Ref<engine::Image>& point : _points) {
    // The diamond's parent is the point: the whole point goes.
    if (engine::Image* image = point.Get()) engine::Destroy(image->transform().parent()->gameObject());
    point.Reset();
  }
}

void StarIcon::Show(bool value) {
  _pop.Kill();
  engine::Tween::KillTweensOf(transform());
  transform().SetLocalScale(engine::Vec3(1.0f));
  SetLit(value);
}

void StarIcon::Pop(float delay) {
  Show(false);
  const engine::Ref<StarIcon> self(this);
  _pop =
      engine::Tween::DelayedCall(delay, [self] {
        StarIcon* star = self.Get();
        if (!star) return;
        star->SetLit(true);
        engine::Transform& t = star->transform();
        t.SetLocalScale(engine::Vec3(0.4f));
        engine::Tween::Scale(t, 1.3f, 0.18f).SetEase(engine::Ease::OutQuad).SetLink(*star).OnComplete([self] {
          if (StarIcon* s = self.Get())
            engine::Tween::Scale(s->transform(), 1.0f, 0.14f).SetEase(engine::Ease::InOutSine).SetLink(*s);
        });
      }).SetLink(*this);
}

}  // namespace UI
