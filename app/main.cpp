// chargelot: the game executable and its tool sub-commands.
//
//   chargelot                                      the game in a window
//   chargelot --headless [--frames N] [--seed S] [--dt SECONDS] [--scenario FILE]
//   chargelot screenshot --frames N [--scenario FILE] --out FILE.png
//   chargelot check-content [DIR]
//   chargelot check-levels [FILES...]
//   chargelot autoplay [--levels A-B] [--repeat N]
//   chargelot bench [W0|W1|W2|W3|levels|render [LEVEL]]
//   chargelot runner [--headless]                  levels built at run time, with the runner
//   chargelot preview-level ID --out FILE.png
//   chargelot demo engine|accuracy|minigame [--headless]
//   chargelot --help | --version
//
// Configuration options understood everywhere: --content DIR, --data-dir DIR, --probe-url URL,
// --privacy-url URL, --network auto|reachable|unreachable.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "examples/engine/HeadlessDemo.h"
#include "app/RenderBench.h"
#include "engine/data/CheckContent.h"
#include "engine/data/ContentRoot.h"
#include "engine/platform/FrameLoop.h"
#include "engine/services/Config.h"
#include "engine/services/HttpClient.h"
#include "tools/bench/BenchRunner.h"
#include "tools/levels/Autoplayer.h"
#include "tools/levels/LevelChecker.h"

#ifndef CHARGELOT_VERSION
#define CHARGELOT_VERSION "unknown"
#endif

namespace {

void PrintUsage() {
  std::printf(
      "usage: chargelot [--headless] [--frames N] [--seed S] [--dt SECONDS] [--scenario FILE]\n"
      "       chargelot screenshot --frames N [--scenario FILE] --out FILE.png\n"
      "       chargelot check-content [DIR]\n"
      "       chargelot check-levels [FILES...]\n"
      "       chargelot autoplay [--levels A-B] [--repeat N]\n"
      "       chargelot bench [W0|W1|W2|W3|levels|render [LEVEL]]\n"
      "       chargelot runner [--headless]\n"
      "       chargelot preview-level ID --out FILE.png\n"
      "       chargelot demo engine|accuracy|minigame [--headless]\n"
      "       chargelot --help | --version\n"
      "\n"
      "With no command the game opens in a window: the mouse is a finger (press, drag, release),\n"
      "F11 or Alt+Enter toggles fullscreen, Escape closes the settings, closing the window quits.\n"
      "\n"
      "commands:\n"
      "  screenshot        render offscreen (no display needed) and write the last frame as a PNG\n"
      "  check-content     load every data file of the content folder (or DIR), list every fault\n"
      "  check-levels      prove each level (or each FILE) can be won; print its solution\n"
      "  autoplay          play levels from the menu to the success screen through the pointer\n"
      "  bench             frame-cost figures: workloads W0..W3, every level, or the renderer\n"
      "  runner            the levels built at run time from stage parts, with the runner\n"
      "  preview-level     one runner level record, drawn to a PNG\n"
      "  demo              small demos of engine and utility pieces\n"
      "\n"
      "options:\n"
      "  --headless        no window: the frame loop as fast as the machine allows\n"
      "  --frames N        frames to run (headless default 600; windowed: until closed)\n"
      "  --seed S          seed of the random source (default 1)\n"
      "  --dt SECONDS      fixed frame time headless (default 1/60)\n"
      "  --scenario FILE   play a scripted game (docs/scenario-format.md); exit 0 when it passes\n"
      "  --out FILE.png    where screenshot and preview-level write their picture\n"
      "  --levels A-B      the levels autoplay plays (default all; one number for one level)\n"
      "  --repeat N        autoplay plays the whole range N times over\n"
      "  --content DIR     the content folder (default: share/chargelot/content beside bin/,\n"
      "                    then content/ beside the executable, then the source tree of a build)\n"
      "  --data-dir DIR    where progress is saved (default: $XDG_DATA_HOME/chargelot)\n"
      "  --network MODE    auto: the start button asks the network; reachable or unreachable\n"
      "                    force the answer (unreachable shows the no-connection screen)\n"
      "  --probe-url URL   the http(s) address the connectivity check fetches\n"
      "                    (default https://www.google.com/)\n"
      "  --privacy-url URL the http(s) page the settings screen's privacy button opens\n"
      "                    (default https://chargelot.example.com/privacy)\n"
      "  --help, -h        this text\n"
      "  --version         the version\n"
      "\n"
      "environment: CHARGELOT_CONTENT_DIR, CHARGELOT_DATA_DIR, CHARGELOT_NETWORK, CHARGELOT_PROBE_URL,\n"
      "CHARGELOT_PRIVACY_URL set the options of the same name; the command line wins.\n"
      "exit status: 0 when the run, check or scenario passed; 1 when it failed; 2 for a bad command line.\n");
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

int Run(const std::vector<std::string>& args) {
  chargelot::RunOptions run;
  std::string content;
  std::string command;
  std::vector<std::string> positional;
  tools::AutoplayOptions autoplay;
  bool framesGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    double value = 0.0;
    auto number = [&](const char* name) {
      if (i + 1 < args.size() && ParseNumber(args[i + 1], value)) {
        ++i;
        return true;
      }
      std::fprintf(stderr, "chargelot: %s needs a number\n", name);
      return false;
    };
    auto text = [&](const char* name, std::string& out) {
      if (i + 1 < args.size()) {
        out = args[++i];
        return true;
      }
      std::fprintf(stderr, "chargelot: %s needs a value\n", name);
      return false;
    };
    if (arg == "--headless") {
      run.headless = true;
    } else if (arg == "--frames") {
      if (!number("--frames")) return 2;
      run.loop.frames = static_cast<int>(value);
      framesGiven = true;
    } else if (arg == "--seed") {
      if (!number("--seed")) return 2;
      run.loop.seed = static_cast<uint64_t>(value);
      autoplay.seed = run.loop.seed;
    } else if (arg == "--dt") {
      if (!number("--dt") || value <= 0.0) return 2;
      run.loop.frameSeconds = static_cast<float>(value);
      autoplay.frameSeconds = run.loop.frameSeconds;
    } else if (arg == "--scenario") {
      if (!text("--scenario", run.scenario)) return 2;
    } else if (arg == "--out") {
      if (!text("--out", run.screenshot)) return 2;
    } else if (arg == "--content") {
      if (!text("--content", content)) return 2;
    } else if (arg == "--levels") {
      std::string range;
      if (!text("--levels", range)) return 2;
      const size_t dash = range.find('-');
      autoplay.first = std::atoi(range.substr(0, dash).c_str());
      autoplay.last = dash == std::string::npos ? autoplay.first : std::atoi(range.substr(dash + 1).c_str());
      if (autoplay.first < 1 || (autoplay.last != 0 && autoplay.last < autoplay.first)) {
        std::fprintf(stderr, "chargelot: --levels wants A-B with 1 <= A <= B, got %s\n", range.c_str());
        return 2;
      }
    } else if (arg == "--repeat") {
      if (!number("--repeat") || value < 1.0) return 2;
      autoplay.repeat = static_cast<int>(value);
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage();
      return 0;
    } else if (arg == "--version") {
      std::printf("chargelot %s\n", CHARGELOT_VERSION);
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "chargelot: unknown option %s\n", arg.c_str());
      PrintUsage();
      return 2;
    } else if (command.empty()) {
      command = arg;
    } else {
      positional.push_back(arg);
    }
  }
  // Headless runs stop on their own; a window runs until it is closed.
  if (!framesGiven && !run.headless) run.loop.frames = 0;

