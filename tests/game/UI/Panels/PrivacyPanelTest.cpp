// The privacy policy screen of the main scene, reached as a player reaches it: the settings
// button, then the privacy button, pressed through the UI layer.
#include "game/UI/Panels/PrivacyPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/Game/PlayerPrefKeys.h"
#include "game/UI/CurrencyController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/services/Browser.h"
#include "engine/services/Config.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

namespace {

using UI::Panels::PrivacyPanel;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int CodePoints(const std::string& text) {
  int count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) == 0x80 ? 0 : 1;
  return count;
}

class PrivacyScreenTest : public ::testing::Test {
 protected:
  PrivacyScreenTest() : _config(engine::Config::Current()), _content(engine::ContentRoot::Default().folder()) {
    _store = engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
    engine::ContentRoot::SetDefault(CHARGELOT_SOURCE_DIR "/content");
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
    engine::Browser::SetLauncher([this](const std::string&, const std::vector<std::string>& arguments) {
      opened.insert(opened.end(), arguments.begin(), arguments.end());
      return browserStarts;
    });
  }
  ~PrivacyScreenTest() override {
    engine::Browser::SetLauncher({});
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Auto);
    engine::Config::Current() = _config;
    engine::ContentRoot::SetDefault(_content);
    engine::KeyValueStore::SetDefault(std::move(_store));
  }

  /// Loads the main scene once, then plays `steps` (scenario lines) on it.
  bool Play(const std::string& steps) {
    if (!scene) {
      engine::Random::InitState(1);
      scene = std::make_unique<engine::Scene>();
      const engine::LoadResult loaded = engine::SceneFile::Load(*scene, "scenes/main.json");
      if (!loaded.ok()) return false;
    }
    tools::Scenario scenario;
    std::string error;
    if (!tools::ParseScenario(steps, "privacy", scenario, error)) {
      ADD_FAILURE() << error;
      return false;
    }
    std::ostringstream out;
    const bool passed = tools::RunScenario(*scene, scenario, tools::ScenarioOptions{}, out);
    EXPECT_TRUE(passed) << out.str();
    return passed;
  }
  bool OpenPrivacy() {
    return Play(
        "wait-until state Menu timeout 5\n"
        "wait 1.5\n"
        "click SettingsButton\n"
        "wait 0.3\n"
        "click PrivacyPolicyButton\n"
        "wait 0.3\n");
  }
  PrivacyPanel* Page() { return scene ? scene->FindObjectOfType<PrivacyPanel>(true) : nullptr; }

  std::unique_ptr<engine::Scene> scene;  // the main scene, loaded by the first Play
  std::vector<std::string> opened;
  bool browserStarts = true;

 private:
  engine::Config _config;
  std::filesystem::path _content;
  std::unique_ptr<engine::KeyValueStore> _store;
};

}  // namespace

TEST_F(PrivacyScreenTest, WithNoAddressTheButtonShowsThePolicyTheGameShipsWith) {
  ASSERT_TRUE(OpenPrivacy());
  PrivacyPanel* page = Page();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->IsShown());
  EXPECT_EQ(page->canvasGroup().alpha, 1.0f);
  EXPECT_TRUE(opened.empty());

  const std::string text = page->page->text;
  EXPECT_EQ(text.rfind("CHARGE LOT PRIVACY POLICY", 0), 0u) << text;
  // The page names every key the game keeps, and tells how to erase them.
  for (std::string_view key : {PlayerPrefKeys::Level, PlayerPrefKeys::Coin, PlayerPrefKeys::IsVibrationEnabled,
                               std::string_view(UI::CurrencyController::moneyKey)})
    EXPECT_NE(text.find(std::string(key) + ":"), std::string::npos) << key;
  EXPECT_NE(text.find("HOW TO ERASE IT"), std::string::npos);
  // Wrapped to the screen: no line is longer than the authored width.
  const std::vector<std::string> lines = Lines(text);
  EXPECT_EQ(static_cast<int>(lines.size()), page->lineCount());
  for (const std::string& line : lines) EXPECT_LE(CodePoints(line), page->charactersPerLine) << line;
  // Longer than the screen, so it scrolls.
  EXPECT_GT(page->MaxScroll(), 0.0f);
}

