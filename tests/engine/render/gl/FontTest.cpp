// Text layout: lines break at '\n' and, when wrapping, at spaces so that no line runs past its
// box; best fit shrinks a block until it fits. Uses the system's DejaVu Sans Bold (the font the
// game draws with).
#include "engine/render/gl/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/gl/GlRenderer.h"

namespace engine {
namespace {

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string path = GlRenderer::FindFont({});
    ASSERT_FALSE(path.empty()) << "DejaVuSans-Bold.ttf (fonts-dejavu-core) is needed";
    ASSERT_TRUE(font.Load(path));
    atlas = &font.Bake(32);
  }
  /// Left and right edges of the laid-out glyphs, and the number of distinct baselines.
  struct Block {
    float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
    int rows = 0;
  };
  Block LayOut(const std::string& text, float pixels, float width, float height, bool wrap, int hAlign = 0) {
    std::vector<Font::Quad> quads;
    font.Layout(*atlas, text, pixels, width, height, hAlign, 0, wrap, quads);
    Block b;
    std::vector<float> rowTops;
    for (const Font::Quad& q : quads) {
      b.left = std::min(b.left, q.x0);
      b.right = std::max(b.right, q.x1);
      b.bottom = std::min(b.bottom, q.y0);
      b.top = std::max(b.top, q.y1);
    }
    // Rows: a capital's top per line; glyphs of one row share a baseline within a few pixels.
    for (const Font::Quad& q : quads) {
      bool known = false;
      for (float t : rowTops) known = known || std::abs(t - q.y1) < pixels * 0.5f;
      if (!known) rowTops.push_back(q.y1);
    }
    b.rows = static_cast<int>(rowTops.size());
    return b;
  }

  Font font;
  Font::Atlas* atlas = nullptr;
};

TEST_F(FontTest, WrappedLinesStayInsideTheirBoxAndUnwrappedOnesRunPast) {
  const std::string sentence = "TOUCH TO STOP THE NEEDLE UPRIGHT";
  struct Case {
    float width;
    bool wrap;
    int minRows;
    bool inside;
  };
  const Case cases[] = {
      {2000.0f, true, 1, true},   // room for one line: no break
      {300.0f, true, 2, true},    // breaks at spaces, every line inside
      {120.0f, true, 4, false},   // "NEEDLE" and "UPRIGHT" alone are wider than the box
      {300.0f, false, 1, false},  // overflow: one line, past both edges when centred
  };
  for (const Case& c : cases) {
    const Block b = LayOut(sentence, 32.0f, c.width, 400.0f, c.wrap);
    EXPECT_GE(b.rows, c.minRows) << c.width << (c.wrap ? " wrapped" : " overflow");
    if (c.minRows == 1) {
      EXPECT_EQ(b.rows, 1) << c.width;
    }
    EXPECT_EQ(b.left >= -0.5f && b.right <= c.width + 0.5f, c.inside)
        << c.width << ": " << b.left << ".." << b.right;
  }
  // A break at '\n' is kept with and without wrapping.
  EXPECT_EQ(LayOut("LEVEL\nCOMPLETE", 32.0f, 2000.0f, 400.0f, true).rows, 2);
  EXPECT_EQ(LayOut("LEVEL\nCOMPLETE", 32.0f, 2000.0f, 400.0f, false).rows, 2);
}

TEST_F(FontTest, MeasureAgreesWithLayoutAndBestFitShrinksUntilTheBlockFits) {
  const std::string text = "TAPS 2 OF 5, 3.4 S LEFT";
  const Font::Extent wide = font.Measure(*atlas, text, 32.0f, 2000.0f, true);
  const Block laid = LayOut(text, 32.0f, 2000.0f, 400.0f, true, -1);
  EXPECT_EQ(wide.lines, 1);
  EXPECT_NEAR(wide.width, laid.right, 4.0f);  // the pen's advance ends a little past the last ink
  const Font::Extent wrapped = font.Measure(*atlas, text, 32.0f, 200.0f, true);
  EXPECT_GT(wrapped.lines, 1);
  EXPECT_LE(wrapped.width, 200.5f);
  EXPECT_GT(wrapped.height, wide.height);

  // Best fit: a box that takes the text at its full size keeps it; a smaller one shrinks it
  // until it fits, never below the minimum.
  EXPECT_FLOAT_EQ(font.FitPixels(*atlas, text, 32.0f, 8.0f, 2000.0f, 100.0f, false), 32.0f);
  const float fitted = font.FitPixels(*atlas, text, 32.0f, 8.0f, 250.0f, 40.0f, false);
  EXPECT_LT(fitted, 32.0f);
  const Font::Extent atFit = font.Measure(*atlas, text, fitted, 250.0f, false);
  EXPECT_LE(atFit.width, 250.5f);
  EXPECT_LE(atFit.height, 40.5f);
  EXPECT_FLOAT_EQ(font.FitPixels(*atlas, text, 32.0f, 20.0f, 30.0f, 10.0f, false), 20.0f);
}

