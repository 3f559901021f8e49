#pragma once
// The level map, opened from the menu: a list of every level reached, each with its best stars.
// A won level can be replayed; the level reached is played as from the start button. The list
// shows `visibleRows` rows at a time and scrolls by whole rows as a finger drags it (the rows are
// reused, so a long list costs no more than a short one). It opens scrolled to the level reached.
// The rows are made when the map shows and go once it has faded out, so the map costs nothing
// while it is closed.

#include <vector>

#include "game/UI/Panels/LevelMapRow.h"
#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace UI::Panels {

class LevelMapPanel : public UIPanel {
 public:
  /// Hides the map.
  engine::Ref<engine::Button> closeButton;
  /// The row copied `visibleRows` times under `list`, each `rowSpacing` below the one before it
  /// from where the template stands.
  engine::Ref<LevelMapRow> rowTemplate;
  /// The area the rows stand in, the first at its top; a drag that starts in it scrolls.
  engine::Ref<engine::RectTransform> list;
  int visibleRows = 6;
  /// Canvas units from one row to the next.
  float rowSpacing = 180.0f;

  /// The level the top row shows.
  int firstLevel() const { return _first; }
  /// Scrolls so that the top row shows `level` (kept within the levels reached). Each row's play
  /// button is named "LevelMapPlay n" after the level n it plays.
  void ScrollTo(int level);

  template <class V>
  void Reflect(V& v) {
    v("closeButton", closeButton);
    v("rowTemplate", rowTemplate);
    v("list", list);
    v("visibleRows", visibleRows);
    v("rowSpacing", rowSpacing);
  }

 protected:
  void Awake() override;
  /// Refreshes the rows and scrolls to the level reached.
  void OnShowPanel() override;
  /// Dragging, and Escape to close.
  void Update() override;

 private:
  void MakeRows();
  void DropRows();
  void Refresh();
  void Play(int level);
  void Close();
  /// The finger's point in the list's space (canvas units), false when it misses the plane.
  bool ListPoint(const engine::Vec2& screen, engine::Vec2& local) const;

  std::vector<engine::Ref<LevelMapRow>> _rows;
  int _first = 1;
  int _reached = 1;
  bool _refreshed = false;
  bool _dragging = false;
  /// The finger moved far enough to be a scroll: the click its release makes is not a press.
  bool _dragged = false;
  float _dragStartY = 0.0f;
  int _dragStartFirst = 1;
};

}  // namespace UI::Panels
