#include "engine/services/NetworkReachability.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <atomic>
#include <cstdint>

namespace engine {
namespace {

std::atomic<Config::NetworkMode> g_override{Config::NetworkMode::Auto};

}  // namespace

bool NetworkReachability::IsReachable() {
  Config::NetworkMode mode = g_override.load();
  if (mode == Config::NetworkMode::Auto) mode = Config::Current().network;
  switch (mode) {
    case Config::NetworkMode::Reachable:
      return true;
    case Config::NetworkMode::Unreachable:
      return false;
    case Config::NetworkMode::Auto:
      break;
  }
  return HasUsableInterface();
}

void NetworkReachability::SetOverride(Config::NetworkMode mode) {
  g_override.store(mode);
}

Config::NetworkMode NetworkReachability::Override() {
  return g_override.load();
}

bool NetworkReachability::IsUsableInterface(unsigned int flags, const sockaddr* address) {
  if (address == nullptr) return false;
  if ((flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0 || (flags & IFF_LOOPBACK) != 0) return false;
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    const uint32_t host = ntohl(v4->sin_addr.s_addr);
    // 169.254/16 is what an interface gives itself when no network handed it an address.
    return (host >> 16) != 0xa9feu && (host >> 24) != 127u && host != 0u;
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    return !IN6_IS_ADDR_LINKLOCAL(&v6->sin6_addr) && !IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr) &&
           !IN6_IS_ADDR_UNSPECIFIED(&v6->sin6_addr);
  }
  return false;
}

#if defined(__EMSCRIPTEN__)
// A page sees no network interfaces: the browser's navigator.onLine stands in for them (kept
// current by the browser, as its online and offline events report). Node has no navigator and
// counts as reachable.
EM_JS(int, chargelot_navigator_online, (), {
  if (typeof navigator === 'undefined' || typeof navigator.onLine !== 'boolean') return 1;
  return navigator.onLine ? 1 : 0;
});

bool NetworkReachability::HasUsableInterface() {
  return chargelot_navigator_online() != 0;
}
#else
bool NetworkReachability::HasUsableInterface() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool usable = false;
  for (const ifaddrs* entry = list; entry != nullptr && !usable; entry = entry->ifa_next)
    usable = IsUsableInterface(entry->ifa_flags, entry->ifa_addr);
  freeifaddrs(list);
  return usable;
}

#endif

}  // namespace engine
