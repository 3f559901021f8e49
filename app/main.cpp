// chargelot: the game executable and its tool sub-commands.
//
//   chargelot                                      the game in a window
//   chargelot --headless [--frames N] [--seed S] [--dt SECONDS] [--scenario FILE]
//   chargelot screenshot --frames N [--scenario FILE] --out FILE.png
//   chargelot check-content [DIR]
//   chargelot check-levels [FILES...]
//   chargelot build-levels [--check] < TABLE.json  the authored levels from make_levels.py's table
//   chargelot generate --seed S --difficulty D --out FILE.json | --days N [--date YYYY-MM-DD]
//   chargelot autoplay [--levels A-B] [--repeat N]
//   chargelot bench [W0|W1|W2|W3|teardown|levels|render [LEVEL] [full|light|auto]] [--count N]
//   chargelot runner [--headless]                  levels built at run time, with the runner
//   chargelot preview-level ID --out FILE.png
//   chargelot demo engine|accuracy|minigame [--headless]
//   chargelot --help | --version
//
// Configuration options understood everywhere: --content DIR, --data-dir DIR, --probe-url URL,
// --privacy-url URL, --network auto|reachable|unreachable. Every number on the command line is
// checked against its range; a bad one ends the run with one message and status 2.

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "examples/engine/HeadlessDemo.h"
#include "app/RenderBench.h"
#include "engine/data/CheckContent.h"
#include "engine/data/ContentRoot.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/OrderlyExit.h"
#include "engine/services/Config.h"
#include "engine/services/HttpClient.h"
#include "tools/bench/BenchRunner.h"
#include "tools/content/ContentBuilder.h"
#include "tools/levels/Autoplayer.h"
#include "tools/levels/LevelChecker.h"
#include "tools/levels/LevelGeneration.h"

#ifndef CHARGELOT_VERSION
// Printed by --version when the build defines no version.
#define CHARGELOT_VERSION "unknown"
#endif

