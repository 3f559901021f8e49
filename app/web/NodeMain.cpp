// chargelot.js: the browser build's engine and game as a command-line program for node, so the
// WebAssembly build can be checked against the desktop one on this machine's files.
//
//   node chargelot.js autoplay [--levels A-B] [--repeat N] [--seed S] [--dt SECONDS]
//   node chargelot.js check-levels [FILES...]
//   node chargelot.js check-content [DIR]
//   node chargelot.js generate --seed S --difficulty D --out FILE.json
//
// Options understood everywhere, as on the desktop: --content DIR, --data-dir DIR, --network MODE.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/data/CheckContent.h"
#include "engine/data/ContentRoot.h"
#include "engine/services/Config.h"
#include "tools/levels/Autoplayer.h"
#include "tools/levels/LevelGeneration.h"
#include "tools/levels/LevelChecker.h"

#ifndef CHARGELOT_SOURCE_DIR
// Turns the argument list into one set of options, then runs the command named by the first word
// that is not an option. Options may stand before or after the command, and each command reads
// only those it needs. The content folder has to be set through UseContent before a command runs.
// The exit code is 2 for bad usage, 1 for a missing content folder, and otherwise whatever the
// command returns.
#define CHARGELOT_SOURCE_DIR "."
#endif

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: node chargelot.js autoplay [--levels A-B] [--repeat N] [--seed S] [--dt SECONDS]\n"
               "       node chargelot.js check-levels [FILES...]\n"
               "       node chargelot.js check-content [DIR]\n"
               "       node chargelot.js generate --seed S --difficulty D --out FILE.json\n");
  return 2;
}

// Picks the folder in order: the argument, a non-empty CHARGELOT_CONTENT_DIR, then content under
// the source folder. The default root changes only if the folder exists.
bool UseContent(std::string dir) {
  if (dir.empty()) {
    const char* env = std::getenv("CHARGELOT_CONTENT_DIR");
    dir = env && *env ? env : std::string(CHARGELOT_SOURCE_DIR) + "/content";
  }
  // With an error code the check doesn't throw; a path that can't be read counts as missing.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    std::fprintf(stderr, "chargelot: the content folder %s does not exist\n", dir.c_str());
    return false;
  }
  engine::ContentRoot::SetDefault(dir);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The loop below starts at index 0, so this list must not hold the program name.
  const std::vector<std::string> args = engine::Config::Current().ApplyArgs(argc, argv);
  std::string command;
  std::string content;
  std::vector<std::string> positional;
  tools::AutoplayOptions autoplay;
  bool seedGiven = false;
  int difficultyTenths = 50;
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--content" && hasValue) {
      content = args[++i];
    } else if (arg == "--levels" && hasValue) {
      const std::string range = args[++i];
      const size_t dash = range.find('-');
      autoplay.first = std::atoi(range.substr(0, dash).c_str());
      // "3-7" gives 3 and 7, and "5" gives 5 and 5. "5-" gives a last level of 0, which the order
      // check below lets through.
      autoplay.last = dash == std::string::npos ? autoplay.first : std::atoi(range.substr(dash + 1).c_str());
      if (autoplay.first < 1 || (autoplay.last != 0 && autoplay.last < autoplay.first)) return Usage();
    } else if (arg == "--repeat" && hasValue) {
      autoplay.repeat = std::max(1, std::atoi(args[++i].c_str()));
    } else if (arg == "--seed" && hasValue) {
      autoplay.seed = std::strtoull(args[++i].c_str(), nullptr, 10);
      seedGiven = true;
    } else if (arg == "--difficulty" && hasValue) {
      const double d = std::strtod(args[++i].c_str(), nullptr);
      // Written as a negated range so that NaN is refused too; text that is no number parses as 0
      // and also fails.
      if (!(d >= 1.0 && d <= 10.0)) return Usage();
      // Rounds to the nearest tenth: 7.26 becomes 73.
      difficultyTenths = static_cast<int>(d * 10.0 + 0.5);
    } else if (arg == "--out" && hasValue) {
      out = args[++i];
    } else if (arg == "--dt" && hasValue) {
      autoplay.frameSeconds = std::strtof(args[++i].c_str(), nullptr);
      if (!(autoplay.frameSeconds > 0.0f)) return Usage();
    } else if (!arg.empty() && arg[0] == '-') {
      // A known option at the end of the line without its value also lands here.
      std::fprintf(stderr, "chargelot: unknown option %s\n", arg.c_str());
      return Usage();
    } else if (command.empty()) {
      command = arg;
    } else {
      positional.push_back(arg);
    }
  }
  if (command == "check-content") {
    // A folder given after the command wins over --content.
    if (!UseContent(positional.empty() ? content : positional[0])) return 1;
    return engine::CheckContent(engine::ContentRoot::Default().folder(), std::cout);
  }
  if (!UseContent(content)) return 1;
  if (command == "autoplay") return tools::Autoplay(autoplay, std::cout);
  if (command == "check-levels") return tools::CheckLevels(positional, std::cout);
  if (command == "generate") {
    if (!seedGiven || out.empty()) return Usage();
    // The seed sits in the autoplay options because --seed is stored there for both commands.
    return tools::GenerateLevel(autoplay.seed, difficultyTenths, out, std::cout);
  }
  return Usage();
}
