/*
 * Checks how network availability is decided, first per interface and then for the machine as a
 * whole. The interface test passes hand-built flags and socket addresses to a predicate, so it
 * does not depend on real hardware. The forced-mode test changes process-wide state, a config
 * setting and an override, and its fixture puts both back afterwards.
 */
#include "engine/services/NetworkReachability.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

using namespace engine;

namespace {

// A socket address of `family` holding `text`; for any other family only the family is set.
sockaddr_storage Address(int family, const char* text) {
  // Zeroed first, so the port and the other fields not set below hold zero. The storage type is
  // large and aligned enough for either family.
  sockaddr_storage storage{};
  if (family == AF_INET) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    inet_pton(AF_INET, text, &v4->sin_addr);
  } else if (family == AF_INET6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    inet_pton(AF_INET6, text, &v6->sin6_addr);
  } else {
    storage.ss_family = static_cast<sa_family_t>(family);
  }
  return storage;
}

TEST(NetworkReachability, CountsOnlyLiveNonLoopbackInterfacesWithARoutableAddress) {
  constexpr unsigned kLive = IFF_UP | IFF_RUNNING;
  struct Case {
    unsigned flags;
    int family;
    const char* address;
    bool usable;
  };
  const Case cases[] = {
      {kLive, AF_INET, "192.168.1.20", true},
      {kLive | IFF_BROADCAST | IFF_MULTICAST, AF_INET, "10.0.0.2", true},
      {kLive, AF_INET6, "2001:db8::5", true},
      {IFF_UP, AF_INET, "192.168.1.20", false},       // cable out: up but not running
      {IFF_RUNNING, AF_INET, "192.168.1.20", false},  // switched off
      {kLive | IFF_LOOPBACK, AF_INET, "127.0.0.1", false},
      {kLive | IFF_LOOPBACK, AF_INET6, "::1", false},
      {kLive, AF_INET, "127.0.0.53", false},
      {kLive, AF_INET, "169.254.10.1", false},  // self-assigned: no network gave it an address
      {kLive, AF_INET, "0.0.0.0", false},
      {kLive, AF_INET6, "fe80::1", false},  // every live interface has one
      {kLive, AF_INET6, "::", false},
      {kLive, AF_UNIX, "", false},
  };
  for (const Case& c : cases) {
    // A named local keeps the bytes alive while the call below reads them through the cast
    // pointer.
    const sockaddr_storage address = Address(c.family, c.address);
    EXPECT_EQ(NetworkReachability::IsUsableInterface(c.flags, reinterpret_cast<const sockaddr*>(&address)),
              c.usable)
        << c.address << " flags " << c.flags;
  }
  // The system's interface list can hold entries with no address, so null must be answered with
  // false and not dereferenced.
  EXPECT_FALSE(NetworkReachability::IsUsableInterface(kLive, nullptr));
}

class NetworkReachabilityForced : public ::testing::Test {
 protected:
  // Runs even when an assertion in the test has failed, so a forced mode cannot leak into later
  // tests.
  void TearDown() override {
    NetworkReachability::SetOverride(Config::NetworkMode::Auto);
    Config::Current() = saved;
  }
  // A copy, not a reference, taken while the fixture is constructed and so before the test body
  // changes the setting.
  const Config saved = Config::Current();
};

TEST_F(NetworkReachabilityForced, TheOverrideWinsOverTheSettingWhichWinsOverTheMachine) {
  using Mode = Config::NetworkMode;
  struct Case {
    Mode setting;
    // The word override is special only in certain positions, so it is a legal field name.
    Mode override;
    bool reachable;
  };
  // In each row the override or the setting is something other than Auto, so the expected result
  // is the same on every machine. In row three the setting says Unreachable and the override
  // Reachable, and the override wins.
  const Case cases[] = {
      {Mode::Reachable, Mode::Auto, true},        {Mode::Unreachable, Mode::Auto, false},
      {Mode::Unreachable, Mode::Reachable, true}, {Mode::Reachable, Mode::Unreachable, false},
      {Mode::Auto, Mode::Reachable, true},        {Mode::Auto, Mode::Unreachable, false},
  };
  for (const Case& c : cases) {
    Config::Current().network = c.setting;
    NetworkReachability::SetOverride(c.override);
    EXPECT_EQ(NetworkReachability::Override(), c.override);
    EXPECT_EQ(NetworkReachability::IsReachable(), c.reachable)
        << Config::NetworkModeName(c.setting) << " / " << Config::NetworkModeName(c.override);
  }
  // With both on Auto the answer depends on the machine running the test, so it is compared with
  // the interface scan and not with a fixed value.
  Config::Current().network = Mode::Auto;
  NetworkReachability::SetOverride(Mode::Auto);
  EXPECT_EQ(NetworkReachability::IsReachable(), NetworkReachability::HasUsableInterface());
}

}  // namespace
