// A year of daily puzzles. The generator makes and proves each day's level (timed per level,
// with the share of candidates discarded and the spread of estimated difficulty per weekday),
// then the autoplay bot plays every one from the menu's Daily button through the pointer and
// must win it with every car charged, while the saved level never moves.
// Reads content/ from the working folder: run it from the repository root.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game/LevelSaveData.h"
#include "game/Levels/DailyPuzzle.h"
#include "game/Levels/LevelGenerator.h"
#include "tools/levels/Autoplayer.h"
#include "tools/levels/LevelChecker.h"

namespace {

using Clock = std::chrono::steady_clock;
using Game::DailyPuzzle;

constexpr int kDays = 365;
// A Monday, so the year's weeks start on the easiest day.
const DailyPuzzle::Date kFirstDay{2027, 1, 4};

void BM_DailyYearGenerated(benchmark::State& state) {
  for (auto _ : state) {
    engine::Scene scene;
    tools::MainScene main;
    std::ostringstream messages;
    if (!tools::LoadMainScene(scene, main, messages)) {
      state.SkipWithError(messages.str().c_str());
      return;
    }
    Game::LevelGenerator generator(scene, main.manager, main.interaction);
    int tries = 0, discarded = 0, fallbacks = 0;
    double total = 0.0, slowest = 0.0;
    std::vector<std::vector<int>> byWeekday(7);
    for (int i = 0; i < kDays; ++i) {
      const DailyPuzzle::Date day = DailyPuzzle::AddDays(kFirstDay, i);
      const Clock::time_point t0 = Clock::now();
      const Game::LevelGenerator::Result r = generator.Generate(
          DailyPuzzle::Seed(day), DailyPuzzle::TargetDifficulty(day), DailyPuzzle::LevelName(day));
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
      total += ms;
      slowest = std::max(slowest, ms);
      tries += r.tries;
      discarded += r.discarded;
      fallbacks += r.fallback ? 1 : 0;
      byWeekday[static_cast<size_t>(DailyPuzzle::Weekday(day))].push_back(r.difficulty.tenths);
      if (r.root) scene.DestroyImmediate(*r.root);
      scene.FlushDestroyed();  // between days, as the game's frames do
    }
    state.counters["ms/level"] = total / kDays;
    state.counters["slowest ms"] = slowest;
    state.counters["discarded %"] = tries ? 100.0 * discarded / tries : 0.0;
    state.counters["candidates/level"] = static_cast<double>(tries) / kDays;
    state.counters["hand-made"] = fallbacks;
    for (int w = 0; w < 7; ++w) {
      std::vector<int>& d = byWeekday[static_cast<size_t>(w)];
      std::sort(d.begin(), d.end());
      double sum = 0.0;
      for (const int t : d) sum += t / 10.0;
      const std::string name = DailyPuzzle::WeekdayName(w);
      state.counters[name + " mean"] = d.empty() ? 0.0 : sum / static_cast<double>(d.size());
      state.counters[name + " min"] = d.empty() ? 0.0 : d.front() / 10.0;
      state.counters[name + " max"] = d.empty() ? 0.0 : d.back() / 10.0;
    }
  }
}
BENCHMARK(BM_DailyYearGenerated)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_DailyYearPlayedByBot(benchmark::State& state) {
  for (auto _ : state) {
    tools::AutoplayOptions options;
    std::ostringstream out;
    tools::Autoplayer bot(options, out);
    std::string error;
    if (!bot.Start(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    const int saved = Save::LevelSaveData::GetLevel();
    int won = 0, charged = 0;
    double gameSeconds = 0.0;
    std::string firstLoss;
    for (int i = 0; i < kDays; ++i) {
      const std::string day = DailyPuzzle::Key(DailyPuzzle::AddDays(kFirstDay, i));
      const tools::LevelRun run = bot.PlayDaily(day);
      won += run.won ? 1 : 0;
      charged += run.charged;
      gameSeconds += run.frames * static_cast<double>(options.frameSeconds);
      if (!run.won && firstLoss.empty()) firstLoss = day + ": " + run.why;
    }
    state.counters["won"] = won;
    state.counters["cars charged"] = charged;
    state.counters["game s/level"] = gameSeconds / kDays;
    state.counters["saved level moved"] = Save::LevelSaveData::GetLevel() != saved ? 1 : 0;
    if (won != kDays) state.SkipWithError(("not every puzzle was won: " + firstLoss).c_str());
  }
}
BENCHMARK(BM_DailyYearPlayedByBot)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
