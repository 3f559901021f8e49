/*
 * Reads a text page once in Awake, wraps it to a fixed number of characters and scrolls it inside
 * a viewport. Drags, keys and the page buttons all go through ScrollBy, which holds the scroll
 * between 0 and MaxScroll, and Apply then places the page and the thumb from that one value. The
 * page's height is set from the wrapped line count, so wrapping has to come before anything that
 * measures the scroll range. Update follows one finger at a time, known by its id.
 */
#include "game/UI/Panels/PrivacyPanel.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/data/ComponentFormats.h"
#include "engine/data/ContentRoot.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

CHARGELOT_COMPONENT(UI::Panels::PrivacyPanel, "PrivacyPanel");

namespace UI::Panels {
namespace {

// In UTF-8 every byte of a character after its first has 10 as its top two bits, so counting the
// other bytes counts code points: "é" is two bytes but one column.
bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Code points in `text` (UTF-8).
int Columns(std::string_view text) {
  int count = 0;
  for (const char c : text) count += IsContinuationByte(c) ? 0 : 1;
  return count;
}

// The byte offset just after `columns` code points of `text` (or its end).
size_t AfterColumns(std::string_view text, int columns) {
  size_t at = 0;
  for (int seen = 0; at < text.size(); ++at) {
    if (IsContinuationByte(text[at])) continue;
    // Stops at the first byte of the next code point, so a cut here never splits a character.
    if (seen == columns) break;
    ++seen;
  }
  return at;
}

}  // namespace

// Takes the text one source line at a time and cuts each into pieces of at most `columns` code
// points. Spaces around a break are dropped, and source line breaks are kept.
std::string PrivacyPanel::Wrap(std::string_view text, int columns, int& lines) {
  // At least one column, so each cut takes at least one character and the loop below ends.
  columns = std::max(columns, 1);
  std::string out;
  lines = 0;
  size_t start = 0;
  // The test includes the end of the text, so empty text counts as one line and a final line break
  // adds an empty one.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view rest = text.substr(start, end - start);
    if (!rest.empty() && rest.back() == '\r') rest.remove_suffix(1);
    // One source line becomes one or more screen lines.
    do {
      // The body runs at least once, so a blank source line stays a blank line and paragraphs
      // remain apart.
      std::string_view line = rest;
      if (Columns(rest) > columns) {
        const size_t limit = AfterColumns(rest, columns);
        // The search includes the character just past the limit, so a word that exactly fills the
        // line stays whole: "the quick fox" at 9 columns gives "the quick" and "fox", at 8 it
        // gives "the", "quick" and "fox".
        const size_t space = rest.substr(0, limit + 1).rfind(' ');
        // A space at offset 0 is not used, since breaking there would give an empty line; the text
        // is then cut at the limit.
        line = rest.substr(0, space != std::string_view::npos && space > 0 ? space : limit);
      }
      rest.remove_prefix(line.size());
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
      // The break goes before each line but the first, so the result does not end in an extra one.
      if (lines > 0) out += '\n';
      out.append(line.data(), line.size());
      ++lines;
    } while (!rest.empty());
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

void PrivacyPanel::Awake() {
  struct Wiring {
    engine::Ref<engine::Button>& button;
    void (PrivacyPanel::*handler)();
    const char* field;
  };
  for (const Wiring& w : {Wiring{upButton, &PrivacyPanel::PageUp, "upButton"},
                          Wiring{downButton, &PrivacyPanel::PageDown, "downButton"},
                          Wiring{backButton, &PrivacyPanel::Back, "backButton"}}) {
    if (engine::Button* button = w.button.Get()) {
      button->onClick.Subscribe(this, w.handler);
    } else {
      engine::Log::Error(name() + ": PrivacyPanel." + w.field + " is not set");
    }
  }
  // Only logged: the methods below check both references themselves, so the screen still opens and
  // closes.
  if (!viewport.Get() || !page.Get()) engine::Log::Error(name() + ": PrivacyPanel.viewport or .page is not set");
  LoadPage();
}

void PrivacyPanel::LoadPage() {
  engine::Text* text = page.Get();
  if (!text) return;
  std::string source;
  std::string error;
  // A page that cannot be read is replaced by a short notice, which is wrapped and scrolled like
  // the real text.
  if (!engine::ContentRoot::Default().ReadText(pagePath, source, error)) {
    engine::Log::Error(name() + ": the privacy policy could not be read: " + error);
    source = "The privacy policy could not be read from " + pagePath +
             " in the game's content folder.\n\nThe game keeps your level, coins and settings on this device "
             "only and sends nothing about you anywhere.";
  }
  while (!source.empty() && (source.back() == '\n' || source.back() == '\r' || source.back() == ' ')) source.pop_back();
  text->text = Wrap(source, charactersPerLine, _lines);
  // One line is one font size tall with the game's font; the last line gets room below it.
  if (engine::RectTransform* rect = text->GetComponent<engine::RectTransform>())
    rect->SetSizeDelta(engine::Vec2(rect->sizeDelta().x, text->fontSize * static_cast<float>(_lines + 1)));
  Apply();
}

float PrivacyPanel::ViewportHeight() const {
  const engine::RectTransform* area = viewport.Get();
  return area ? area->rect().height : 0.0f;
}

float PrivacyPanel::MaxScroll() const {
  const engine::Text* text = page.Get();
  const engine::RectTransform* rect = text ? text->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return 0.0f;
  // A page of 1000 units in a viewport of 600 can scroll by 400; a page shorter than the viewport
  // gives 0, not a negative range.
  return std::max(0.0f, rect->rect().height - ViewportHeight());
}

void PrivacyPanel::ScrollBy(float canvasUnits) {
  // A drag far past either end (or a step that is not a number) ends at that end.
  const float next = _scroll + canvasUnits;
  // With a range of 400, a step of 100 from 350 ends at 400. A NaN fails the comparison and so
  // goes to the top.
  _scroll = next > 0.0f ? std::min(next, MaxScroll()) : 0.0f;
  Apply();
}

void PrivacyPanel::Apply() {
  engine::Text* text = page.Get();
  engine::RectTransform* rect = text ? text->GetComponent<engine::RectTransform>() : nullptr;
  // The page hangs from the viewport's top edge and y points up, so a positive y lifts it by the
  // scroll.
  if (rect) rect->SetAnchoredPosition(engine::Vec2(rect->anchoredPosition().x, _scroll));
  engine::RectTransform* thumb = scrollThumb.Get();
  engine::Transform* trackTransform = thumb ? thumb->transform().parent() : nullptr;
  engine::RectTransform* track = trackTransform ? trackTransform->GetComponent<engine::RectTransform>() : nullptr;
  if (!thumb || !track || !rect) return;
  // The thumb is as tall as the share of the page in view and moves down the track with it.
  const float total = std::max(rect->rect().height, 1.0f);
  // Capped at 1 so that the thumb of a short page fills the track and does not outgrow it.
  const float shown = std::min(ViewportHeight() / total, 1.0f);
  const float height = track->rect().height * shown;
  const float maxScroll = MaxScroll();
  // For a page of 1000, a viewport and track of 600 and a scroll of 200 out of 400, the thumb is
  // 360 tall, has 240 to travel and stands at -120.
  const float travel = track->rect().height - height;
  thumb->SetSizeDelta(engine::Vec2(thumb->sizeDelta().x, height));
  thumb->SetAnchoredPosition(engine::Vec2(thumb->anchoredPosition().x,
                                          maxScroll > 0.0f ? -travel * (_scroll / maxScroll) : 0.0f));
}

void PrivacyPanel::OnShowPanel() {
  UIPanel::OnShowPanel();
  _scroll = 0.0f;
  _dragFinger = -1;
  Apply();
}

void PrivacyPanel::Update() {
  if (!IsShown()) {
    // Letting go of the finger here keeps a drag from carrying on into the next showing.
    _dragFinger = -1;
    return;
  }
  const float lineHeight = page.Get() ? page->fontSize : 40.0f;
  if (engine::Input::GetKeyDown(engine::KeyCode::DownArrow)) ScrollBy(lineHeight);
  if (engine::Input::GetKeyDown(engine::KeyCode::UpArrow)) ScrollBy(-lineHeight);
  if (engine::Input::GetKeyDown(engine::KeyCode::Space)) PageDown();

  engine::RectTransform* area = viewport.Get();
  if (!area) return;
  engine::Canvas* canvas = GetComponentInParent<engine::Canvas>(true);
  const engine::CanvasCamera* camera = canvas ? canvas->rootCanvas().eventCamera() : nullptr;
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    const engine::Touch& touch = engine::Input::GetTouch(i);
    engine::Vec2 local(0.0f);
    const bool onPlane =
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, touch.position, camera, local);
    // While one finger drags, other touches are ignored, so a second finger cannot make the page
    // jump.
    if (touch.phase == engine::TouchPhase::Began && _dragFinger < 0 && onPlane &&
        engine::RectTransformUtility::RectangleContainsScreenPoint(*area, touch.position, camera)) {
      _dragFinger = touch.fingerId;
      _dragLastY = local.y;
    } else if (touch.fingerId == _dragFinger) {
      // The page follows the finger: dragging up shows what lies further down.
      if (onPlane) {
        // Each step is measured from the finger's last point, so after pushing past an end the
        // page moves as soon as the finger turns back.
        ScrollBy(local.y - _dragLastY);
        _dragLastY = local.y;
      }
      if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) _dragFinger = -1;
    }
  }
}

void PrivacyPanel::PageUp() {
  // One line less than the viewport, so a line of the old view stays visible as a guide: 600 units
  // at font size 40 scroll by 560.
  ScrollBy(-(ViewportHeight() - (page.Get() ? page->fontSize : 0.0f)));
}

void PrivacyPanel::PageDown() {
  ScrollBy(ViewportHeight() - (page.Get() ? page->fontSize : 0.0f));
}

void PrivacyPanel::Back() {
  HidePanel(true);
}

}  // namespace UI::Panels
