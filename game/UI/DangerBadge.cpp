#include "game/UI/DangerBadge.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentFormats.h"
#include "game/Cars/CarController.h"
#include "game/Levels/LevelManager.h"

CHARGELOT_COMPONENT(UI::DangerBadge, "DangerBadge");

namespace UI {

bool DangerBadge::IsShown() const {
  const engine::GameObject* b = badge.Get();
  return b && b->activeSelf();
}

LevelManager* DangerBadge::CurrentLevel() {
  LevelManager* level = _level.Get();
  if (level && !level->IsDestroyRequested()) return level;
  level = scene().FindObjectOfType<LevelManager>();
  if (level && level->IsDestroyRequested()) level = nullptr;  // the old level, going this frame
  _level = level;
  return level;
}

void DangerBadge::Update() {
  const LevelManager* level = CurrentLevel();
  const bool shown = level && level->isCarDestroyed;
  if (engine::GameObject* b = badge.Get(); b && b->activeSelf() != shown) b->SetActive(shown);
  bool pulsing = false;
  if (shown) {
    scene().FindObjectsOfType(_cars);
    for (const CarController* car : _cars) pulsing = pulsing || car->IsOverVolted();
    _cars.clear();  // no pointer kept past the frame
  }
  engine::Transform* target = pulseTarget ? pulseTarget.Get() : &transform();
  if (!pulsing && !_pulsing) return;
  _pulsing = pulsing;
  _pulseTime = pulsing ? _pulseTime + engine::Time::UnscaledDeltaTime() : 0.0f;
  // Three beats a second, to 1.1 times the size (clear of the pills beside it); back to the
  // authored size when it stops.
  const float beat = std::abs(std::sin(_pulseTime * 3.0f * engine::Math::Pi));
  target->SetLocalScale(engine::Vec3(pulsing ? 1.0f + 0.1f * beat : 1.0f));
}

}  // namespace UI
