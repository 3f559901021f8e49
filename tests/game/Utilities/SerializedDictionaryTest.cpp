/*
 * Checks a dictionary that is saved as two parallel lists. OnAfterDeserialize builds the pairs
 * from keyData and valueData, and OnBeforeSerialize writes both lists again from the pairs.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Cables/ColorType.h"
#include "game/Utilities/SerializedDictionary.h"

namespace {
using StringTable = SerializedDictionary<std::string, int>;
}

TEST(SerializedDictionaryTest, LoadReadsUpToTheShorterListAndTheLastRepeatWins) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<int> values;
    std::vector<std::pair<std::string, int>> expected;
  };
  const Case cases[] = {
      {{}, {}, {}},
      {{"a", "b", "c"}, {1, 2}, {{"a", 1}, {"b", 2}}},
      {{"a", "b", "a"}, {1, 2, 3}, {{"a", 3}, {"b", 2}}},
  };
  for (const Case& c : cases) {
    StringTable t;
    t["stale"] = 9;  // loading replaces whatever was there
    t.keyData = c.keys;
    t.valueData = c.values;
    t.OnAfterDeserialize();
    // Equal sizes plus a successful lookup of each expected key leave no room for an extra pair,
    // such as "stale" or the unpaired "c".
    EXPECT_EQ(t.size(), c.expected.size());
    for (const auto& [k, v] : c.expected) EXPECT_EQ(t.at(k), v) << k;
    EXPECT_EQ(t.keyData, c.keys);  // the lists stay as loaded
    t.OnBeforeSerialize();
    // Saving drops what loading ignored: keys a, b, a shrink from three entries to two.
    EXPECT_EQ(t.keyData.size(), c.expected.size());
    EXPECT_EQ(t.valueData.size(), c.expected.size());
  }
}

TEST(SerializedDictionaryTest, SaveThenLoadReproducesThePairsAndColourKeysAreOrdered) {
  ColorMixTable mix;
  mix[{ColorType::Red, ColorType::Blue}] = {0.5f, 0.0f, 0.5f, 1.0f};
  mix[{ColorType::Blue, ColorType::Red}] = {0.4f, 0.0f, 0.6f, 1.0f};
  EXPECT_EQ(mix.size(), 2u);
  mix.OnBeforeSerialize();
  ColorMixTable loaded;
  loaded.keyData = mix.keyData;
  loaded.valueData = mix.valueData;
  loaded.OnAfterDeserialize();
  using Map = std::unordered_map<ColorMixData, engine::Rgba>;
  // The casts choose the map's own comparison, which ignores iteration order and leaves the two
  // lists out.
  EXPECT_TRUE(static_cast<const Map&>(loaded) == static_cast<const Map&>(mix));
}