namespace {

// The text is one printf format string without arguments, so a percent sign added to it must be
// doubled. The ranges and defaults it names are written out by hand; change them together with the
// checks in Run.
void PrintUsage() {
  std::printf(
      "usage: chargelot [--headless] [--frames N] [--seed S] [--dt SECONDS] [--scenario FILE]\n"
      "       chargelot screenshot --frames N [--scenario FILE] --out FILE.png\n"
      "       chargelot check-content [DIR]\n"
      "       chargelot check-levels [FILES...]\n"
      "       chargelot build-levels [--check] < TABLE.json\n"
      "       chargelot generate --seed S --difficulty D --out FILE.json | --days N [--date YYYY-MM-DD]\n"
      "       chargelot autoplay [--levels A-B | --days N [--date YYYY-MM-DD]] [--repeat N]\n"
      "       chargelot bench [W0|W1|W2|W3|teardown|levels|render [LEVEL] [full|light|auto]] [--count N]\n"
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
      "  build-levels      write the authored levels from make_levels.py's table on stdin\n"
      "  generate          the daily puzzle's generator: one level from a seed, or the next N days\n"
      "  autoplay          play levels from the menu to the success screen through the pointer\n"
      "  bench             frame-cost figures: workloads W0..W3, a scene's teardown, every level,\n"
      "                    or the renderer\n"
      "  runner            the levels built at run time from stage parts, with the runner\n"
      "  preview-level     one runner level record, drawn to a PNG\n"
      "  demo              small demos of engine and utility pieces\n"
      "\n"
      "options:\n"
      "  --headless        no window: the frame loop as fast as the machine allows\n"
      "  --frames N        frames to run, 1 to 2147483647 (headless default 600; windowed: until\n"
      "                    closed)\n"
      "  --seed S          seed of the random source, 0 to 18446744073709551615 (default 1)\n"
      "  --dt SECONDS      fixed frame time headless, 0.0001 to 1 (default 1/60)\n"
      "  --scenario FILE   play a scripted game (docs/scenario-format.md); exit 0 when it passes\n"
      "                    (headless with --frames N: the game runs N more frames after it)\n"
      "  --size WxH        window or screenshot size in points (default 540x960)\n"
      "  --quality Q       the renderer's quality: auto (the default) picks it from measured frame\n"
      "                    times, from full down to a cheaper step when frames run late and back;\n"
      "                    full (4x MSAA, shadow map 1024), light (no MSAA, shadow map 512), or a\n"
      "                    step 0 (full) to 5 (no MSAA or shadows, half resolution) pin it\n"
      "  --out FILE.png    where screenshot and preview-level write their picture\n"
      "  --levels A-B      the levels autoplay plays (default all; one number for one level; A- for\n"
      "                    A to the last level), 1 <= A <= B\n"
      "  --repeat N        autoplay plays the whole range N times over, 1 to 1000000\n"
      "  --count N         bench: the objects of W1, W2 and teardown (default 2000), the rows of 20\n"
      "                    triggers and 20 movers of W3 (default 10); 1 to 10000000\n"
      "  --check           build-levels checks the table and writes nothing\n"
      "  --difficulty D    the difficulty generate aims at, 1 to 10 (default 5)\n"
      "  --days N          generate (or autoplay) the daily puzzles of N days, 1 to 3650, from\n"
      "                    today or --date\n"
      "  --date DATE       the first day of generate --days, YYYY-MM-DD\n"
      "  --content DIR     the content folder (default: share/chargelot/content beside bin/,\n"
      "                    then content/ beside the executable, then the source tree of a build)\n"
      "  --data-dir DIR    where progress is saved (default: $XDG_DATA_HOME/chargelot); one running\n"
      "                    copy of the game per folder: a second one is refused (status 3)\n"
      "  --network MODE    auto: the start button asks the network; reachable or unreachable\n"
      "                    force the answer (unreachable shows the no-connection screen)\n"
      "  --probe-url URL   the http(s) address the connectivity-probe routine fetches (default\n"
      "                    https://www.google.com/); the start button asks the machine's network\n"
      "                    interfaces only and never runs the probe, so this changes nothing in play\n"
      "  --privacy-url URL an http(s) page the settings screen's privacy button opens in the browser\n"
      "                    (default: none; the privacy policy the game ships with is shown)\n"
      "  --help, -h        this text\n"
      "  --version         the version\n"
      "\n"
      "environment: CHARGELOT_CONTENT_DIR, CHARGELOT_DATA_DIR, CHARGELOT_NETWORK, CHARGELOT_PROBE_URL,\n"
      "CHARGELOT_PRIVACY_URL set the options of the same name; the command line wins.\n"
      "A number out of its range, or not a number, is refused with one message.\n"
      "SIGTERM, SIGINT and SIGHUP end the game in order: coins and progress are saved first.\n"
      "exit status: 0 when the run, check or scenario passed; 1 when it failed; 2 for a bad command line;\n"
      "3 when another copy of the game runs on the same data folder.\n");
}

// A whole number written in decimal digits (an optional leading '+'), within [min, max].
bool ParseWhole(const std::string& text, long long min, long long max, long long& out) {
  // An empty text and a lone "+" both end here, since no digit is left after the start.
  size_t start = !text.empty() && text[0] == '+' ? 1 : 0;
  if (start == text.size()) return false;
  for (size_t i = start; i < text.size(); ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  // strtoull reports overflow only through errno and does not clear it, so it is reset first. The
  // digit check above is needed because strtoull would also accept leading blanks and a minus
  // sign, which it wraps to a huge value.
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str() + start, nullptr, 10);
  // Compared as unsigned before the cast, so max must not be negative.
  if (errno == ERANGE || value > static_cast<unsigned long long>(max)) return false;
  // Written even when the value is below min: "0" with min 1 stores 0 and returns false, so
  // callers must not use out after a refusal.
  out = static_cast<long long>(value);
  return out >= min;
}

// A finite decimal number of seconds within [min, max] ("nan", "inf" and hex forms are refused).
bool ParseSeconds(const std::string& text, double min, double max, double& out) {
  // Leading blanks are refused here too, which strtod would skip.
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos) return false;
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(text.c_str(), &end);
  // A number that stops early, such as "1.5.2" or "1e", leaves end short of the terminator and is
  // refused. Unlike ParseWhole, out keeps its old value on failure.
  if (*end != '\0' || errno == ERANGE || !std::isfinite(value) || value < min || value > max) return false;
  out = value;
  return true;
}

