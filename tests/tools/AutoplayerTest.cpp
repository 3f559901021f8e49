// The bot plays the fixture game, menu to success screen, through the pointer alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/data/ContentRoot.h"
#include "tools/levels/Autoplayer.h"

namespace {

TEST(AutoplayerTest, WinsEveryFixtureLevelThroughThePointer) {
  const std::filesystem::path previous = engine::ContentRoot::Default().folder();
  engine::ContentRoot::SetDefault(std::string(CHARGELOT_SOURCE_DIR) + "/tests/tools/fixtures");
  tools::AutoplayOptions options;
  std::ostringstream out;
  const int status = tools::Autoplay(options, out);
  engine::ContentRoot::SetDefault(previous);
  EXPECT_EQ(status, 0) << out.str();
  for (const char* line : {"level 1 \"Direct\": won", "level 2 \"Boxes\": won", "level 3 \"Chain\": won",
                           "won 3 of 3 levels"})
    EXPECT_NE(out.str().find(line), std::string::npos) << line << "\n" << out.str();
}

}  // namespace
