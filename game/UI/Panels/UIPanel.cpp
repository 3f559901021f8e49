#include "game/UI/Panels/UIPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UIPanel, "UIPanel");

engine::CanvasGroup& UIPanel::canvasGroup() {
  if (engine::CanvasGroup* cached = _canvasGroup.Get()) return *cached;
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (!group) group = &gameObject().AddComponent<engine::CanvasGroup>();
  _canvasGroup = group;
  return *group;
}

void UIPanel::ShowPanel() {
  _isShown = true;
  OnShowPanel();
  if (!OnPanelShown.IsEmpty()) OnPanelShown.Invoke();
}

void UIPanel::HidePanel(bool faded) {
  _isShown = false;
  OnHidePanel(faded);
  if (!OnPanelHidden.IsEmpty()) OnPanelHidden.Invoke();
}

void UIPanel::OnShowPanel() {
  if (isFaded) {
    StartFade(1.0f);  // input stays as it is until the fade ends
    return;
  }
  StopFade();
  canvasGroup().alpha = 1.0f;
  SetInteractions();
}

void UIPanel::OnHidePanel(bool faded) {
  if (isFaded && faded) {
    StartFade(0.0f);
  } else {
    StopFade();
    canvasGroup().alpha = 0.0f;
  }
  engine::CanvasGroup& group = canvasGroup();
  group.interactable = false;
  group.blocksRaycasts = false;
}

void UIPanel::StartFade(float target) {
  // One fade at a time: a fade-in left running under a later hide would end by turning input
  // back on, leaving an invisible panel that catches touches.
  StopFade();
  if (!gameObject().activeInHierarchy()) {
    // No routine runs on an inactive object: the panel takes its end state at once.
    if (target == 1.0f) SetInteractions();
    canvasGroup().alpha = target;
    return;
  }
  _fadeRoutine = StartCoroutine(SetAlpha(target, 0.0f));
}

void UIPanel::StopFade() {
  if (_fadeRoutine.IsRunning()) StopCoroutine(_fadeRoutine);
  _fadeRoutine = {};
}

engine::Routine UIPanel::SetAlpha(float target, float delay) {
  if (delay != 0.0f) co_await engine::WaitForSeconds{delay};
  float time = 0.0f;
  const float start = canvasGroup().alpha;
  const float distance = target - start;
  while (time < fadeDuration) {
    canvasGroup().alpha = start + (time / fadeDuration) * distance;
    time += engine::Time::DeltaTime();
    co_await engine::WaitForEndOfFrame{};
  }
  if (target == 1.0f) SetInteractions();
  canvasGroup().alpha = target;
}

void UIPanel::SetInteractions() {
  engine::CanvasGroup& group = canvasGroup();
  group.interactable = true;
  group.blocksRaycasts = true;
}
