#pragma once
// The picture a desktop window shows in its title bar, task bar and task switcher, read from a
// PNG file (stb_image from libstb-dev).

#include <SDL2/SDL.h>

#include <string>

namespace engine {

class WindowIcon {
 public:
  /// Reads the PNG at `path` and gives it to `window` as its icon. False with `error` set when the
  /// file is missing or is not a PNG; the window keeps the icon it had.
  static bool Apply(SDL_Window* window, const std::string& path, std::string& error);
};

}  // namespace engine
