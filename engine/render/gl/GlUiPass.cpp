// UI pass: draws the UI draw list last in the frame, after particles: camera and world
// canvases through the main camera (depth-tested, farthest first), then every overlay canvas in
// screen pixels, bottom first. Images become shape quads (rects, icons, fills); text becomes glyph quads
// from the font's atlases.

#include "engine/render/gl/GlRenderer.h"

// [SECTION] UI: shapes, icons, fills
// [SECTION] UI: text

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRendererInternal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

using namespace gl;
using namespace gl_internal;

namespace {

// UI shape kinds, as the UI fragment shader reads them.
enum UiKind { kRect = 0, kText = 1, kCircle, kRing, kHand, kCoin, kBolt, kGear, kCheck, kCross };

/// The shape an Image's sprite name asks for, and its corner radius in canvas units.
UiKind SpriteKind(const std::string& sprite, const Vec2& size, float& radius) {
  radius = 0.0f;
  if (sprite.empty() || sprite == "rect" || sprite == "square") return kRect;
  if (sprite == "circle") return kCircle;
  if (sprite == "ring") return kRing;
  if (sprite.rfind("hand", 0) == 0) return kHand;  // "hand", "hand_up", "hand_down"
  if (sprite == "coin") return kCoin;
  if (sprite == "bolt") return kBolt;
  if (sprite == "gear") return kGear;
  if (sprite == "check") return kCheck;
  if (sprite == "cross") return kCross;
  // "rounded:R" gives the radius in canvas units; "rounded" and any other name (a sprite the
  // renderer has no picture for) draw a rounded rectangle of a quarter of the short side.
  if (sprite.rfind("rounded:", 0) == 0) {
    radius = std::max(0.0f, std::strtof(sprite.c_str() + 8, nullptr));
    return kRect;
  }
  radius = std::min(0.25f * std::min(std::abs(size.x), std::abs(size.y)), 40.0f);
  return kRect;
}

float FillCode(const Image& image) {
  if (image.type != Image::Type::Filled) return 0.0f;
  int method = 0;
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      method = 1;
      break;
    case Image::FillMethod::Vertical:
      method = 2;
      break;
    case Image::FillMethod::Radial360:
      method = 3;
      break;
  }
  const int origin = std::clamp(image.fillOrigin, 0, method == 3 ? 3 : 1);
  return static_cast<float>(method + 4 * origin + (image.fillClockwise ? 16 : 0));
}

}  // namespace

// [SECTION] UI: shapes, icons, fills

void GlRenderer::AddUiQuad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                           const Rgba& color, const Vec2& size, const Vec4& shape, bool overlay,
                           GLuint texture) {
  // Shapes read no texture, so they join whatever batch is open; text needs its atlas.
  const bool needsTexture = texture != 0;
  if (_uiBatches.empty() || _uiBatches.back().overlay != overlay ||
      (needsTexture && _uiBatches.back().texture != 0 && _uiBatches.back().texture != texture)) {
    UiBatch b;
    b.overlay = overlay;
    b.texture = texture;
    b.firstQuad = static_cast<int>(_uiVertices.size() / 4);
    _uiBatches.push_back(b);
  }
  UiBatch& batch = _uiBatches.back();
  if (needsTexture) batch.texture = texture;
  const Vec4 c(color.r, color.g, color.b, color.a);
  for (int i = 0; i < 4; ++i)
    _uiVertices.push_back({corners[static_cast<size_t>(i)], uvs[static_cast<size_t>(i)], c, size, shape});
  ++batch.quadCount;
}

