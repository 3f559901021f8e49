#pragma once
// The privacy policy the game ships with, on a screen of its own over the settings card: the page
// at `pagePath` in the content folder, wrapped to `charactersPerLine`, scrolled by dragging it, by
// the up and down buttons or by the arrow keys. The settings card's privacy button opens it
// unless a web address for the policy is configured.
//
// The page scrolls inside `viewport`; whatever scrolls out of it passes under the screen's header
// and footer, which are drawn after it.

#include <string>
#include <string_view>

#include "game/UI/Panels/UIPanel.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace UI::Panels {

class PrivacyPanel : public UIPanel {
 public:
  /// The area the page scrolls in.
  engine::Ref<engine::RectTransform> viewport;
  /// The page's text: a child of `viewport` anchored to its top edge, upper-left aligned.
  engine::Ref<engine::Text> page;
  /// The scroll bar's thumb (optional): a child of a track that spans the viewport's height.
  engine::Ref<engine::RectTransform> scrollThumb;
  /// Scroll a page up or down.
  engine::Ref<engine::Button> upButton;
  engine::Ref<engine::Button> downButton;
  /// Hides this screen with a fade.
  engine::Ref<engine::Button> backButton;
  /// The policy, a UTF-8 text file in the content folder: paragraphs separated by blank lines.
  std::string pagePath = "privacy/privacy-policy.txt";
  /// Longest line of the wrapped page, in characters.
  int charactersPerLine = 34;

  template <class V>
  void Reflect(V& v) {
    v("viewport", viewport);
    v("page", page);
    v("scrollThumb", scrollThumb);
    v("upButton", upButton);
    v("downButton", downButton);
    v("backButton", backButton);
    v("pagePath", pagePath);
    v("charactersPerLine", charactersPerLine);
  }

  /// How far the page is scrolled: canvas units of it above the viewport's top, 0..MaxScroll().
  float scroll() const { return _scroll; }
  /// The scroll that shows the end of the page (0 when it fits).
  float MaxScroll() const;
  /// Scrolls by `canvasUnits` (positive: further down the page), held to 0..MaxScroll().
  void ScrollBy(float canvasUnits);
  /// Lines of the wrapped page.
  int lineCount() const { return _lines; }

  /// `text` with every line longer than `columns` characters (UTF-8 code points) broken at spaces;
  /// a word longer than a line is broken where the line ends. `lines` gets the number of lines.
  static std::string Wrap(std::string_view text, int columns, int& lines);

 protected:
  /// Wires the buttons and reads the page.
  void Awake() override;
  /// Drags and arrow keys scroll while the screen is shown.
  void Update() override;
  /// Every showing starts at the top of the page.
  void OnShowPanel() override;

 private:
  void LoadPage();
  /// Places the page and the thumb for the current scroll.
  void Apply();
  float ViewportHeight() const;
  void PageUp();
  void PageDown();
  void Back();

  float _scroll = 0.0f;
  int _lines = 0;
  int _dragFinger = -1;  // the touch that scrolls the page, -1 for none
  float _dragLastY = 0.0f;
};

}  // namespace UI::Panels
