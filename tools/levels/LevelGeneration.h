#pragma once
// `chargelot generate`: the daily puzzle's generator for designers.
//
//   chargelot generate --seed S --difficulty D --out FILE.json   one level, written as a template file
//   chargelot generate --days N [--date YYYY-MM-DD]              the next N days' puzzles: date, weekday,
//                                                                target and estimated difficulty and the
//                                                                checker's verdict on each
//
// Difficulty is on the estimate's scale of 1 to 10 (LevelDifficulty).

#include <cstdint>
#include <iosfwd>
#include <string>

namespace tools {

/// Generates the level of `seed` aiming at `difficultyTenths`, checks it and writes its JSON to
/// `file`. 0 on success.
int GenerateLevel(uint64_t seed, int difficultyTenths, const std::string& file, std::ostream& out);

/// Generates and checks the puzzles of `days` days from `first` ("YYYY-MM-DD", empty: today).
/// 0 when every one is winnable and none is the hand-made stand-in.
int GenerateDays(int days, const std::string& first, std::ostream& out);

}  // namespace tools