// Returns the status for a bad command line, so that a caller can print and leave in one
// statement.
int Refuse(const char* option, const char* wants, const std::string& got) {
  std::fprintf(stderr, "chargelot: %s wants %s, got \"%s\"\n", option, wants, got.c_str());
  return 2;
}

// "full" and "light" pin the renderer's quality; "auto" lets it pick from its frame times.
void SetQualityMode(chargelot::RunOptions& run, engine::QualityMode mode) {
  // Auto stores the full quality as well, as that is where the picking starts.
  run.autoQuality = mode == engine::QualityMode::Auto;
  run.quality = mode == engine::QualityMode::Light ? engine::RenderQuality::Light() : engine::RenderQuality::Full();
}

// Reads all arguments in one pass and only then runs the command, so options may stand before or
// after it. The first word without a dash is the command and later ones are its positional
// arguments. The loop starts at index 0, so args must not hold the program name, which would be
// taken for the command. Returns the process exit status.
int Run(const std::vector<std::string>& args) {
  chargelot::RunOptions run;
  std::string content;
  std::string command;
  std::vector<std::string> positional;
  tools::AutoplayOptions autoplay;
  // Kept apart from the count because loop.frames has a default: the commands below choose their
  // own length when the user gave none.
  bool framesGiven = false;
  // 0 stands for not given; --count itself cannot be 0.
  int benchCount = 0;
  bool checkOnly = false;
  bool qualityGiven = false;
  struct {
    double difficulty = 5.0;
    // 0 means --days was not given and generate makes a single level.
    int days = 0;
    std::string date;
    bool seedGiven = false;
  } generate;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string value;
    // Takes the argument after the option and moves i past it, so the main loop does not read it
    // again. It accepts whatever comes next: in "--frames -5" the "-5" arrives as the value and is
    // refused by its range check, not as an unknown option.
    auto text = [&](const char* name, std::string& out) {
      if (i + 1 < args.size()) {
        out = args[++i];
        return true;
      }
      std::fprintf(stderr, "chargelot: %s needs a value\n", name);
      return false;
    };
    long long whole = 0;
    if (arg == "--headless") {
      run.headless = true;
    } else if (arg == "--frames") {
      if (!text("--frames", value)) return 2;
      // The upper bound is the largest int, which keeps the cast below lossless.
      if (!ParseWhole(value, 1, std::numeric_limits<int>::max(), whole))
        return Refuse("--frames", "a whole number of frames from 1 to 2147483647", value);
      run.loop.frames = static_cast<int>(whole);
      framesGiven = true;
    } else if (arg == "--seed") {
      if (!text("--seed", value)) return 2;
      errno = 0;
      // ParseWhole cannot serve here, since a seed may be larger than a long long holds. Without
      // the digit check strtoull would turn "-1" into the largest seed; 18446744073709551616, one
      // too many, is caught through ERANGE.
      const bool digits = !value.empty() && value.find_first_not_of("0123456789") == std::string::npos;
      const unsigned long long seed = digits ? std::strtoull(value.c_str(), nullptr, 10) : 0;
      if (!digits || errno == ERANGE)
        return Refuse("--seed", "a whole number from 0 to 18446744073709551615", value);
      run.loop.seed = static_cast<uint64_t>(seed);
      // Autoplay runs from its own options, so the seed, like the frame time below, is stored
      // twice.
      autoplay.seed = run.loop.seed;
      generate.seedGiven = true;
    } else if (arg == "--dt") {
      if (!text("--dt", value)) return 2;
      double seconds = 0.0;
      // Below a tenth of a millisecond game time barely moves (1e-300 is 0 as a float): the game
      // would sit on its loading screen for ever.
      if (!ParseSeconds(value, 1e-4, 1.0, seconds))
        return Refuse("--dt", "a frame time in seconds from 0.0001 to 1", value);
      run.loop.frameSeconds = static_cast<float>(seconds);
      autoplay.frameSeconds = run.loop.frameSeconds;
    } else if (arg == "--scenario") {
      if (!text("--scenario", run.scenario)) return 2;
      std::error_code ec;
      // Checked while parsing, so a mistyped path ends with status 2 before any content is loaded.
      if (!std::filesystem::is_regular_file(run.scenario, ec)) {
        std::fprintf(stderr, "chargelot: --scenario wants a scenario file; %s is %s\n", run.scenario.c_str(),
                     std::filesystem::exists(run.scenario, ec) ? "not a file" : "not there");
        return 2;
      }
    } else if (arg == "--out") {
      // One field serves three commands: the picture of screenshot and preview-level, and the JSON
      // file of generate. When it is set for a plain game run, that run also renders offscreen to
      // the file instead of opening a window.
      if (!text("--out", run.screenshot)) return 2;
    } else if (arg == "--size") {
      if (!text("--size", value)) return 2;
      // "540x960" splits at index 3 into 540 and 960. A second x, as in "540x960x2", stays in the
      // right half and fails its digit check.
      const size_t x = value.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !ParseWhole(value.substr(0, x), 64, 8192, w) ||
          !ParseWhole(value.substr(x + 1), 64, 8192, h))
        return Refuse("--size", "a size WxH in points, each from 64 to 8192 (540x960, 960x540)", value);
      run.width = static_cast<int>(w);
      run.height = static_cast<int>(h);
    } else if (arg == "--quality") {
      if (!text("--quality", value)) return 2;
      qualityGiven = true;
      // Names are tried first, then step numbers. Either way the last --quality on the line wins.
      if (const auto mode = engine::EnumFromString<engine::QualityMode>(value)) {
        SetQualityMode(run, *mode);
      } else if (ParseWhole(value, 0, engine::RenderQuality::kSteps - 1, whole)) {
        // A numbered step pins the quality, so picking is turned off.
        run.autoQuality = false;
        run.quality = engine::RenderQuality::Ladder()[static_cast<size_t>(whole)];
      } else {
        // The message spells out the last step, so it has to follow kSteps when that changes.
        return Refuse("--quality", "full, light, auto or a step from 0 to 5", value);
      }
    } else if (arg == "--content") {
      if (!text("--content", content)) return 2;
    } else if (arg == "--levels") {
      if (!text("--levels", value)) return 2;
      // "3-7" gives 3 and 7, "5" gives 5 and 5, and "4-" gives 4 with last left at 0. "-3" has
      // nothing before the dash and is refused.
      const size_t dash = value.find('-');
      long long first = 0;
      long long last = 0;  // 0: to the last level
      bool ok = ParseWhole(value.substr(0, dash), 1, std::numeric_limits<int>::max(), first);
      if (ok && dash == std::string::npos) {
        last = first;
      } else if (ok && dash + 1 < value.size()) {
        // The first level is the lower bound of the last, which refuses a reversed range such as
        // "7-3".
        ok = ParseWhole(value.substr(dash + 1), first, std::numeric_limits<int>::max(), last);
      }
      if (!ok) return Refuse("--levels", "A-B (or A, or A- for A to the last level) with 1 <= A <= B", value);
      autoplay.first = static_cast<int>(first);
      autoplay.last = static_cast<int>(last);
    } else if (arg == "--count") {
      if (!text("--count", value)) return 2;
      if (!ParseWhole(value, 1, 10000000, whole)) return Refuse("--count", "a whole number from 1 to 10000000", value);
      benchCount = static_cast<int>(whole);
    } else if (arg == "--repeat") {
      if (!text("--repeat", value)) return 2;
      if (!ParseWhole(value, 1, 1000000, whole))
        return Refuse("--repeat", "a whole number of plays from 1 to 1000000", value);
      autoplay.repeat = static_cast<int>(whole);
    } else if (arg == "--difficulty") {
      if (!text("--difficulty", value)) return 2;
      // Borrowed for its checks on a finite decimal number; fractions such as 5.5 are allowed.
      if (!ParseSeconds(value, 1.0, 10.0, generate.difficulty))
        return Refuse("--difficulty", "a difficulty from 1 to 10", value);
    } else if (arg == "--days") {
      if (!text("--days", value)) return 2;
      if (!ParseWhole(value, 1, 3650, whole)) return Refuse("--days", "a whole number of days from 1 to 3650", value);
      generate.days = static_cast<int>(whole);
      // The days and the date go to both generate and autoplay, because the command may not be
      // known yet.
      autoplay.days = generate.days;
    } else if (arg == "--date") {
      // Kept as text and not checked in this function.
      if (!text("--date", generate.date)) return 2;
      autoplay.firstDate = generate.date;
    } else if (arg == "--check") {
      checkOnly = true;
    } else if (arg == "--help" || arg == "-h") {
      // Acts as soon as it is reached, so a bad option earlier on the line is reported instead,
      // and a later one is not looked at.
      PrintUsage();
      return 0;
    } else if (arg == "--version") {
      std::printf("chargelot %s\n", CHARGELOT_VERSION);
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      // Comes after all known options, so whatever still starts with a dash is a mistake and not a
      // command.
      std::fprintf(stderr, "chargelot: unknown option %s\n", arg.c_str());
      PrintUsage();
      return 2;
    } else if (command.empty()) {
      command = arg;
    } else {
      positional.push_back(arg);
    }
  }
  // With a scenario in a headless run, an explicit --frames means that many frames after it has
  // passed.
  run.framesAfterScenario = framesGiven;
  // Headless runs stop on their own; a window runs until it is closed.
  if (!framesGiven && !run.headless) run.loop.frames = 0;

  // Handled before the general set-up below because its DIR argument replaces --content.
  if (command == "check-content") {
    if (!positional.empty()) content = positional[0];
    if (!chargelot::ConfigureContent(content, std::cerr)) return 1;
    return engine::CheckContent(engine::ContentRoot::Default().folder(), std::cout);
  }
  // The commands below read from the content folder chosen here. The demo command is left out
  // because its engine demo needs no content; the other two demos choose the folder themselves.
  if (command != "demo" && !chargelot::ConfigureContent(content, std::cerr)) return 1;
  if (command == "check-levels") return tools::CheckLevels(positional, std::cout);
  if (command == "build-levels") return tools::BuildLevels(std::cin, checkOnly, std::cout);
  if (command == "generate") {
    // --days wins over a seed and --out given on the same line.
    if (generate.days > 0) return tools::GenerateDays(generate.days, generate.date, std::cout);
    // The difficulty is not tested because it starts at 5; the seed has a default too, hence the
    // separate flag.
    if (!generate.seedGiven || run.screenshot.empty()) {
      std::fprintf(stderr, "chargelot: generate needs --seed S --difficulty D --out FILE.json, or --days N\n");
      return 2;
    }
    // The difficulty is passed on in tenths, rounded to the nearest: 7.25 becomes 72.5 + 0.5 = 73.
    return tools::GenerateLevel(run.loop.seed, static_cast<int>(generate.difficulty * 10.0 + 0.5), run.screenshot,
                                std::cout);
  }
  if (command == "autoplay") return tools::Autoplay(autoplay, std::cout);
  // The render bench is split off from the other workloads because it needs the run options and
  // takes words of its own.
  if (command == "bench" && !positional.empty() && positional[0] == "render") {
    long long level = 17;
    // Pinned to the full picture unless a mode (or --quality) says otherwise.
    chargelot::RunOptions bench = run;
    if (!qualityGiven) bench.autoQuality = false;
    // Starts after the word "render". Each word is a quality mode or a level number, in either
    // order, so "render 5 light" and "render light 5" are the same; a mode given here overrides
    // --quality.
    for (size_t k = 1; k < positional.size(); ++k) {
      if (const auto mode = engine::EnumFromString<engine::QualityMode>(positional[k])) {
        SetQualityMode(bench, *mode);
      } else if (!ParseWhole(positional[k], 1, std::numeric_limits<int>::max(), level)) {
        return Refuse("bench render", "a level number from 1, or full, light or auto", positional[k]);
      }
    }
    return chargelot::RunRenderBench(static_cast<int>(level), bench);
  }
  if (command == "bench") return tools::RunBench(positional.empty() ? "" : positional[0], benchCount, std::cout);
  if (command == "screenshot") {
    if (run.screenshot.empty()) {
      std::fprintf(stderr, "chargelot: screenshot needs --out FILE.png\n");
      return 2;
    }
    // Replaces the 0 set above for runs without --frames, which would otherwise draw a single
    // frame.
    if (!framesGiven) run.loop.frames = 60;
    // The output path in run is what makes RunGame render offscreen, even when --headless is
    // given.
    return chargelot::RunGame(run);
  }
  if (command == "runner") return chargelot::RunRunner(run);
  if (command == "preview-level") {
    if (positional.empty() || run.screenshot.empty()) {
      std::fprintf(stderr, "chargelot: preview-level needs a level id and --out FILE.png\n");
      return 2;
    }
    long long level = 0;
    if (!ParseWhole(positional[0], 1, std::numeric_limits<int>::max(), level))
      return Refuse("preview-level", "a level id from 1", positional[0]);
    // Without --frames the count is 0 here for a run that is not headless, and PreviewLevel turns
    // that into 30.
    return chargelot::PreviewLevel(static_cast<int>(level), run);
  }
  if (command == "demo") {
    const std::string which = positional.empty() ? "" : positional[0];
    if (which == "engine") {
      // This demo has no window to close, so the 0 set above for windowed runs has to become a
      // real count.
      if (!framesGiven) run.loop.frames = 600;
      return chargelot::RunHeadlessDemo(run.loop);
    }
    if (which == "accuracy" || which == "minigame") {
      // Chosen only now that the demo is known to need it, since the general step passed over this
      // command.
      if (!chargelot::ConfigureContent(content, std::cerr)) return 1;
      return chargelot::RunUtilityDemo(which, run);
    }
    std::fprintf(stderr, "chargelot: demo needs one of: engine, accuracy, minigame\n");
    return 2;
  }
  // A command that matched none of the branches above ends here; with no command at all the game
  // itself starts.
  if (!command.empty()) {
    std::fprintf(stderr, "chargelot: unknown command %s\n", command.c_str());
    PrintUsage();
    return 2;
  }
  return chargelot::RunGame(run);
}

}  // namespace

// The order of the steps matters. The handlers are installed before any work starts, and ApplyArgs
// comes before Run because options such as --data-dir and --network have no branch there and would
// be refused as unknown.
int main(int argc, char** argv) {
  chargelot::g_processStart = std::chrono::steady_clock::now();
  // A signal ends the frame loop; the run returns, its scene is destroyed (the coin amount is
  // written), the saved data closes, and the process then ends as the signal asked.
  engine::OrderlyExit::InstallSignalHandlers();
  const std::vector<std::string> args = engine::Config::Current().ApplyArgs(argc, argv);
  // The scene is a local of the functions called from here, so it is gone, with its last values
  // written, before the saved data closes below.
  const int status = Run(args);
  engine::HttpClient::ShutdownDefault();
  engine::OrderlyExit::CloseSavedData();
  // Must stay last: after a signal the process ends in this call, and the status below is returned
  // only by a run that no signal ended.
  engine::OrderlyExit::FinishSignalExit();
  return status;
}
