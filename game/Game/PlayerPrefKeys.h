#pragma once
// Names of the keys the game shell keeps in the persistent store, and accessors for them.

#include <string_view>

class PlayerPrefKeys {
 public:
  static constexpr std::string_view IsVibrationEnabled = "IsVibrationEnabled";
  static constexpr std::string_view Level = "Level";
  static constexpr std::string_view Coin = "Coin";

  /// As Save::LevelSaveData: 1 (written back) when absent.
  static int GetLevel();
  static void SetLevel(int level);
  static int IncreaseLevel();
  /// The stored coin count; 0 (written back) when absent.
  static int GetCoin();
  static void SetCoin(int coin);
  /// Deletes every key of the store: level, vibration switch and coin balance alike.
  static void ResetGameData();
};
