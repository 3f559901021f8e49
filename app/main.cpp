// chargelot: the game executable and its tool sub-commands.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

int main(int argc, char** argv) {
  int frames = 600;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) frames = std::atoi(argv[++i]);
  }
  engine::Scene scene;
  for (int f = 0; f < frames; ++f) scene.RunFrame(1.0f / 60.0f);
  std::printf("ran %d frames\n", frames);
  return 0;
}
