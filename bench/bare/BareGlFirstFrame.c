/* The yardstick for the game's start-up: the least a program can do to show a frame with the
 * same platform layer and driver. SDL2 video, a window like the game's (540 x 960 points, GL,
 * resizable), an OpenGL 3.3 core context, one clear, one swap, then it exits.
 *
 *   bare_gl_first_frame [--offscreen] [--msaa N]
 *
 * With CHARGELOT_LAUNCH_NS in the environment (CLOCK_REALTIME in nanoseconds just before the
 * launcher started the process; tools/bench/first-frame sets it) it prints
 * "start-up: launch to the first frame presented N ms", the same line the game prints, so the two
 * are measured the same way. With CHARGELOT_LOG=debug it also prints its own steps. */

#include <SDL2/SDL.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double NowMs(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (double)t.tv_sec * 1e3 + (double)t.tv_nsec / 1e6;
}

static int g_debug = 0;
static double g_last = 0.0;

static void Mark(const char* what) {
  const double now = NowMs();
  if (g_debug) fprintf(stderr, "[debug] start-up: %s %.1f ms\n", what, now - g_last);
  g_last = NowMs();
}

typedef void (*ClearColorFn)(float, float, float, float);
typedef void (*ClearFn)(unsigned int);

int main(int argc, char** argv) {
  int offscreen = 0;
  int msaa = 0;
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--offscreen") == 0) {
      offscreen = 1;
    } else if (strcmp(argv[i], "--msaa") == 0 && i + 1 < argc) {
      msaa = atoi(argv[++i]);
    } else {
      fprintf(stderr, "usage: bare_gl_first_frame [--offscreen] [--msaa N]\n");
      return 2;
    }
  }
  const char* log = getenv("CHARGELOT_LOG");
  g_debug = log && strcmp(log, "debug") == 0;
  g_last = NowMs();
  if (offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    fprintf(stderr, "bare_gl_first_frame: SDL video could not start: %s\n", SDL_GetError());
    return 1;
  }
  Mark("SDL video started");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, msaa > 0 ? 1 : 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, msaa > 0 ? msaa : 0);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (offscreen) flags |= SDL_WINDOW_HIDDEN;
  SDL_Window* window =
      SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, flags);
  if (!window) {
    fprintf(stderr, "bare_gl_first_frame: no window: %s\n", SDL_GetError());
    return 1;
  }
  Mark("window made");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    fprintf(stderr, "bare_gl_first_frame: no OpenGL 3.3 core context: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_MakeCurrent(window, context);
  Mark("GL context made");
  ClearColorFn clearColor = (ClearColorFn)SDL_GL_GetProcAddress("glClearColor");
  ClearFn clear = (ClearFn)SDL_GL_GetProcAddress("glClear");
  clearColor(0.19f, 0.30f, 0.47f, 1.0f);
  clear(0x00004000u | 0x00000100u); /* GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT */
  SDL_PumpEvents();
  SDL_GL_SwapWindow(window);
  Mark("first frame presented");
  const char* launch = getenv("CHARGELOT_LAUNCH_NS");
  if (launch && *launch) {
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    const double nowNs = (double)now.tv_sec * 1e9 + (double)now.tv_nsec;
    fprintf(stderr, "start-up: launch to the first frame presented %.1f ms\n", (nowNs - strtod(launch, NULL)) / 1e6);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
