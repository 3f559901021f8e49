// chargelot: the game executable and its tool sub-commands.
//
//   chargelot                                      the game in a window
//   chargelot --headless [--frames N] [--seed S] [--dt SECONDS] [--scenario FILE]
//   chargelot screenshot --frames N [--scenario FILE] --out FILE.png
//   chargelot check-content [DIR]
//   chargelot check-levels [FILES...]
//   chargelot autoplay [--levels A-B] [--repeat N]
//   chargelot bench [W0|W1|W2|W3|teardown|levels|render [LEVEL]] [--count N]
//   chargelot runner [--headless]                  levels built at run time, with the runner
//   chargelot preview-level ID --out FILE.png
//   chargelot demo engine|accuracy|minigame [--headless]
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

namespace {

void PrintUsage() {
  std::printf(
      "usage: chargelot [--headless] [--frames N] [--seed S] [--dt SECONDS] [--scenario FILE]\n"
      "       chargelot screenshot --frames N [--scenario FILE] --out FILE.png\n"
      "       chargelot check-content [DIR]\n"
      "       chargelot check-levels [FILES...]\n"
      "       chargelot autoplay [--levels A-B] [--repeat N]\n"
      "       chargelot bench [W0|W1|W2|W3|teardown|levels|render [LEVEL]] [--count N]\n"
      "       chargelot runner [--headless]\n"
      "       chargelot preview-level ID --out FILE.png\n"
      "       chargelot demo engine|accuracy|minigame [--headless]\n"
      "  --headless        no window: the frame loop as fast as the machine allows\n"
      "  --frames N        frames to run (headless default 600; windowed: until closed)\n"
      "  --seed S          seed of the random source (default 1)\n"
      "  --dt SECONDS      fixed frame time headless (default 1/60)\n"
      "  --scenario FILE   play a scripted game (docs/scenario-format.md); exit 0 when it passes\n"
      "  --content DIR     the content folder (default: the source tree's content/)\n"
      "  --data-dir DIR    where progress is saved (default: $XDG_DATA_HOME/chargelot)\n"
      "  --network MODE    auto, reachable or unreachable\n"
      "  --count N         bench: objects of W1, W2 and teardown; rows of 20 of W3\n");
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
  int benchCount = 0;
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
    } else if (arg == "--count") {
      if (!number("--count") || value < 1.0) return 2;
      benchCount = static_cast<int>(value);
    } else if (arg == "--repeat") {
      if (!number("--repeat") || value < 1.0) return 2;
      autoplay.repeat = static_cast<int>(value);
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage();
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
  if (command == "bench") return tools::RunBench(positional.empty() ? "" : positional[0], benchCount, std::cout);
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
