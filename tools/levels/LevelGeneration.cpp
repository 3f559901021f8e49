/*
 * Generates puzzle levels from seeds and puts each one through the level checker. Both entry
 * points load the main scene first, because the generator is built on its manager and interaction
 * controller, and the checker then works on the generated root in that same scene. GenerateLevel
 * writes one level to a file, while GenerateDays prints a line for each day and the totals. A
 * result marked as fallback never counts as a success, even when the checker passes it.
 */
#include "tools/levels/LevelGeneration.h"

#include <chrono>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "game/Levels/DailyPuzzle.h"
#include "game/Levels/LevelGenerator.h"
#include "tools/levels/LevelChecker.h"

namespace tools {
namespace {

using Clock = std::chrono::steady_clock;

// One line per level: the seed taken, the candidates made and why the discarded ones failed.
void Report(const Game::LevelGenerator::Result& r, std::ostream& out) {
  out << "  seed " << r.seed << ", " << r.tries << (r.tries == 1 ? " candidate" : " candidates") << ", "
      << r.discarded << " discarded" << (r.fallback ? ", THE HAND-MADE LEVEL STANDS IN" : "") << "\n";
  for (const std::string& f : r.faults) out << "  discarded: " << f << "\n";
}

}  // namespace

int GenerateLevel(uint64_t seed, int difficultyTenths, const std::string& file, std::ostream& out) {
  engine::Scene scene;
  MainScene main;
  if (!LoadMainScene(scene, main, out)) return 1;
  Game::LevelGenerator generator(scene, main.manager, main.interaction);
  const Game::LevelGenerator::Result r =
      generator.Generate(seed, difficultyTenths, "Generated " + std::to_string(seed));
  if (!r.ok) {
    out << "generate: no level could be made\n";
    return 1;
  }
  // The verdict is held until the return: the file is written for a faulty or fallback level too,
  // and only the report and the result tell it apart.
  const bool clean = CheckTemplate(scene, *r.root, main, file, out);
  Report(r, out);
  std::ofstream f(file, std::ios::binary | std::ios::trunc);
  f << r.text;
  f.close();
  // Closing flushes what is still buffered, so this one test covers a failed open, a failed write
  // and a failed flush.
  if (!f) {
    out << "generate: cannot write " << file << "\n";
    return 1;
  }
  out << "wrote " << file << "\n";
  return clean && !r.fallback ? 0 : 1;
}

int GenerateDays(int days, const std::string& first, std::ostream& out) {
  Game::DailyPuzzle::Date date = Game::DailyPuzzle::Today();
  // A malformed date returns 2 before any loading starts, distinct from the 1 used for load
  // failures and faulty days.
  if (!first.empty() && !Game::DailyPuzzle::Parse(first, date)) {
    out << "generate: --date wants YYYY-MM-DD, got \"" << first << "\"\n";
    return 2;
  }
  engine::Scene scene;
  MainScene main;
  if (!LoadMainScene(scene, main, out)) return 1;
  Game::LevelGenerator generator(scene, main.manager, main.interaction);
  int bad = 0, tries = 0, discarded = 0;
  double seconds = 0.0;
  for (int i = 0; i < days; ++i, date = Game::DailyPuzzle::AddDays(date, 1)) {
    const int target = Game::DailyPuzzle::TargetDifficulty(date);
    const Clock::time_point t0 = Clock::now();
    const Game::LevelGenerator::Result r =
        generator.Generate(Game::DailyPuzzle::Seed(date), target, Game::DailyPuzzle::LevelName(date));
    // Only the generator is timed; the checker runs after the clock has been read.
    seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    tries += r.tries;
    discarded += r.discarded;
    // The checker's report is held back so that the day's summary line comes first, and the
    // details follow only for a faulty day.
    std::ostringstream report;
    // The root is dereferenced only when r.ok holds, so the order of this test matters.
    bool clean = r.ok && CheckTemplate(scene, *r.root, main, Game::DailyPuzzle::LevelName(date), report);
    clean = clean && !r.fallback;
    out << Game::DailyPuzzle::Key(date) << " "
        << Game::DailyPuzzle::WeekdayName(Game::DailyPuzzle::Weekday(date)) << "  target "
        << Game::LevelDifficulty::Format(target) << "  difficulty "
        << (r.ok ? r.difficulty.Describe() : std::string("-"))
        << "  checker: " << (clean ? "winnable, every car charged" : "FAULTY") << "\n";
    if (!clean) out << report.str();
    if (!clean || r.discarded > 0) Report(r, out);
    // The level goes only after its last use above, and it is tested by its own pointer rather
    // than by r.ok.
    if (r.root) scene.DestroyImmediate(*r.root);
    scene.FlushDestroyed();  // between days, as a frame's end would: the scene's lists stay short
    bad += clean ? 0 : 1;
  }
  // Both averages guard against dividing by zero. With 3 discarded out of 40 candidates this
  // prints 7.5 %, and 2.5 seconds over 10 days print as 250.0 ms.
  out << std::fixed << std::setprecision(1) << days << " days: " << bad << " faulty, " << tries
      << " candidates, " << discarded << " discarded (" << (tries ? 100.0 * discarded / tries : 0.0)
      << " %), " << (days ? 1000.0 * seconds / days : 0.0) << " ms per level to generate and prove\n";
  return bad == 0 ? 0 : 1;
}

}  // namespace tools