TEST_F(PrivacyScreenTest, ThePageScrollsByDragButtonsAndKeysAndEveryShowingStartsAtTheTop) {
  ASSERT_TRUE(OpenPrivacy());
  PrivacyPanel* page = Page();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->scroll(), 0.0f);

  // A finger dragged up over the page shows what lies further down, and the page follows it.
  ASSERT_TRUE(Play("drag object PrivacyViewport to object PrivacyHeading over 0.3\n"));
  const float dragged = page->scroll();
  EXPECT_GT(dragged, 300.0f);
  // Dragging down past the top stops at the top.
  ASSERT_TRUE(Play("drag object PrivacyViewport to object PrivacyFooterRule over 0.3\n"));
  EXPECT_LT(page->scroll(), dragged);
  ASSERT_TRUE(Play("drag object PrivacyViewport to object PrivacyFooterRule over 0.3\n"));
  EXPECT_EQ(page->scroll(), 0.0f);
  // A touch that starts off the page (on the header) scrolls nothing.
  ASSERT_TRUE(Play("drag object PrivacyHeading to object PrivacyFooterRule over 0.3\n"));
  EXPECT_EQ(page->scroll(), 0.0f);

  ASSERT_TRUE(Play("key DownArrow\n"));
  EXPECT_FLOAT_EQ(page->scroll(), page->page->fontSize);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Play("click PrivacyDownButton\n"));
  EXPECT_FLOAT_EQ(page->scroll(), page->MaxScroll());  // held at the end of the page
  ASSERT_TRUE(Play("click PrivacyUpButton\n"));
  EXPECT_LT(page->scroll(), page->MaxScroll());
  EXPECT_GT(page->scroll(), 0.0f);

  // Escape closes the page and leaves the settings card; shown again, the page is at its top.
  ASSERT_TRUE(Play("key Escape\nwait 0.3\nexpect field PrivacyPanel CanvasGroup.alpha 0\n"
                   "expect field SettingsPanel CanvasGroup.alpha 1\n"
                   "click PrivacyPolicyButton\nwait 0.3\n"));
  EXPECT_TRUE(page->IsShown());
  EXPECT_EQ(page->scroll(), 0.0f);
  ASSERT_TRUE(Play("click PrivacyCloseButton\nwait 0.3\nexpect field PrivacyPanel CanvasGroup.alpha 0\n"));
}

TEST_F(PrivacyScreenTest, AConfiguredAddressOpensInTheBrowserAndARefusedOneFallsBackToThePage) {
  struct Case {
    const char* name;
    std::string address;
    bool browserStarts;
    std::vector<std::string> opened;
    bool pageShown;
    const char* logged;
  };
  const Case cases[] = {
      {"https address", "https://example.org/privacy", true, {"https://example.org/privacy"}, false, nullptr},
      {"javascript address", "javascript:alert(1)", true, {}, true, "javascript:alert(1)"},
      {"file address", "file:///etc/passwd", true, {}, true, "file:///etc/passwd"},
      {"no browser here", "https://example.org/privacy", false, {"https://example.org/privacy"}, true,
       "Could not start"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The address set as a tool or test would set it, past the command line's own check.
    engine::Config::Current().privacyPolicyUrl = c.address;
    browserStarts = c.browserStarts;
    opened.clear();
    scene.reset();  // a fresh game for each case
    engine::Log::Capture log;
    ASSERT_TRUE(OpenPrivacy());
    EXPECT_EQ(opened, c.opened);
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->IsShown(), c.pageShown);
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << log.Text();
    }
    EXPECT_FALSE(log.Contains("placeholder"));
  }
}

TEST(PrivacyPanelWrap, LinesBreakAtSpacesWithinTheWidth) {
  struct Case {
    std::string text;
    int columns;
    std::string wrapped;
    int lines;
  };
  const Case cases[] = {
      {"short", 10, "short", 1},
      {"one two three four", 9, "one two\nthree\nfour", 3},
      {"exactly nine", 12, "exactly nine", 1},
      {"para one\n\npara two", 20, "para one\n\npara two", 3},
      // A word longer than a line is cut where the line ends.
      {"abcdefghijkl xy", 5, "abcde\nfghij\nkl xy", 3},
      // Widths count characters, not bytes.
      {"\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9\xc3\xa9", 5, "\xc3\xa9\xc3\xa9\xc3\xa9\n\xc3\xa9\xc3\xa9", 2},
      {"windows\r\nlines", 20, "windows\nlines", 2},
      {"", 5, "", 1},
  };
  for (const Case& c : cases) {
    int lines = 0;
    EXPECT_EQ(PrivacyPanel::Wrap(c.text, c.columns, lines), c.wrapped) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
}
