#pragma once
// A TrueType font baked into glyph atlases with stb_truetype, one atlas per pixel size, so that
// labels are crisp at any window size; and the layout of a text block in such an atlas.
//
// Sizes are bucketed (every whole pixel up to 24 px, then steps of about 8% up to MaxBakedPixels,
// scaled beyond) so a tweened or zooming label bakes a bounded number of atlases; an atlas is
// made on first use and kept for the life of the font. The renderer bakes glyphs as text first
// needs them (BakeFor), so that a first frame with a few words waits for those glyphs only;
// each glyph looks the same however many others share its atlas.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Font {
 public:
  /// Largest atlas size; bigger text is drawn from this one, scaled.
  static constexpr int MaxBakedPixels = 160;

  /// One glyph in an atlas: its box in the atlas (texels) and around the pen (pixels, y down
  /// from the baseline as stb_truetype gives it), and the pen advance.
  struct Glyph {
    uint32_t codepoint = 0;
    float s0 = 0.0f, t0 = 0.0f, s1 = 0.0f, t1 = 0.0f;  // atlas coordinates, 0..1
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // pixels around the pen
    float advance = 0.0f;
  };

  /// A baked size: an 8-bit coverage atlas and its glyphs sorted by codepoint.
  struct Atlas {
    int pixelSize = 0;  // the height stb_truetype scales ascent - descent to
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height coverage, top row first
    std::vector<Glyph> glyphs;
    float ascent = 0.0f;   // pixels above the baseline
    float descent = 0.0f;  // pixels below (negative)
    float lineGap = 0.0f;
    float capHeight = 0.0f;  // pixels, the height of 'H'
    float scale = 0.0f;      // font units to pixels
    /// The glyph of a codepoint, or of '?' when the atlas lacks it.
    const Glyph* Find(uint32_t codepoint) const;
    /// Set by the renderer once it has uploaded the atlas (0 before).
    uint32_t texture = 0;
    /// Set when glyphs were added since the renderer last uploaded the atlas; it clears it.
    bool dirty = false;
    /// Where each glyph the atlas can hold goes, and which ones are drawn so far.
    std::shared_ptr<void> placement;
  };

  /// A glyph quad of a laid-out block, pixels with y up from the bottom-left of the block's rect.
  struct Quad {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    float s0 = 0.0f, t0 = 0.0f, s1 = 0.0f, t1 = 0.0f;
  };

  /// Loads a .ttf file; false when it cannot be read or is not a font.
  bool Load(const std::string& path);
  bool loaded() const { return !_data.empty(); }
  const std::string& path() const { return _path; }

  /// The atlas size used for text `pixels` tall (bucketed, at most MaxBakedPixels).
  static int BucketFor(float pixels);
  /// The atlas of a bucketed size with every glyph the font bakes (ASCII, Latin-1 and a few
  /// signs), baked on first use.
  Atlas& Bake(int pixelSize);
  /// The atlas of a bucketed size with at least the glyphs of UTF-8 `text` and '?', made on
  /// first use and grown by later calls (then `dirty`). Every glyph has its place from the start
  /// (the one Bake gives it), so an atlas looks the same whichever glyphs it has drawn.
  Atlas& BakeFor(int pixelSize, std::string_view text);
  /// Every atlas baked so far.
  const std::vector<std::unique_ptr<Atlas>>& atlases() const { return _atlases; }

  /// The size of a laid-out block: its widest line and its height (capital height of the first
  /// line to the descent of the last), pixels, and its number of lines.
  struct Extent {
    float width = 0.0f;
    float height = 0.0f;
    int lines = 0;
  };

  /// Lays out UTF-8 `text` ('\n' breaks lines) at `pixels` tall from `atlas` (scaled when the
  /// atlas is another size) inside a rect of `width` x `height` pixels. hAlign/vAlign: -1 left
  /// or bottom, 0 centre, 1 right or top. With `wrap`, lines also break at spaces so that none
  /// is wider than `width` (a single word wider than that stays whole). Appends to `out`.
  void Layout(const Atlas& atlas, std::string_view text, float pixels, float width, float height, int hAlign,
              int vAlign, bool wrap, std::vector<Quad>& out) const;
  /// The block `Layout` would make, without making it.
  Extent Measure(const Atlas& atlas, std::string_view text, float pixels, float width, bool wrap) const;
  /// The largest size from `pixels` down to `minPixels` (in steps of about 4%) at which the
  /// block fits a rect of `width` x `height` pixels; `minPixels` when none does. `atlas` gives
  /// the glyph metrics (any size: they scale).
  float FitPixels(const Atlas& atlas, std::string_view text, float pixels, float minPixels, float width,
                  float height, bool wrap) const;

 private:
  Atlas& AtlasOf(int pixelSize);
  /// Draws the glyphs of `codepoints` into their places in `atlas` (those it holds already or
  /// cannot hold are skipped).
  void AddGlyphs(Atlas& atlas, const std::vector<int>& codepoints);
  float Kern(const Atlas& atlas, uint32_t a, uint32_t b) const;
  float LineWidth(const Atlas& atlas, std::string_view line, float scale) const;
  /// Splits `text` into lines (byte ranges into it) in `_lines`, breaking at '\n' and, with
  /// `wrap`, at the last space that keeps a line within `width` pixels. Returns the widest.
  float BreakLines(const Atlas& atlas, std::string_view text, float scale, float width, bool wrap) const;

  struct Line {
    size_t begin = 0;
    size_t end = 0;
    float width = 0.0f;
  };
  mutable std::vector<Line> _lines;  // scratch of BreakLines; its capacity is kept

  std::string _path;
  std::vector<unsigned char> _data;
  std::shared_ptr<void> _info;  // stbtt_fontinfo, kept opaque so the header needs no stb
  std::vector<std::unique_ptr<Atlas>> _atlases;
  std::vector<int> _wanted;  // scratch of BakeFor; its capacity is kept
};

}  // namespace engine
