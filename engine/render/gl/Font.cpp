#include "engine/render/gl/Font.h"

// [SECTION] stb_truetype (the one translation unit that compiles it)
// [SECTION] loading and baking
// [SECTION] layout

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>

// [SECTION] stb_truetype
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

/// Codepoint ranges baked into every atlas: ASCII, Latin-1 and a few signs labels use.
struct Range {
  uint32_t first;
  int count;
};
constexpr Range kRanges[] = {{32, 95},    {160, 96},   {0x2013, 2}, {0x2022, 1}, {0x2026, 1},
                             {0x20AC, 1}, {0x2713, 1}, {0x2715, 1}, {0x26A1, 1}};

/// Decodes one UTF-8 sequence at `i` and moves past it; malformed bytes read as '?'.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t c = byte(i);
  int extra = 0;
  uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1Fu;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0Fu;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07u;
  } else {
    ++i;
    return '?';
  }
  if (i + static_cast<size_t>(extra) >= s.size()) {
    i = s.size();
    return '?';
  }
  for (int k = 1; k <= extra; ++k) {
    const uint8_t b = byte(i + static_cast<size_t>(k));
    if ((b & 0xC0) != 0x80) {
      i += static_cast<size_t>(k);
      return '?';
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i += static_cast<size_t>(extra) + 1;
  return cp;
}

}  // namespace

// [SECTION] loading and baking

