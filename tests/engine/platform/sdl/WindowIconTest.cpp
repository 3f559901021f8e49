// The window's icon: a PNG named in WindowOptions is read and given to the window; a file that is
// missing or not a PNG leaves the window without one, and the window opens all the same.
#include "engine/platform/sdl/WindowIcon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/platform/sdl/PngWriter.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace engine {
namespace {

// Gives each test a scratch folder under the system's temp directory, named after the test run's
// random seed. SetUp creates it before the body runs, so the tests can write into _folder at once,
// and TearDown deletes it with its contents.
class WindowIconTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _folder = std::filesystem::temp_directory_path() /
              ("chargelot-window-icon-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(_folder);
  }
  void TearDown() override {
    // With an error_code, remove_all reports a failure through ec instead of throwing, so the
    // Screen reset below still runs.
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
    Screen::Set(540, 960, 160.0f);
  }
  std::filesystem::path _folder;
};

TEST_F(WindowIconTest, AWindowShowsItsIconOnlyWhenTheFileIsAPng) {
  // 32 * 32 pixels of 4 bytes make 4096 bytes, and the loop steps by one pixel. Blue at i + 2
  // keeps the 0 from here.
  std::vector<uint8_t> rgba(32 * 32 * 4, 0);
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 255;      // opaque yellow
    rgba[i + 1] = 201;
    rgba[i + 3] = 255;
  }
  const std::string png = (_folder / "icon.png").string();
  ASSERT_TRUE(PngWriter::Write(png, 32, 32, rgba));
  const std::string text = (_folder / "icon.txt").string();
  // The temporary stream closes at the end of the statement, so the text is on disk before a
  // window tries to read it.
  std::ofstream(text) << "not a picture";

  struct Case {
    std::string path;
    bool shown;
  };
  const Case cases[] = {
      {png, true},
      {(_folder / "missing.png").string(), false},
      {text, false},
      {"", false},
  };
  for (const Case& c : cases) {
    // A new window for each case, so that hasIcon() cannot carry over from the case before.
    SdlWindow window;
    WindowOptions options;
    options.offscreen = true;
    options.iconPath = c.path;
    std::string error;
    ASSERT_TRUE(window.Open(options, error)) << c.path << ": " << error;
    EXPECT_EQ(window.hasIcon(), c.shown) << c.path;
  }
}

TEST_F(WindowIconTest, ApplyNamesTheFileThatCouldNotBeRead) {
  std::string error;
  SdlWindow window;
  WindowOptions options;
  options.offscreen = true;
  // Opened without an iconPath, so the failure below comes from Apply alone.
  ASSERT_TRUE(window.Open(options, error)) << error;
  const std::string missing = (_folder / "missing.png").string();
  EXPECT_FALSE(WindowIcon::Apply(window.window(), missing, error));
  EXPECT_NE(error.find(missing), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