  if (command == "check-content") {
    if (!positional.empty()) content = positional[0];
    if (!chargelot::ConfigureContent(content, std::cerr)) return 1;
    return engine::CheckContent(engine::ContentRoot::Default().folder(), std::cout);
  }
  if (command != "demo" && !chargelot::ConfigureContent(content, std::cerr)) return 1;
  if (command == "check-levels") return tools::CheckLevels(positional, std::cout);
  if (command == "autoplay") return tools::Autoplay(autoplay, std::cout);
  if (command == "bench" && !positional.empty() && positional[0] == "render")
    return chargelot::RunRenderBench(positional.size() > 1 ? std::atoi(positional[1].c_str()) : 17, run);
  if (command == "bench") return tools::RunBench(positional.empty() ? "" : positional[0], std::cout);
  if (command == "screenshot") {
    if (run.screenshot.empty()) {
      std::fprintf(stderr, "chargelot: screenshot needs --out FILE.png\n");
      return 2;
    }
    if (!framesGiven) run.loop.frames = 60;
    return chargelot::RunGame(run);
  }
  if (command == "runner") return chargelot::RunRunner(run);
  if (command == "preview-level") {
    if (positional.empty() || run.screenshot.empty()) {
      std::fprintf(stderr, "chargelot: preview-level needs a level id and --out FILE.png\n");
      return 2;
    }
    return chargelot::PreviewLevel(std::atoi(positional[0].c_str()), run);
  }
  if (command == "demo") {
    const std::string which = positional.empty() ? "" : positional[0];
    if (which == "engine") {
      if (!framesGiven) run.loop.frames = 600;
      return chargelot::RunHeadlessDemo(run.loop);
    }
    if (which == "accuracy" || which == "minigame") {
      if (!chargelot::ConfigureContent(content, std::cerr)) return 1;
      return chargelot::RunUtilityDemo(which, run);
    }
    std::fprintf(stderr, "chargelot: demo needs one of: engine, accuracy, minigame\n");
    return 2;
  }
  if (!command.empty()) {
    std::fprintf(stderr, "chargelot: unknown command %s\n", command.c_str());
    PrintUsage();
    return 2;
  }
  return chargelot::RunGame(run);
}

}  // namespace

int main(int argc, char** argv) {
  chargelot::g_processStart = std::chrono::steady_clock::now();
  const std::vector<std::string> args = engine::Config::Current().ApplyArgs(argc, argv);
  const int status = Run(args);
  engine::HttpClient::ShutdownDefault();
  return status;
}
