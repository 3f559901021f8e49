#include "engine/services/Browser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "tests/engine/services/TempFolder.h"

using namespace engine;

namespace {

struct Launch {
  std::string program;
  std::vector<std::string> arguments;
};

class BrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Browser::SetLauncher([this](const std::string& program, const std::vector<std::string>& arguments) {
      launches.push_back({program, arguments});
      return true;
    });
  }
  void TearDown() override { Browser::SetLauncher(nullptr); }
  std::vector<Launch> launches;
};

TEST_F(BrowserTest, OpensOnlyWebAddressesAsOneArgumentOfTheOpener) {
  struct Case {
    std::string url;
    bool opened;
  };
  const Case cases[] = {
      {"https://chargelot.example.com/privacy", true},
      {"http://example.com", true},
      {"HTTPS://Example.COM:8443/a/b?c=d&e=f#top", true},
      {"https://[2001:db8::1]/", true},
      {"https://example.com/a%20b", true},
      // Characters a shell would act on are plain characters of one argument here.
      {"https://example.com/search?q=a;b&c=$(x)", true},
      {"", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:player@example.com", false},
      {"ftp://example.com/", false},
      {"\"; rm -rf ~", false},
      {"https://example.com/; rm -rf ~", false},
      {" https://example.com", false},
      {"https://example.com/\n", false},
      {"https://exa\tmple.com/", false},
      {"https://example.com/\x7f", false},
      {"https://ex\xc3\xa4mple.com/", false},
      {"https://", false},
      {"https:///path", false},
      {"https:example.com", false},
      {"//example.com", false},
      {"-https://example.com", false},
      {"https://player:secret@example.com/", false},
      {"https://example.com\\@evil.example/", false},
      {"https://exa..mple.com/", false},
      {"https://example.com:/", false},
      {"https://example.com:0/", false},
      {"https://example.com:99999/", false},
      {"https://[::1/", false},
      {"https://example.com/%zz", false},
      {"https://example.com/" + std::string(3000, 'a'), false},
  };
  for (const Case& c : cases) {
    launches.clear();
    Log::Capture log;
    EXPECT_EQ(Browser::OpenUrl(c.url), c.opened) << c.url;
    if (c.opened) {
      ASSERT_EQ(launches.size(), 1u) << c.url;
      EXPECT_EQ(launches[0].program, Browser::OpenerProgram());
      EXPECT_EQ(launches[0].arguments, std::vector<std::string>{c.url});
      EXPECT_TRUE(log.Entries().empty()) << log.Text();
    } else {
      EXPECT_TRUE(launches.empty()) << c.url;
      EXPECT_EQ(log.Entries().size(), 1u) << c.url;
      EXPECT_TRUE(log.Contains("Refused")) << log.Text();
    }
  }
}

TEST_F(BrowserTest, ALauncherThatFailsIsReported) {
  Browser::SetLauncher([](const std::string&, const std::vector<std::string>&) { return false; });
  Log::Capture log;
  EXPECT_FALSE(Browser::OpenUrl("https://example.com/privacy"));
  EXPECT_TRUE(log.Contains("https://example.com/privacy")) << log.Text();
}

// The real launcher, with `touch` in place of the opener: each argument names exactly one file,
// and nothing in it is interpreted.
TEST(BrowserSpawn, EachArgumentReachesTheProgramVerbatim) {
  TempFolder folder;
  const std::vector<std::string> names = {"a b; touch injected", "$(touch expanded)", "*"};
  std::vector<std::string> arguments;
  for (const std::string& name : names) arguments.push_back(folder / name);
  ASSERT_TRUE(Browser::Spawn("touch", arguments));

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (folder.Entries().size() < names.size() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  std::vector<std::string> expected = names;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder.Entries(), expected);
  EXPECT_FALSE(std::filesystem::exists("injected"));
  EXPECT_FALSE(std::filesystem::exists("expanded"));
}

TEST(BrowserSpawn, AMissingProgramIsReported) {
  Log::Capture log;
  EXPECT_FALSE(Browser::Spawn("chargelot-no-such-opener", {"https://example.com/"}));
  EXPECT_TRUE(log.Contains("chargelot-no-such-opener")) << log.Text();
}

}  // namespace
