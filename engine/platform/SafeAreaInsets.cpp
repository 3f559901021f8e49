/*
 * Turns viewport insets into canvas insets, side by side, and hands them to Screen.
 */
#include "engine/platform/SafeAreaInsets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Screen.h"

namespace engine {
namespace {

float Finite(float value) {
  return std::isfinite(value) ? value : 0.0f;
}

// How far an inset of `inset` reaches past an edge lying `gap` inside the viewport's edge.
float Over(float inset, float gap, float pixelsPerCss) {
  // With inset 44, gap 30 and ratio 2 the result is 28; a gap of 44 or more gives 0. A canvas edge
  // outside the viewport counts as gap 0, so it cannot enlarge the inset.
  return std::max(0.0f, Finite(inset) - std::max(0.0f, Finite(gap))) * pixelsPerCss;
}

}  // namespace

SafeAreaInsets SafeAreaInsets::OnCanvas(const Page& page) {
  const float ratio = std::max(0.0f, Finite(page.pixelsPerCss));
  SafeAreaInsets out;
  out.left = Over(page.insetLeft, page.canvasLeft, ratio);
  out.top = Over(page.insetTop, page.canvasTop, ratio);
  out.right = Over(page.insetRight, Finite(page.viewportWidth) - Finite(page.canvasRight), ratio);
  out.bottom = Over(page.insetBottom, Finite(page.viewportHeight) - Finite(page.canvasBottom), ratio);
  return out;
}

void SafeAreaInsets::ApplyToScreen() const {
  Screen::SetSafeAreaInsets(left, bottom, right, top);
}

}  // namespace engine
