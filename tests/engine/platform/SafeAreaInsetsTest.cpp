// The page's safe-area insets brought onto the canvas: a phone's notch and home bar on a canvas
// that fills the screen, a turned phone whose canvas is a column clear of the notch, a column that
// only partly clears it, and values a page could send that are not numbers.
#include "engine/platform/SafeAreaInsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Screen.h"

namespace {

using engine::SafeAreaInsets;

TEST(SafeAreaInsetsTest, TheViewportsInsetsCountWhereTheyReachOverTheCanvas) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    SafeAreaInsets::Page page;
    SafeAreaInsets expected;  // left, bottom, right, top
  };
  const Case cases[] = {
      {"a phone upright, the canvas filling it, 3 pixels a CSS pixel",
       {0, 47, 0, 34, 0, 0, 390, 844, 390, 844, 3},
       {0, 102, 0, 141}},
      {"a phone turned: the notch beside a column in the middle",
       {47, 0, 47, 21, 306, 0, 538, 390, 844, 390, 2},
       {0, 42, 0, 0}},
      {"a column nearer the edge than the notch is deep",
       {47, 0, 0, 0, 20, 0, 400, 600, 800, 600, 2},
       {54, 0, 0, 0}},
      {"the drawable capped below the device's ratio",
       {0, 0, 0, 20, 0, 0, 1000, 1000, 1000, 1000, 1.5f},
       {0, 30, 0, 0}},
      {"not numbers, and negative insets", {nan, -5, 10, nan, 0, 0, 100, 100, 100, 100, nan}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SafeAreaInsets got = SafeAreaInsets::OnCanvas(c.page);
    EXPECT_FLOAT_EQ(got.left, c.expected.left);
    EXPECT_FLOAT_EQ(got.bottom, c.expected.bottom);
    EXPECT_FLOAT_EQ(got.right, c.expected.right);
    EXPECT_FLOAT_EQ(got.top, c.expected.top);
  }
}

TEST(SafeAreaInsetsTest, AppliedInsetsShapeTheScreensSafeArea) {
  const int width = engine::Screen::Width();
  const int height = engine::Screen::Height();
  const float dpi = engine::Screen::Dpi();
  engine::Screen::Set(1170, 2532, 480.0f);
  SafeAreaInsets::OnCanvas({0, 47, 0, 34, 0, 0, 390, 844, 390, 844, 3}).ApplyToScreen();
  const engine::Screen::Area area = engine::Screen::SafeArea();
  EXPECT_FLOAT_EQ(area.y, 102.0f);
  EXPECT_FLOAT_EQ(area.height, 2532.0f - 102.0f - 141.0f);
  EXPECT_FLOAT_EQ(area.width, 1170.0f);
  engine::Screen::SetSafeAreaInsets(0, 0, 0, 0);
  engine::Screen::Set(width, height, dpi);
}

}  // namespace
