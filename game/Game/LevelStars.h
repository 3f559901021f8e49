#pragma once
// The best result of each level, kept in the persistent store under a key of its own per level
// number ("Stars.7" for level 7): 0 (absent) until the level is won, then 1 to 3 stars. A best is
// never lowered. The level number is the one the level label shows, whichever template builds it.

#include <string>
#include <string_view>

namespace Save {

class LevelStars {
 public:
  static constexpr std::string_view KeyPrefix = "Stars.";
  static constexpr int MaxStars = 3;

  /// The store key of `level`'s best.
  static std::string Key(int level);
  /// What a won level earns: 3 with every car charged, 2 with one missed, 1 with more missed.
  /// A level without cars misses none.
  static int ForResult(int carsCharged, int carsTotal);
  /// The best stored for `level`, 0 when none; a stored value outside 0..3 is reported once per
  /// read and read as 0.
  static int GetBest(int level);
  /// Stores `stars` (clamped to 1..3) as `level`'s best unless the stored best is higher; returns
  /// the best now stored.
  static int Record(int level, int stars);
  /// Levels the total looks at, at most: a save far beyond them (a damaged one, say) would make
  /// the menu read millions of keys.
  static constexpr int CountedLevels = 10000;
  /// The sum of the bests of levels 1 to `upToLevel` (at most CountedLevels of them).
  static int Total(int upToLevel);
};

}  // namespace Save