TEST(FontAtlasTest, GlyphsDrawnAsTextNeedsThemLookAndSitAsInTheWholeAtlas) {
  // The renderer draws glyphs into an atlas as labels first need them; each must land where the
  // atlas of every glyph has it, with the same pixels, so that text looks the same either way.
  const std::string path = GlRenderer::FindFont({});
  ASSERT_FALSE(path.empty()) << "DejaVuSans-Bold.ttf (fonts-dejavu-core) is needed";
  Font whole;
  Font lazy;
  ASSERT_TRUE(whole.Load(path));
  ASSERT_TRUE(lazy.Load(path));
  const char* texts[] = {"LOADING...", "CHARGE LOT", "LEVEL 17", "0123456789 \xE2\x82\xAC \xC3\xA9t\xC3\xA9",
                         "\xE2\x9C\x93 \xE2\x9A\xA1 \xE2\x80\xA2", "\xE4\xB8\xAD?"};
  for (int size : {33, 89}) {
    const Font::Atlas& all = whole.Bake(size);
    Font::Atlas* grown = &lazy.BakeFor(size, texts[0]);
    EXPECT_TRUE(grown->dirty);  // the renderer uploads it again
    grown->dirty = false;
    for (const char* text : texts) EXPECT_EQ(&lazy.BakeFor(size, text), grown);
    grown->dirty = false;
    ASSERT_EQ(grown->width, all.width);
    ASSERT_EQ(grown->height, all.height);
    EXPECT_LT(grown->glyphs.size(), all.glyphs.size());
    for (const Font::Glyph& g : grown->glyphs) {
      const Font::Glyph* w = all.Find(g.codepoint);
      ASSERT_NE(w, nullptr);
      ASSERT_EQ(w->codepoint, g.codepoint);
      EXPECT_EQ(std::make_tuple(g.s0, g.t0, g.s1, g.t1, g.x0, g.y0, g.x1, g.y1, g.advance),
                std::make_tuple(w->s0, w->t0, w->s1, w->t1, w->x0, w->y0, w->x1, w->y1, w->advance))
          << "U+" << std::hex << g.codepoint << " at " << std::dec << size << " px";
      // The glyph's texels, with the padding round it.
      const int x0 = static_cast<int>(g.s0 * static_cast<float>(all.width)) - 1;
      const int x1 = static_cast<int>(g.s1 * static_cast<float>(all.width)) + 1;
      const int y0 = static_cast<int>(g.t0 * static_cast<float>(all.height)) - 1;
      const int y1 = static_cast<int>(g.t1 * static_cast<float>(all.height)) + 1;
      int different = 0;
      for (int y = std::max(y0, 0); y < std::min(y1, all.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, all.width); ++x) {
          const size_t at = static_cast<size_t>(y) * static_cast<size_t>(all.width) + static_cast<size_t>(x);
          different += grown->pixels[at] != all.pixels[at] ? 1 : 0;
        }
      EXPECT_EQ(different, 0) << "U+" << std::hex << g.codepoint;
    }
    // What the font lacks (a CJK sign) reads as '?', and asking again draws nothing more.
    EXPECT_EQ(grown->Find(0x4E2D)->codepoint, static_cast<uint32_t>('?'));
    lazy.BakeFor(size, texts[5]);
    EXPECT_FALSE(grown->dirty);
  }
}

}  // namespace
}  // namespace engine