bool Font::Load(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return false;
  // In one read: the font is most of a megabyte, read byte by byte it took milliseconds.
  const std::streamoff size = file.tellg();
  std::vector<unsigned char> data(size > 0 ? static_cast<size_t>(size) : 0);
  file.seekg(0);
  if (!data.empty() && !file.read(reinterpret_cast<char*>(data.data()), size)) return false;
  auto info = std::make_shared<stbtt_fontinfo>();
  if (data.empty() || !stbtt_InitFont(info.get(), data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    return false;
  _data = std::move(data);
  // stbtt_fontinfo points into the bytes: initialise it again on the buffer the font keeps.
  stbtt_InitFont(info.get(), _data.data(), stbtt_GetFontOffsetForIndex(_data.data(), 0));
  _info = std::move(info);
  _path = path;
  _atlases.clear();
  return true;
}

int Font::BucketFor(float pixels) {
  const float p = std::max(pixels, 4.0f);
  if (p <= 24.0f) return static_cast<int>(std::ceil(p - 0.01f));
  // Geometric buckets above 24 px: 24 * 1.08^k, rounded up, so a label never scales up by more
  // than 8% (it is drawn from the next size above, slightly minified, and stays sharp).
  const float k = std::ceil(std::log(p / 24.0f) / std::log(1.08f) - 1e-4f);
  const int size = static_cast<int>(std::ceil(24.0f * std::pow(1.08f, k)));
  return std::min(size, MaxBakedPixels);
}

namespace {

int RangeCount() {
  int count = 0;
  for (const Range& r : kRanges) count += r.count;
  return count;
}

bool InRanges(uint32_t cp) {
  for (const Range& r : kRanges)
    if (cp >= r.first && cp < r.first + static_cast<uint32_t>(r.count)) return true;
  return false;
}

// Where every glyph an atlas can hold goes, worked out once when the atlas is made: the packing
// the whole set gets. Glyphs are then drawn into their places as text first needs them, so an
// atlas holds the same pixels at the same places whichever glyphs it has drawn so far.
struct Placement {
  stbtt_pack_context context{};
  std::vector<int> codepoints;    // every codepoint of the ranges, in range order
  std::vector<stbrp_rect> rects;  // their places, padded, as packed
  std::vector<bool> drawn;
  bool open = false;
  void End() {
    if (open) stbtt_PackEnd(&context);
    open = false;
  }
  ~Placement() { End(); }
};

}  // namespace

Font::Atlas& Font::AtlasOf(int pixelSize) {
  for (auto& atlas : _atlases)
    if (atlas->pixelSize == pixelSize) return *atlas;
  auto atlas = std::make_unique<Atlas>();
  atlas->pixelSize = pixelSize;
  const auto* info = static_cast<const stbtt_fontinfo*>(_info.get());
  const int count = RangeCount();
  // Start from an estimate of the glyph area and double until everything packs.
  const float cell = static_cast<float>(pixelSize) * 0.85f + 2.0f;
  int side = 64;
  while (static_cast<float>(side) * static_cast<float>(side) <
         cell * cell * static_cast<float>(count) * 0.75f)
    side *= 2;
  std::vector<stbtt_packedchar> scratch(static_cast<size_t>(count));
  std::vector<stbtt_pack_range> ranges;
  auto placement = std::make_shared<Placement>();
  for (const Range& r : kRanges) {
    stbtt_pack_range range{};
    range.font_size = static_cast<float>(pixelSize);
    range.first_unicode_codepoint_in_range = static_cast<int>(r.first);
    range.num_chars = r.count;
    range.chardata_for_range = scratch.data() + placement->codepoints.size();
    ranges.push_back(range);
    for (int k = 0; k < r.count; ++k) placement->codepoints.push_back(static_cast<int>(r.first) + k);
  }
  for (;;) {
    atlas->width = side;
    atlas->height = side;
    atlas->pixels.assign(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
    placement->rects.assign(static_cast<size_t>(count), stbrp_rect{});
    placement->End();
    placement->context = stbtt_pack_context{};
    stbtt_PackBegin(&placement->context, atlas->pixels.data(), side, side, 0, 1, nullptr);
    placement->open = true;
    const int gathered = stbtt_PackFontRangesGatherRects(&placement->context, info, ranges.data(),
                                                         static_cast<int>(ranges.size()), placement->rects.data());
    stbtt_PackFontRangesPackRects(&placement->context, placement->rects.data(), gathered);
    bool all = true;
    for (int k = 0; k < gathered; ++k) all = all && placement->rects[static_cast<size_t>(k)].was_packed;
    if (all || side >= 4096) break;
    side *= 2;
  }
  placement->drawn.assign(static_cast<size_t>(count), false);
  atlas->placement = std::move(placement);
  atlas->glyphs.reserve(static_cast<size_t>(count));
  int ascent = 0, descent = 0, lineGap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &lineGap);
  atlas->scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(pixelSize));
  atlas->ascent = static_cast<float>(ascent) * atlas->scale;
  atlas->descent = static_cast<float>(descent) * atlas->scale;
  atlas->lineGap = static_cast<float>(lineGap) * atlas->scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (stbtt_GetCodepointBox(info, 'H', &x0, &y0, &x1, &y1))
    atlas->capHeight = static_cast<float>(y1) * atlas->scale;
  else
    atlas->capHeight = atlas->ascent * 0.7f;
  _atlases.push_back(std::move(atlas));
  return *_atlases.back();
}

void Font::AddGlyphs(Atlas& atlas, const std::vector<int>& codepoints) {
  const auto* info = static_cast<const stbtt_fontinfo*>(_info.get());
  auto* placement = static_cast<Placement*>(atlas.placement.get());
  std::vector<int> fresh;
  std::vector<stbrp_rect> rects;  // copies: drawing moves a rect inside its padding
  std::vector<size_t> slots;
  for (int cp : codepoints) {
    const auto at = std::find(placement->codepoints.begin(), placement->codepoints.end(), cp);
    if (at == placement->codepoints.end()) continue;
    const auto slot = static_cast<size_t>(at - placement->codepoints.begin());
    if (placement->drawn[slot]) continue;
    placement->drawn[slot] = true;
    fresh.push_back(cp);
    rects.push_back(placement->rects[slot]);
    slots.push_back(slot);
  }
  if (fresh.empty()) return;
  const auto bakeStart = std::chrono::steady_clock::now();
  std::vector<stbtt_packedchar> packed(fresh.size());
  stbtt_pack_range range{};
  range.font_size = static_cast<float>(atlas.pixelSize);
  range.array_of_unicode_codepoints = fresh.data();
  range.num_chars = static_cast<int>(fresh.size());
  range.chardata_for_range = packed.data();
  range.h_oversample = 1;
  range.v_oversample = 1;
  stbtt_PackFontRangesRenderIntoRects(&placement->context, info, &range, 1, rects.data());
  const float side = static_cast<float>(atlas.width);
  for (size_t k = 0; k < fresh.size(); ++k) {
    const auto cp = static_cast<uint32_t>(fresh[k]);
    // Codepoints the font lacks (and any glyph that found no place) stay out, so that they
    // fall back to '?'.
    if (cp != 32 && cp != 160 && stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0) continue;
    if (!placement->rects[slots[k]].was_packed) continue;
    const stbtt_packedchar& p = packed[k];
    Glyph g;
    g.codepoint = cp;
    g.s0 = static_cast<float>(p.x0) / side;
    g.t0 = static_cast<float>(p.y0) / side;
    g.s1 = static_cast<float>(p.x1) / side;
    g.t1 = static_cast<float>(p.y1) / side;
    g.x0 = p.xoff;
    g.y0 = p.yoff;
    g.x1 = p.xoff2;
    g.y1 = p.yoff2;
    g.advance = p.xadvance;
    atlas.glyphs.insert(std::lower_bound(atlas.glyphs.begin(), atlas.glyphs.end(), cp,
                                         [](const Glyph& a, uint32_t v) { return a.codepoint < v; }),
                        g);
  }
  atlas.dirty = true;
  if (Log::MinLevel() <= LogLevel::Debug) {
    char line[128];
    std::snprintf(line, sizeof(line), "font: drew %d glyphs at %d px (%d of %d in %dx%d), %.2f ms",
                  static_cast<int>(fresh.size()), atlas.pixelSize, static_cast<int>(atlas.glyphs.size()),
                  static_cast<int>(placement->codepoints.size()), atlas.width, atlas.height,
                  std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - bakeStart).count());
    Log::Debug(line);
  }
}

