#pragma once
// Writes RGBA images as PNG files (stb_image_write from libstb-dev). The encoder is
// deterministic: the same pixels give the same bytes.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngWriter {
 public:
  /// Writes `rgba` (width * height * 4 bytes, top row first) to `path`; false when it cannot.
  static bool Write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
};

}  // namespace engine
