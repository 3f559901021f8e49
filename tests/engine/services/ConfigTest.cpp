#include "engine/services/Config.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/WebAddress.h"

using namespace engine;

namespace {

Config::EnvironmentLookup Environment(const std::map<std::string, std::string>& variables) {
  return [variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found != variables.end() ? found->second.c_str() : nullptr;
  };
}

TEST(Config, DefaultsAreUsableAddressesAndTheUsersDataFolder) {
  const Config config;
  EXPECT_TRUE(WebAddress::Parse(config.probeUrl).value_or(WebAddress()).IsHttps()) << config.probeUrl;
  // No address: the settings screen shows the privacy policy the game ships with.
  EXPECT_TRUE(config.privacyPolicyUrl.empty());
  EXPECT_EQ(config.network, Config::NetworkMode::Auto);
  EXPECT_TRUE(config.dataDirectory.empty());
}

TEST(Config, EnvironmentOverridesDefaults) {
  Config config;
  Log::Capture log;
  config.ApplyEnvironment(Environment({{"CHARGELOT_DATA_DIR", "/srv/profiles/b"},
                                       {"CHARGELOT_PROBE_URL", "http://127.0.0.1:8080/"},
                                       {"CHARGELOT_PRIVACY_URL", "https://example.org/privacy"},
                                       {"CHARGELOT_NETWORK", "unreachable"}}));
  EXPECT_EQ(config.dataDirectory, "/srv/profiles/b");
  EXPECT_EQ(config.DataDirectory(), "/srv/profiles/b");
  EXPECT_EQ(config.probeUrl, "http://127.0.0.1:8080/");
  EXPECT_EQ(config.privacyPolicyUrl, "https://example.org/privacy");
  EXPECT_EQ(config.network, Config::NetworkMode::Unreachable);
  EXPECT_TRUE(log.Entries().empty()) << log.Text();
}

TEST(Config, ValuesThatDoNotParseAreLoggedAndIgnored) {
  const Config defaults;
  Config config;
  Log::Capture log;
  config.ApplyEnvironment(Environment({{"CHARGELOT_DATA_DIR", ""},
                                       {"CHARGELOT_PROBE_URL", "javascript:alert(1)"},
                                       {"CHARGELOT_PRIVACY_URL", "file:///etc/passwd"},
                                       {"CHARGELOT_NETWORK", "sometimes"}}));
  EXPECT_EQ(config.dataDirectory, defaults.dataDirectory);
  EXPECT_EQ(config.probeUrl, defaults.probeUrl);
  EXPECT_EQ(config.privacyPolicyUrl, defaults.privacyPolicyUrl);
  EXPECT_EQ(config.network, defaults.network);
  for (const char* name :
       {"CHARGELOT_DATA_DIR", "CHARGELOT_PROBE_URL", "CHARGELOT_PRIVACY_URL", "CHARGELOT_NETWORK"})
    EXPECT_TRUE(log.Contains(name)) << name << "\n" << log.Text();
}

TEST(Config, CommandLineTakesItsOptionsAndReturnsTheRest) {
  Config config;
  config.ApplyEnvironment(
      Environment({{"CHARGELOT_NETWORK", "unreachable"}, {"CHARGELOT_DATA_DIR", "/env/dir"}}));
  const char* argv[] = {"chargelot",
                        "--headless",
                        "--data-dir",
                        "/tmp/profile",
                        "--frames",
                        "10",
                        "--network",
                        "reachable",
                        "--probe-url",
                        "https://example.net/",
                        "--privacy-url=https://example.org/p",
                        "level-07.json"};
  const std::vector<std::string> rest = config.ApplyArgs(static_cast<int>(std::size(argv)), argv);
  EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--frames", "10", "level-07.json"}));
  EXPECT_EQ(config.dataDirectory, "/tmp/profile");
  EXPECT_EQ(config.network, Config::NetworkMode::Reachable);
  EXPECT_EQ(config.probeUrl, "https://example.net/");
  EXPECT_EQ(config.privacyPolicyUrl, "https://example.org/p");
}

TEST(Config, CommandLineOptionsWithoutAGoodValueAreIgnored) {
  struct Case {
    std::vector<const char*> argv;
    std::vector<std::string> rest;
  };
  const Case cases[] = {
      {{"chargelot", "--data-dir"}, {}},
      {{"chargelot", "--network", "sometimes", "--frames", "3"}, {"--frames", "3"}},
      {{"chargelot", "--probe-url", "; rm -rf ~"}, {}},
      {{"chargelot", "--privacy-url=javascript:alert(1)"}, {}},
      {{"chargelot", "--data-dir="}, {}},
  };
  for (const Case& c : cases) {
    const Config defaults;
    Config config;
    Log::Capture log;
    EXPECT_EQ(config.ApplyArgs(static_cast<int>(c.argv.size()), c.argv.data()), c.rest) << c.argv[1];
    EXPECT_EQ(config.dataDirectory, defaults.dataDirectory) << c.argv[1];
    EXPECT_EQ(config.network, defaults.network) << c.argv[1];
    EXPECT_EQ(config.probeUrl, defaults.probeUrl) << c.argv[1];
    EXPECT_EQ(config.privacyPolicyUrl, defaults.privacyPolicyUrl) << c.argv[1];
    EXPECT_EQ(log.Entries().size(), 1u) << c.argv[1] << "\n" << log.Text();
  }
}

TEST(Config, UsersDataFolderFollowsTheXdgRules) {
  struct Case {
    std::map<std::string, std::string> environment;
    const char* expected;
  };
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/data/home"}, {"HOME", "/home/player"}}, "/data/home/chargelot"},
      {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/player"}}, "/home/player/.local/share/chargelot"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/player"}}, "/home/player/.local/share/chargelot"},
      {{{"HOME", "/home/player"}}, "/home/player/.local/share/chargelot"},
  };
  for (const Case& c : cases) EXPECT_EQ(Config::DefaultDataDirectory(Environment(c.environment)), c.expected);
}

TEST(Config, NetworkModeNamesReadBack) {
  for (Config::NetworkMode mode :
       {Config::NetworkMode::Auto, Config::NetworkMode::Reachable, Config::NetworkMode::Unreachable})
    EXPECT_EQ(Config::ParseNetworkMode(Config::NetworkModeName(mode)), mode);
  EXPECT_FALSE(Config::ParseNetworkMode("Reachable").has_value());
  EXPECT_FALSE(Config::ParseNetworkMode("").has_value());
}

}  // namespace
