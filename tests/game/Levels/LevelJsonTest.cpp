// The level files' text: the same bytes the level table's Python tooling has always written
// (json.dump with indent=1: Python's shortest float repr, round() to 4 and 3 places), so the
// authored files and the daily puzzle read alike on every platform. The expected strings are
// Python's own output for the same values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/Levels/LevelJson.h"

namespace {

using Game::LevelJson;

TEST(LevelJsonTest, FloatsPrintAsPythonsShortestRepr) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {1.0, "1.0"},
      {111.0, "111.0"},
      {360.0, "360.0"},
      {0.1, "0.1"},
      {0.01, "0.01"},
      {0.0001, "0.0001"},  // the last fixed form below 1
      {0.00001, "1e-05"},  // then an exponent of at least two digits
      {1.5e-07, "1.5e-07"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      {0.1 + 0.2, "0.30000000000000004"},
      {1.25 + 1.1, "2.35"},
      {-4.1 - -5.4, "1.3000000000000007"},  // a plug's place under its source, before rounding
      {-1.35, "-1.35"},
      {1.0 / 3.0, "0.3333333333333333"},
      {std::numeric_limits<double>::denorm_min(), "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
  };
  for (const auto& c : cases) EXPECT_EQ(LevelJson::FormatDouble(c.value), c.text) << c.text;
}

TEST(LevelJsonTest, RoundingIsToTheDoublesExactDecimalValue) {
  const struct {
    double value;
    int digits;
    double rounded;
  } cases[] = {
      {-4.1 - -5.4, 4, 1.3},
      {0.00005, 4, 0.0001},  // 0.00005 is stored a little above a half
      {0.00015, 4, 0.0001},  // and 0.00015 a little below
      {2.675, 4, 2.675},
      {0.12345, 4, 0.1235},
      {1.00005, 4, 1.0001},
      {0.8015609770940706 * 1.03, 3, 0.826},  // a source cable's rest length
      {0.70178344238091 * 1.4, 3, 0.982},     // a box output cable's
      {2.0005, 3, 2.001},
  };
  for (const auto& c : cases) EXPECT_EQ(LevelJson::Round(c.value, c.digits), c.rounded) << c.value;
  EXPECT_TRUE(std::signbit(LevelJson::Round(-0.00001, 4)));  // Python keeps the sign: -0.0
}

TEST(LevelJsonTest, DumpIndentsByOneAndEscapesToAscii) {
  engine::Json json = engine::Json::object();
  json["a"] = engine::Json::array({1, 2.0, engine::Json::object({{"b", engine::Json::array()}})});
  json["c"] = engine::Json::object();
  json["d"] = "\xc3\xa9\"\\\n\t\x01\x7f";
  json["e"] = nullptr;
  json["f"] = true;
  EXPECT_EQ(LevelJson::Dump(json),
            "{\n"
            " \"a\": [\n"
            "  1,\n"
            "  2.0,\n"
            "  {\n"
            "   \"b\": []\n"
            "  }\n"
            " ],\n"
            " \"c\": {},\n"
            " \"d\": \"\\u00e9\\\"\\\\\\n\\t\\u0001\\u007f\",\n"
            " \"e\": null,\n"
            " \"f\": true\n"
            "}\n");
  // Outside the Basic Multilingual Plane: a surrogate pair, as Python writes it.
  EXPECT_EQ(LevelJson::Dump(engine::Json("\xf0\x9f\x94\x8c")), "\"\\ud83d\\udd0c\"\n");
}

}  // namespace
