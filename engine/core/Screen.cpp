#include "engine/core/Screen.h"

namespace engine {
namespace {
// A portrait phone until a backend says otherwise.
int g_width = 540;
int g_height = 960;
float g_dpi = 160.0f;
}  // namespace

int Screen::Width() { return g_width; }
int Screen::Height() { return g_height; }
float Screen::Dpi() { return g_dpi; }

void Screen::Set(int widthPixels, int heightPixels, float dpi) {
  g_width = widthPixels > 0 ? widthPixels : 1;
  g_height = heightPixels > 0 ? heightPixels : 1;
  g_dpi = dpi > 0.0f ? dpi : 160.0f;
}

}  // namespace engine
