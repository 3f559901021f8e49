#pragma once
// Whether this machine can reach a network: the connectivity gate in front of gameplay asks it.
// In Auto mode the answer comes from the network interfaces, read on every call (a few
// microseconds; the game asks on a button press and every few seconds while offline).

#include <optional>

#include "engine/services/Config.h"

struct sockaddr;

namespace engine {

class NetworkReachability {
 public:
  /// True when the network counts as reachable: the test override if one is set, else
  /// Config::Current().network, and in Auto mode HasUsableInterface().
  static bool IsReachable();
  /// Forces the answer of IsReachable() regardless of the configuration (tests); Auto removes it.
  static void SetOverride(Config::NetworkMode mode);
  static Config::NetworkMode Override();

  /// True when some interface other than loopback is up and running and has an IPv4 or IPv6
  /// address that is not link-local (every live interface has an fe80:: address, online or not).
  static bool HasUsableInterface();
  /// The rule HasUsableInterface() applies to each address getifaddrs lists (IFF_* `flags`;
  /// `address` may be null).
  static bool IsUsableInterface(unsigned int flags, const sockaddr* address);
};

}  // namespace engine
