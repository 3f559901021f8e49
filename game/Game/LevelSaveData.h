#pragma once
// The saved level number, kept in the persistent store under "Level".

#include <string_view>

namespace Save {

class LevelSaveData {
 public:
  static constexpr std::string_view Level = "Level";

  /// The stored level; 1 (written back) when none is stored yet. A stored level below 1 reads as
  /// 1 (logged once) and is left in the store until the next IncreaseLevel.
  static int GetLevel();
  /// Stores `level` as it is.
  static void SetLevel(int level);
  /// GetLevel() + 1, stored and returned; the highest int stays as it is (logged once).
  static int IncreaseLevel();
  /// GetLevel() - 1 but at least 1, stored and returned.
  static int DecreaseLevel();
};

}  // namespace Save