Font::Atlas& Font::Bake(int pixelSize) {
  Atlas& atlas = AtlasOf(pixelSize);
  AddGlyphs(atlas, static_cast<const Placement*>(atlas.placement.get())->codepoints);
  return atlas;
}

Font::Atlas& Font::BakeFor(int pixelSize, std::string_view text) {
  Atlas& atlas = AtlasOf(pixelSize);
  _wanted.clear();
  // '?' stands in for what the font lacks.
  if (!atlas.Find('?')) _wanted.push_back('?');
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = NextCodepoint(text, i);
    if (!InRanges(cp)) continue;
    const Glyph* g = atlas.Find(cp);
    if (g && g->codepoint == cp) continue;
    // What the font lacks stays '?' and is not asked for again every frame.
    const auto* info = static_cast<const stbtt_fontinfo*>(_info.get());
    if (cp != 32 && cp != 160 && stbtt_FindGlyphIndex(info, static_cast<int>(cp)) == 0) continue;
    _wanted.push_back(static_cast<int>(cp));
  }
  if (!_wanted.empty()) AddGlyphs(atlas, _wanted);
  return atlas;
}

const Font::Glyph* Font::Atlas::Find(uint32_t codepoint) const {
  const auto it = std::lower_bound(glyphs.begin(), glyphs.end(), codepoint,
                                   [](const Glyph& g, uint32_t cp) { return g.codepoint < cp; });
  if (it != glyphs.end() && it->codepoint == codepoint) return &*it;
  if (codepoint != '?') return Find('?');
  return nullptr;
}

// [SECTION] layout

float Font::Kern(const Atlas& atlas, uint32_t a, uint32_t b) const {
  const auto* info = static_cast<const stbtt_fontinfo*>(_info.get());
  return static_cast<float>(stbtt_GetCodepointKernAdvance(info, static_cast<int>(a), static_cast<int>(b))) *
         atlas.scale;
}

float Font::LineWidth(const Atlas& atlas, std::string_view line, float scale) const {
  float width = 0.0f;
  uint32_t previous = 0;
  for (size_t i = 0; i < line.size();) {
    const uint32_t cp = NextCodepoint(line, i);
    const Glyph* g = atlas.Find(cp);
    if (!g) continue;
    if (previous) width += Kern(atlas, previous, cp) * scale;
    width += g->advance * scale;
    previous = cp;
  }
  return width;
}

