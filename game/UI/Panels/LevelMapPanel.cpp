/*
 * Shows the levels reached through a fixed set of reused rows, and scrolls by changing which level
 * the first row stands for. A showing makes the rows, reads the level reached and calls ScrollTo,
 * which clamps the first level and has Refresh fill the rows. Update turns the first touch into a
 * drag, and the flag it sets makes Play ignore the click that ends a scroll. Once the panel is
 * hidden and its alpha has reached zero, Update destroys the rows, so the next showing has to make
 * them again.
 */
#include "game/UI/Panels/LevelMapPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Game/GameManager.h"
#include "game/Game/LevelSaveData.h"
#include "game/Game/LevelStars.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentFormats.h"
#include "engine/input/Input.h"
#include "engine/input/Touch.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

CHARGELOT_COMPONENT(UI::Panels::LevelMapPanel, "LevelMapPanel");

namespace UI::Panels {
namespace {

// A finger that moves less than this share of a row is still pressing, not scrolling.
constexpr float kDragShare = 0.3f;
}  // namespace

void LevelMapPanel::Awake() {
  if (engine::Button* button = closeButton.Get()) {
    button->onClick.Subscribe(this, &LevelMapPanel::Close);
  } else {
    engine::Log::Error(name() + ": LevelMapPanel.closeButton is not set");
  }
  if (!rowTemplate.Get() || !list.Get())
    engine::Log::Error(name() +
                       ": LevelMapPanel.rowTemplate or LevelMapPanel.list is not set; the map stays empty");
}

void LevelMapPanel::MakeRows() {
  const LevelMapRow* row = rowTemplate.Get();
  engine::RectTransform* area = list.Get();
  // Rows still present mean the map was reopened before its fade-out ended; they are kept, since a
  // second set would lie on top of them.
  if (!row || !area || !_rows.empty()) return;
  // A negative count would turn into a huge size_t, so it is raised to 0 first.
  _rows.reserve(static_cast<size_t>(std::max(visibleRows, 0)));
  for (int i = 0; i < visibleRows; ++i) {
    LevelMapRow& copy = scene().Instantiate(*row, &area->transform(), false);
    copy.gameObject().name = "LevelMapRow " + std::to_string(i + 1);
    // The offset counts from where the template stands: with a spacing of 180 the third row (i =
    // 2) lies 360 units below it.
    if (auto* rect = copy.GetComponent<engine::RectTransform>())
      rect->SetAnchoredPosition(rect->anchoredPosition() +
                                engine::Vec2(0.0f, -rowSpacing * static_cast<float>(i)));
    copy.OnPlay.Subscribe(this, &LevelMapPanel::Play);
    _rows.emplace_back(&copy);
  }
}

void LevelMapPanel::DropRows() {
  for (const engine::Ref<LevelMapRow>& row : _rows)
    if (LevelMapRow* r = row.Get()) engine::Destroy(r->gameObject());
  _rows.clear();
}

void LevelMapPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  MakeRows();
  _reached = std::max(Save::LevelSaveData::GetLevel(), 1);
  _refreshed = false;  // the stars may have changed since the last showing
  _dragging = false;
  _dragged = false;
  // The level reached stands in the last row, with the levels won before it above.
  ScrollTo(_reached - visibleRows + 1);
}

void LevelMapPanel::ScrollTo(int level) {
  // With 10 levels reached and 6 rows the last possible first level is 5, so the rows show 5 to
  // 10. With 3 reached it would be -2; raising it to 1 keeps the clamp's bounds in order.
  const int last = std::max(_reached - visibleRows + 1, 1);
  const int first = std::clamp(level, 1, last);
  // During a drag this skips frames that stay on the same level. A new showing clears _refreshed,
  // so its rows are rewritten even when the first level is unchanged.
  if (first == _first && _refreshed) return;
  _first = first;
  Refresh();
}

void LevelMapPanel::Refresh() {
  for (size_t i = 0; i < _rows.size(); ++i) {
    LevelMapRow* row = _rows[i].Get();
    if (!row) continue;
    const int level = _first + static_cast<int>(i);
    const bool shown = level <= _reached;
    // With fewer levels reached than rows, the surplus rows are switched off, and come back here
    // once a level exists for them.
    row->gameObject().SetActive(shown);
    if (!shown) continue;
    row->Show(level, Save::LevelStars::GetBest(level), level == _reached);
    // Named after the level it plays, so a script (or a tester) can find the button.
    if (engine::Button* button = row->playButton.Get())
      button->gameObject().name = "LevelMapPlay " + std::to_string(level);
  }
  _refreshed = true;
}

bool LevelMapPanel::ListPoint(const engine::Vec2& screen, engine::Vec2& local) const {
  const engine::RectTransform* area = list.Get();
  if (!area) return false;
  engine::Canvas* canvas = area->GetComponentInParent<engine::Canvas>(true);
  const engine::CanvasCamera* camera = canvas ? canvas->rootCanvas().eventCamera() : nullptr;
  return engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen, camera, local);
}

void LevelMapPanel::Update() {
  if (!IsShown()) {
    // Every laid-out object costs each frame: the rows live only while the map is on screen.
    if (!_rows.empty() && canvasGroup().alpha <= 0.0f) DropRows();
    return;
  }
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
    Close();
    return;
  }
  if (engine::Input::touchCount() <= 0) {
    _dragging = false;
    _dragged = false;
    return;
  }
  const engine::Touch& touch = engine::Input::GetTouch(0);
  engine::Vec2 at(0.0f);
  const bool onPlane = ListPoint(touch.position, at);
  switch (touch.phase) {
    case engine::TouchPhase::Began: {
      const engine::RectTransform* area = list.Get();
      // A touch that begins outside the list never scrolls, even if it moves into the list later.
      _dragging = onPlane && area && area->rect().Contains(at);
      _dragged = false;
      _dragStartY = at.y;
      _dragStartFirst = _first;
      break;
    }
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary:
      // The spacing is a divisor below, so a spacing of zero or less turns dragging off.
      if (_dragging && onPlane && rowSpacing > 0.0f) {
        // The finger carries the list: up shows later levels.
        const float rows = (at.y - _dragStartY) / rowSpacing;
        // At a spacing of 180 the threshold is 54 units. The flag then stays set until the touch
        // ends, so moving back to the start does not make the gesture a press again.
        if (std::abs(rows) >= kDragShare) _dragged = true;
        // Counting from the level at the start of the drag keeps rounding errors from adding up:
        // 270 units up is 1.5 rows, which rounds to 2 levels further.
        if (_dragged) ScrollTo(_dragStartFirst + static_cast<int>(std::lround(rows)));
      }
      break;
    case engine::TouchPhase::Ended:
    case engine::TouchPhase::Canceled:
      // The release's click has already run (the UI takes touches before Update).
      _dragging = false;
      _dragged = false;
      break;
  }
}

void LevelMapPanel::Play(int level) {
  // The click arrives before Update clears the flag, so a release that ends a scroll starts no
  // level.
  if (_dragged) return;
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // The map hides before the manager is asked, and is shown again if the manager does not start
  // the level.
  HidePanel(false);
  if (!manager->PlayLevel(level)) ShowPanel();
}

void LevelMapPanel::Close() {
  HidePanel(true);
}

}  // namespace UI::Panels
