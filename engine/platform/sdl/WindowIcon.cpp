#include "engine/platform/sdl/WindowIcon.h"

// stb_image compiled here for PNG only, with its functions private to this file, so another user
// of stb_image in the program links no second copy.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#include <stb/stb_image.h>

#include <memory>

namespace engine {

bool WindowIcon::Apply(SDL_Window* window, const std::string& path, std::string& error) {
  if (window == nullptr) {
    error = "no window";
    return false;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  const std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load(path.c_str(), &width, &height, &channels, 4),
                                                         &stbi_image_free);
  if (!pixels) {
    error = path + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "cannot be read");
    return false;
  }
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.get(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    error = path + ": " + SDL_GetError();
    return false;
  }
  // SDL copies the pixels: the surface and the decoded picture can go at once.
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
  return true;
}

}  // namespace engine