void GlRenderer::BuildUi(Scene& scene, const Camera* camera, const Mat4& viewProj, const Vec4& viewport) {
  _uiVertices.clear();
  _uiBatches.clear();
  _worldCanvases.clear();
  UIEventSystem* ui = scene.FindSystem<UIEventSystem>();
  if (!ui) return;
  ui->GetDrawList(_uiItems);
  // The draw list runs canvas by canvas. Camera and world canvases are part of the world: they
  // draw first, depth-tested against the meshes, by sorting order and then farthest first (like
  // transparent meshes), so a label nearer the camera covers one behind it. Overlay canvases
  // follow in the list's order, above the world and above every world canvas, whatever the
  // order the canvases were created or enabled in.
  if (camera) {
    const Mat4 view = camera->worldToCameraMatrix();
    for (size_t i = 0; i < _uiItems.size();) {
      const Canvas* canvas = _uiItems[i].canvas;
      size_t end = i + 1;
      while (end < _uiItems.size() && _uiItems[end].canvas == canvas) ++end;
      if (!canvas->IsOverlay()) {
        WorldCanvasSpan span;
        span.first = i;
        span.end = end;
        span.sortingOrder = canvas->sortingOrder;
        span.distance = (view * Vec4(canvas->transform().position(), 1.0f)).z;
        _worldCanvases.push_back(span);
      }
      i = end;
    }
    // An insertion sort: stable, no scratch memory (std::stable_sort allocates), and a few dozen
    // labels that are nearly in order from one frame to the next.
    const auto before = [](const WorldCanvasSpan& a, const WorldCanvasSpan& b) {
      if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
      return a.distance > b.distance;
    };
    for (size_t i = 1; i < _worldCanvases.size(); ++i)
      for (size_t j = i; j > 0 && before(_worldCanvases[j], _worldCanvases[j - 1]); --j)
        std::swap(_worldCanvases[j], _worldCanvases[j - 1]);
    for (const WorldCanvasSpan& span : _worldCanvases)
      for (size_t i = span.first; i < span.end; ++i) AddUiItem(_uiItems[i], false, viewProj, viewport);
  }
  for (const UIEventSystem::DrawItem& item : _uiItems)
    if (item.canvas->IsOverlay()) AddUiItem(item, true, viewProj, viewport);
  _stats.uiQuads = static_cast<int>(_uiVertices.size() / 4);
}

void GlRenderer::AddUiItem(const UIEventSystem::DrawItem& item, bool overlay, const Mat4& viewProj,
                           const Vec4& viewport) {
  static constexpr std::array<Vec2, 4> kUv = {Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f),
                                              Vec2(1.0f, 0.0f)};
  if (item.color.a <= 0.0f) return;
  const RectTransform* rt = item.graphic->rectTransform();
  if (!rt) return;
  const Rect rect = rt->rect();
  if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
    const Vec2 size(rect.width, rect.height);
    float radius = 0.0f;
    const UiKind kind = SpriteKind(image->sprite, size, radius);
    const float fill = FillCode(*image);
    if (fill > 0.0f && image->ClampedFillAmount() <= 0.0f) return;
    AddUiQuad(item.corners, kUv, item.color, size,
              Vec4(static_cast<float>(kind), radius, fill, image->ClampedFillAmount()), overlay, 0);
  } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
    AddText(item, *text, overlay, viewProj, viewport);
  }
}

void GlRenderer::DrawUi(const Mat4& viewProj, int width, int height, const Vec4& viewport, UiPart part) {
  if (_uiVertices.empty()) return;
  // The vertices go up once a frame, with the first part drawn: writing a buffer that queued
  // draws still read would make the driver wait for them.
  if (part != UiPart::Overlays) {
    EnsureQuadIndices(static_cast<int>(_uiVertices.size() / 4));
    StreamBuffer(GL_ARRAY_BUFFER, _uiVbo, _uiVertices.data(), _uiVertices.size() * sizeof(UiVertex),
                 _uiBytes);
  }
  glBindVertexArray(_uiVao);
  _ui.Use();
  glUniform1i(_ui[GlProgram::Atlas], 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Overlay canvases: world units are screen pixels with the origin at the bottom left.
  const Mat4 screen =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -10000.0f, 10000.0f);
  bool overlayState = false;
  bool first = true;
  for (const UiBatch& b : _uiBatches) {
    if ((part == UiPart::World && b.overlay) || (part == UiPart::Overlays && !b.overlay)) continue;
    if (first || b.overlay != overlayState) {
      overlayState = b.overlay;
      first = false;
      if (b.overlay) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        SetMatrix(_ui[GlProgram::ViewProj], screen);
      } else {
        glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                   static_cast<GLsizei>(viewport.z), static_cast<GLsizei>(viewport.w));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        SetMatrix(_ui[GlProgram::ViewProj], viewProj);
      }
    }
    glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : _whiteTexture);
    glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    ++_stats.drawCalls;
    _stats.triangles += b.quadCount * 2;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glViewport(0, 0, width, height);
}

// [SECTION] UI: text

