/*
 * Polls the key-value store every frame until it reports that saving fails, then runs a single
 * banner through its canvas group's alpha: full, fading, then left at zero.
 */
#include "game/UI/SaveFailureNotice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentFormats.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/CanvasGroup.h"

CHARGELOT_COMPONENT(UI::SaveFailureNotice, "SaveFailureNotice");

namespace UI {
namespace {

engine::CanvasGroup& GroupOf(engine::Component& component) {
  engine::CanvasGroup* group = component.GetComponent<engine::CanvasGroup>();
  return group ? *group : component.gameObject().AddComponent<engine::CanvasGroup>();
}

}  // namespace

void SaveFailureNotice::Awake() {
  engine::CanvasGroup& group = GroupOf(*this);
  group.alpha = 0.0f;
  group.interactable = false;
  group.blocksRaycasts = false;
}

void SaveFailureNotice::Update() {
  if (!_shown) {
    // The store says so once; a second banner would only nag.
    if (!engine::KeyValueStore::Default().TakeSavingFailsNotice()) return;
    _shown = true;
    _elapsed = 0.0f;
    GroupOf(*this).alpha = 1.0f;
    return;
  }
  // This tests the time before the current step, so the frame that passes the end still writes
  // alpha 0 before updates go idle.
  if (_elapsed > showSeconds + fadeSeconds) return;
  _elapsed += engine::Time::UnscaledDeltaTime();
  const float fading = _elapsed - showSeconds;
  // With 6 and 0.5 seconds, 6.25 elapsed gives alpha 0.5; the floor prevents division by zero.
  GroupOf(*this).alpha = fading <= 0.0f ? 1.0f : std::max(0.0f, 1.0f - fading / std::max(fadeSeconds, 1e-3f));
}

}  // namespace UI
