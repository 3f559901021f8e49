#include "engine/core/Screen.h"

namespace engine {
namespace {
// A portrait phone until a backend says otherwise.
int g_width = 540;
int g_height = 960;
float g_dpi = 160.0f;
float g_insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // left, bottom, right, top
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
float Screen::Dpi() { return g_dpi; }

void Screen::Set(int widthPixels, int heightPixels, float dpi) {
  g_width = widthPixels > 0 ? widthPixels : 1;
  g_height = heightPixels > 0 ? heightPixels : 1;
  g_dpi = dpi > 0.0f ? dpi : 160.0f;
}

Screen::Area Screen::SafeArea() {
  const auto w = static_cast<float>(g_width);
  const auto h = static_cast<float>(g_height);
  // Insets larger than the screen leave an empty area in the middle rather than a negative one.
  const float left = g_insets[0] < w ? g_insets[0] : w;
  const float bottom = g_insets[1] < h ? g_insets[1] : h;
  const float right = g_insets[2] < w - left ? g_insets[2] : w - left;
  const float top = g_insets[3] < h - bottom ? g_insets[3] : h - bottom;
  return Area{left, bottom, w - left - right, h - bottom - top};
}

void Screen::SetSafeAreaInsets(float left, float bottom, float right, float top) {
  g_insets[0] = left > 0.0f ? left : 0.0f;
  g_insets[1] = bottom > 0.0f ? bottom : 0.0f;
  g_insets[2] = right > 0.0f ? right : 0.0f;
  g_insets[3] = top > 0.0f ? top : 0.0f;
}

}  // namespace engine
