// Frame cost of the demo scene drawn by the GL renderer under SDL's offscreen driver (llvmpipe
// here), and the cost of getting the first frame out: window, context, shaders, font, scene.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <string>

#include "tools/bench/HeapCounter.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdl/RenderDemo.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlDrawSystem.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::WindowOptions Offscreen() {
  engine::WindowOptions o;
  o.offscreen = true;
  o.vsync = false;
  return o;
}

// One frame of the demo: the scene's frame (which draws at FrameStage::Draw) and the swap.
// "CPU" is the main thread (the engine, the renderer's command stream, the driver's front end);
// the wall time includes llvmpipe's rasterising threads, as a software GPU.
void DemoFrameOffscreen(benchmark::State& state) {
  engine::Scene scene;
  engine::BuildRenderDemo(scene);
  engine::SdlWindow window;
  std::string error;
  if (!window.Open(Offscreen(), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::GlDrawSystem& draw = engine::GlDrawSystem::Install(scene);
  draw.renderer = &window.renderer();
  for (int i = 0; i < 120; ++i) {  // warm up: caches, atlases, buffers grown
    scene.RunFrame(kFrame);
    window.Swap();
  }
  bench::HeapAllocationScope heap;
  int64_t frames = 0;
  for (auto _ : state) {
    scene.RunFrame(kFrame);
    window.Swap();
    ++frames;
  }
  engine::gl::glFinish();
  state.counters["allocs/frame"] = static_cast<double>(heap.Count()) / static_cast<double>(frames);
  state.counters["draws"] = window.renderer().stats().drawCalls;
  state.counters["triangles"] = window.renderer().stats().triangles;
  draw.renderer = nullptr;
}
BENCHMARK(DemoFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();

// Everything between "start the game" and the first frame shown: SDL video, window and GL
// context, GL entry points, shader compilation, the font, the scene, the first frame and swap.
void StartupToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::SdlWindow window;
    std::string error;
    if (!window.Open(Offscreen(), error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::Scene scene;
    engine::BuildRenderDemo(scene);
    engine::GlDrawSystem& draw = engine::GlDrawSystem::Install(scene);
    draw.renderer = &window.renderer();
    scene.RunFrame(kFrame);
    window.Swap();
    engine::gl::glFinish();
    draw.renderer = nullptr;
  }
}
BENCHMARK(StartupToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