float Font::BreakLines(const Atlas& atlas, std::string_view text, float scale, float width, bool wrap) const {
  _lines.clear();
  float widest = 0.0f;
  const auto push = [&](size_t begin, size_t end) {
    Line line;
    line.begin = begin;
    line.end = end;
    line.width = LineWidth(atlas, text.substr(begin, end - begin), scale);
    widest = std::max(widest, line.width);
    _lines.push_back(line);
  };
  size_t start = 0;
  for (;;) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (!wrap) {
      push(start, end);
    } else {
      // Greedy: take words while the line still fits; a line always takes its first word.
      size_t lineBegin = start;
      size_t lineEnd = start;  // end of the last word taken
      size_t i = start;
      while (i < end) {
        size_t wordEnd = text.find(' ', i);
        if (wordEnd == std::string_view::npos || wordEnd > end) wordEnd = end;
        if (lineEnd > lineBegin &&
            LineWidth(atlas, text.substr(lineBegin, wordEnd - lineBegin), scale) > width + 0.5f) {
          push(lineBegin, lineEnd);
          lineBegin = i;
        }
        lineEnd = wordEnd;
        i = wordEnd;
        while (i < end && text[i] == ' ') ++i;  // the spaces between words belong to no line end
      }
      push(lineBegin, lineEnd);
    }
    if (end >= text.size()) break;
    start = end + 1;
  }
  return widest;
}

Font::Extent Font::Measure(const Atlas& atlas, std::string_view text, float pixels, float width,
                           bool wrap) const {
  Extent e;
  if (!loaded() || atlas.pixelSize <= 0) return e;
  const float scale = pixels / static_cast<float>(atlas.pixelSize);
  e.width = BreakLines(atlas, text, scale, width, wrap);
  e.lines = static_cast<int>(_lines.size());
  const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * scale;
  e.height = (atlas.capHeight - atlas.descent) * scale + lineHeight * static_cast<float>(e.lines - 1);
  return e;
}

float Font::FitPixels(const Atlas& atlas, std::string_view text, float pixels, float minPixels, float width,
                      float height, bool wrap) const {
  float p = pixels;
  for (;;) {
    const Extent e = Measure(atlas, text, p, width, wrap);
    if ((e.width <= width + 0.5f && e.height <= height + 0.5f) || p <= minPixels) break;
    p = std::max(minPixels, p * 0.96f);
  }
  return p;
}

void Font::Layout(const Atlas& atlas, std::string_view text, float pixels, float width, float height,
                  int hAlign, int vAlign, bool wrap, std::vector<Quad>& out) const {
  if (!loaded() || atlas.pixelSize <= 0) return;
  const float scale = pixels / static_cast<float>(atlas.pixelSize);
  const float lineHeight = (atlas.ascent - atlas.descent + atlas.lineGap) * scale;
  BreakLines(atlas, text, scale, width, wrap);
  const int lines = static_cast<int>(_lines.size());
  // Vertical placement by the capital height, so that a centred label looks centred.
  const float cap = atlas.capHeight * scale;
  const float block = cap + lineHeight * static_cast<float>(lines - 1);
  float firstBaseline = 0.0f;
  if (vAlign > 0)
    firstBaseline = height - atlas.ascent * scale;
  else if (vAlign < 0)
    firstBaseline = -atlas.descent * scale + lineHeight * static_cast<float>(lines - 1);
  else
    firstBaseline = 0.5f * (height + block) - cap;
  for (int line = 0; line < lines; ++line) {
    const Line& l = _lines[static_cast<size_t>(line)];
    const std::string_view row = text.substr(l.begin, l.end - l.begin);
    float pen = hAlign < 0 ? 0.0f : (hAlign > 0 ? width - l.width : 0.5f * (width - l.width));
    const float baseline = firstBaseline - lineHeight * static_cast<float>(line);
    uint32_t previous = 0;
    for (size_t i = 0; i < row.size();) {
      const uint32_t cp = NextCodepoint(row, i);
      const Glyph* g = atlas.Find(cp);
      if (!g) continue;
      if (previous) pen += Kern(atlas, previous, cp) * scale;
      if (g->x1 > g->x0) {
        Quad q;
        q.x0 = pen + g->x0 * scale;
        q.x1 = pen + g->x1 * scale;
        q.y0 = baseline - g->y1 * scale;  // bottom
        q.y1 = baseline - g->y0 * scale;  // top
        q.s0 = g->s0;
        q.s1 = g->s1;
        q.t0 = g->t1;  // bottom edge in the atlas (rows run top down)
        q.t1 = g->t0;
        out.push_back(q);
      }
      pen += g->advance * scale;
      previous = cp;
    }
  }
}

}  // namespace engine
