// chargelot: the game executable and its tool sub-commands.
//
//   chargelot [--headless] [--frames N] [--seed S] [--dt SECONDS] [--scenario FILE]
//   chargelot check-content [DIR]
//   chargelot demo engine|accuracy|minigame
//
// Configuration options understood everywhere: --content DIR, --data-dir DIR, --probe-url URL,
// --privacy-url URL, --network auto|reachable|unreachable.

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "Scripts/Utilities/Demos/AccuracyDemo.h"
#include "Scripts/Utilities/Demos/MiniGameDemo.h"
#include "app/HeadlessDemo.h"
#include "engine/data/CheckContent.h"
#include "engine/data/ContentRoot.h"
#include "engine/platform/FrameLoop.h"
#include "engine/services/Config.h"
#include "engine/services/HttpClient.h"

namespace {

void PrintUsage() {
  std::printf(
      "usage: chargelot [--headless] [--frames N] [--seed S] [--dt SECONDS] [--scenario FILE]\n"
      "       chargelot check-content [DIR]\n"
      "       chargelot demo engine|accuracy|minigame\n"
      "  --headless        run the frame loop with no window, as fast as the machine allows\n"
      "  --frames N        frames to run headless (default 600)\n"
      "  --seed S          seed of the random source (default 1)\n"
      "  --dt SECONDS      fixed frame time headless (default 1/60)\n"
      "  --scenario FILE   play a scripted game (docs/scenario-format.md) and exit 0 when it passes\n"
      "  --content DIR     the content folder (default: the source tree's content/)\n"
      "  --data-dir DIR    where progress is saved (default: $XDG_DATA_HOME/chargelot)\n"
      "  --network MODE    auto, reachable or unreachable\n");
}

bool ParseNumber(const std::string& text, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && *end == '\0';
}

int Run(const std::vector<std::string>& args) {
  engine::FrameLoopOptions options;
  std::string scenario;
  std::string content;
  std::string command;
  std::vector<std::string> positional;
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
      // The only backend until the window lands.
    } else if (arg == "--frames") {
      if (!number("--frames")) return 2;
      options.frames = static_cast<int>(value);
    } else if (arg == "--seed") {
      if (!number("--seed")) return 2;
      options.seed = static_cast<uint64_t>(value);
    } else if (arg == "--dt") {
      if (!number("--dt") || value <= 0.0) return 2;
      options.frameSeconds = static_cast<float>(value);
    } else if (arg == "--scenario") {
      if (!text("--scenario", scenario)) return 2;
    } else if (arg == "--content") {
      if (!text("--content", content)) return 2;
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

  if (command == "check-content") {
    if (!positional.empty()) content = positional[0];
    if (!chargelot::ConfigureContent(content, std::cerr)) return 1;
    return engine::CheckContent(engine::ContentRoot::Default().folder(), std::cout);
  }
  if (command == "demo") {
    const std::string which = positional.empty() ? "" : positional[0];
    if (which == "engine") return chargelot::RunHeadlessDemo(options);
    if (which == "accuracy" || which == "minigame") {
      engine::Scene scene;
      return which == "accuracy" ? Demos::RunAccuracyDemo(scene, std::cout) : Demos::RunMiniGameDemo(scene, std::cout);
    }
    std::fprintf(stderr, "chargelot: demo needs one of: engine, accuracy, minigame\n");
    return 2;
  }
  if (!command.empty()) {
    std::fprintf(stderr, "chargelot: unknown command %s\n", command.c_str());
    PrintUsage();
    return 2;
  }
  if (!chargelot::ConfigureContent(content, std::cerr)) return 1;
  return chargelot::RunHeadlessGame(options, scenario);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = engine::Config::Current().ApplyArgs(argc, argv);
  const int status = Run(args);
  engine::HttpClient::ShutdownDefault();
  return status;
}