Font::Atlas& GlRenderer::UploadedAtlas(int pixelSize, std::string_view text) {
  Font::Atlas& atlas = _font.BakeFor(pixelSize, text);
  if (!atlas.texture || atlas.dirty) {
    GLuint t = atlas.texture;
    if (!t) glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas.texture = t;
    atlas.dirty = false;
  }
  return atlas;
}

void GlRenderer::AddText(const UIEventSystem::DrawItem& item, const Text& text, bool overlay,
                         const Mat4& viewProj, const Vec4& viewport) {
  if (!_font.loaded() || text.text.empty()) return;
  const Rect rect = text.rectTransform()->rect();
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  const std::array<Vec3, 4>& c = item.corners;
  // Pixels per canvas unit along the rect's height: overlay corners are pixels already; other
  // canvases are projected through the camera.
  float pixelsPerUnit = 1.0f;
  if (overlay) {
    pixelsPerUnit = glm::length(c[1] - c[0]) / rect.height;
  } else {
    const auto toPixels = [&](const Vec3& p) {
      const Vec4 clip = viewProj * Vec4(p, 1.0f);
      const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
      return Vec2((clip.x / w * 0.5f + 0.5f) * viewport.z, (clip.y / w * 0.5f + 0.5f) * viewport.w);
    };
    pixelsPerUnit = glm::length(toPixels(c[1]) - toPixels(c[0])) / rect.height;
  }
  if (!(pixelsPerUnit > 0.0f)) return;
  const float widthPx = rect.width * pixelsPerUnit;
  const float heightPx = rect.height * pixelsPerUnit;
  const bool wrap = text.horizontalOverflow == Text::HorizontalWrapMode::Wrap;
  float pixels = text.fontSize * pixelsPerUnit;
  if (text.resizeTextForBestFit && pixels >= 2.0f) {
    // Metrics scale with the size: measure with the atlas of the largest size, draw from the
    // atlas of the size that fits.
    const float minPixels = std::min(pixels, std::max(text.resizeTextMinSize * pixelsPerUnit, 2.0f));
    pixels = _font.FitPixels(UploadedAtlas(Font::BucketFor(pixels), text.text), text.text, pixels, minPixels, widthPx,
                             heightPx, wrap);
  }
  if (pixels < 2.0f) return;
  Font::Atlas& atlas = UploadedAtlas(Font::BucketFor(pixels), text.text);
  // The nine alignments run upper-left to lower-right, row by row: column -1..1, row 1..-1.
  const int alignment = static_cast<int>(text.alignment);
  const int hAlign = alignment % 3 - 1;
  const int vAlign = 1 - alignment / 3;
  _glyphs.clear();
  _font.Layout(atlas, text.text, pixels, widthPx, heightPx, hAlign, vAlign, wrap, _glyphs);
  // Crisp overlay text: when the atlas is the exact size and the rect is not turned, glyphs
  // land on whole pixels so every texel is one pixel.
  const Vec3 ax = c[3] - c[0];
  const Vec3 ay = c[1] - c[0];
  const bool snap = overlay && atlas.pixelSize == static_cast<int>(std::lround(pixels)) &&
                    std::abs(pixels - static_cast<float>(atlas.pixelSize)) < 0.01f &&
                    std::abs(ax.y) < 1e-3f && std::abs(ay.x) < 1e-3f;
  for (const Font::Quad& q : _glyphs) {
    float x0 = q.x0, y0 = q.y0, x1 = q.x1, y1 = q.y1;
    if (snap) {
      const float dx = std::round(c[0].x + x0) - (c[0].x + x0);
      const float dy = std::round(c[0].y + y0) - (c[0].y + y0);
      x0 += dx;
      x1 += dx;
      y0 += dy;
      y1 += dy;
    }
    const auto at = [&](float x, float y) { return c[0] + ax * (x / widthPx) + ay * (y / heightPx); };
    const std::array<Vec3, 4> corners = {at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)};
    const std::array<Vec2, 4> uvs = {Vec2(q.s0, q.t0), Vec2(q.s0, q.t1), Vec2(q.s1, q.t1), Vec2(q.s1, q.t0)};
    AddUiQuad(corners, uvs, item.color, Vec2(0.0f), Vec4(static_cast<float>(kText), 0.0f, 0.0f, 0.0f),
              overlay, atlas.texture);
  }
}

}  // namespace engine
