// The bot plays the authored game, menu to success screen, through the pointer alone.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "engine/data/ContentRoot.h"
#include "tools/levels/Autoplayer.h"

namespace {

// The last two levels, twice: NEXT builds level 30 from list entry 0, the game then wraps to
// level 1, so the second round has to launch the game again with level 29 saved.
TEST(AutoplayerTest, WinsTheLastLevelsTwiceThroughThePointer) {
  const std::filesystem::path previous = engine::ContentRoot::Default().folder();
  engine::ContentRoot::SetDefault(std::string(CHARGELOT_SOURCE_DIR) + "/content");
  tools::AutoplayOptions options;
  options.first = 29;
  options.last = 30;
  options.repeat = 2;
  std::ostringstream out;
  const int status = tools::Autoplay(options, out);
  engine::ContentRoot::SetDefault(previous);
  EXPECT_EQ(status, 0) << out.str();
  const std::string text = out.str();
  const size_t first = text.find("level 29 \"Level 29\": won");
  const size_t second = text.find("level 30 \"Level 30\": won");
  ASSERT_NE(first, std::string::npos) << text;
  ASSERT_NE(second, std::string::npos) << text;
  EXPECT_LT(first, second) << text;
  EXPECT_NE(text.find("level 29 \"Level 29\": won", second), std::string::npos) << text;
  EXPECT_NE(text.find("won 4 of 4 levels"), std::string::npos) << text;
}

}  // namespace
