// chargelot: the game executable and its tool sub-commands.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "app/HeadlessDemo.h"
#include "engine/core/Log.h"
#include "engine/platform/FrameLoop.h"

namespace {

void PrintUsage() {
  std::printf(
      "usage: chargelot [--headless] [--frames N] [--seed S] [--dt SECONDS]\n"
      "  --headless   run the frame loop with no window, as fast as the machine allows\n"
      "  --frames N   frames to run (headless; default 600)\n"
      "  --seed S     seed of the random source (default 1)\n"
      "  --dt SECONDS fixed frame time (headless; default 1/60)\n");
}

bool ParseNumber(const char* text, double& out) {
  char* end = nullptr;
  out = std::strtod(text, &end);
  return end != text && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
  engine::FrameLoopOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    double value = 0.0;
    auto needValue = [&](const char* name) -> bool {
      if (i + 1 < argc && ParseNumber(argv[i + 1], value)) {
        ++i;
        return true;
      }
      std::fprintf(stderr, "chargelot: %s needs a number\n", name);
      return false;
    };
    if (arg == "--headless") {
      // The only backend until the window exists.
    } else if (arg == "--frames") {
      if (!needValue("--frames")) return 2;
      options.frames = static_cast<int>(value);
    } else if (arg == "--seed") {
      if (!needValue("--seed")) return 2;
      options.seed = static_cast<uint64_t>(value);
    } else if (arg == "--dt") {
      if (!needValue("--dt") || value <= 0.0) return 2;
      options.frameSeconds = static_cast<float>(value);
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else {
      std::fprintf(stderr, "chargelot: unknown argument %s\n", argv[i]);
      PrintUsage();
      return 2;
    }
  }
  return chargelot::RunHeadlessDemo(options);
}
