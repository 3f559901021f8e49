// Replays the loader fuzzer's corpus: every input either loads (and survives save and reload)
// or is refused with messages, and none crashes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/engine/data/LoaderFuzzInput.h"

TEST(LoaderCorpus, EveryInputLoadsOrIsRefusedCleanly) {
  const std::filesystem::path corpus =
      std::filesystem::path(__FILE__).parent_path() / "../../fuzz/corpus/loader";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  size_t inputs = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(datatest::CheckLoaderInput(text.str()), "");
    ++inputs;
  }
  EXPECT_GT(inputs, 0u);
}
