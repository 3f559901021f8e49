/*
 * Splits a URL into scheme, host and port, refusing the text at the first rule it breaks. Parse
 * screens each byte, cuts at "://" and at the first '/', '?' or '#', then passes the host and port
 * pieces to the helpers above it. Those pieces are views into the caller's text, and copies are
 * made only once the checks have passed. Path, query and fragment get no check beyond the byte
 * screening.
 */
#include "engine/services/WebAddress.h"

#include <cctype>

namespace engine {
namespace {

// The cast matters because isxdigit is undefined for negative values, which a signed char gives
// for bytes from 0x80 up.
bool IsHex(char c) {
  return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Printable ASCII minus the characters a URL must percent-encode. Refusing these keeps an address
// unambiguous for every program it is handed to (browsers disagree about '\\', for one).
bool IsAllowedCharacter(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  // Working on the unsigned value puts bytes from 0x80 up above the upper bound even where char is
  // signed.
  if (u <= 0x20 || u >= 0x7f) return false;
  switch (c) {
    case '"':
    case '<':
    case '>':
    case '\\':
    case '^':
    case '`':
    case '{':
    case '|':
    case '}':
      return false;
    default:
      return true;
  }
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// A registered name: dot-separated labels of letters, digits, '-' and '_', none empty.
bool IsHostName(std::string_view host) {
  if (host.empty()) return false;
  // Counts the characters since the last dot, so ".a" and "a..b" fail at a dot and "a." fails at
  // the final return.
  size_t labelLength = 0;
  for (char c : host) {
    if (c == '.') {
      if (labelLength == 0) return false;
      labelLength = 0;
      continue;
    }
    if (std::isalnum(static_cast<unsigned char>(c)) == 0 && c != '-' && c != '_') return false;
    ++labelLength;
  }
  return labelLength > 0;
}

// "[...]" holding hex digits, ':' and '.' (an IPv6 literal, possibly with an IPv4 tail).
bool IsIpLiteral(std::string_view host) {
  // The shortest literal that passes is "[::]", four characters long.
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  bool hasColon = false;
  for (char c : host.substr(1, host.size() - 2)) {
    if (c == ':')
      hasColon = true;
    else if (!IsHex(c) && c != '.')
      return false;
  }
  return hasColon;
}

// Returns the port in 1..65535, or 0 when `digits` is not one.
int ParsePort(std::string_view digits) {
  // Five digits reach at most 99999, so the sum cannot overflow an int; "70000" is caught by the
  // range check at the end.
  if (digits.empty() || digits.size() > 5) return 0;
  int port = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    port = port * 10 + (c - '0');
  }
  return port <= 65535 ? port : 0;
}

}  // namespace

std::optional<WebAddress> WebAddress::Parse(std::string_view text) {
  if (text.empty() || text.size() > maxLength) return std::nullopt;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsAllowedCharacter(text[i])) return std::nullopt;
    // The length test comes first so the two reads stay inside the text: "%4" at the very end is
    // refused without looking past it.
    if (text[i] == '%' && (i + 2 >= text.size() || !IsHex(text[i + 1]) || !IsHex(text[i + 2])))
      return std::nullopt;
  }

  const size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string_view::npos) return std::nullopt;
  const std::string_view scheme = text.substr(0, schemeEnd);
  const bool https = EqualsIgnoringCase(scheme, "https");
  if (!https && !EqualsIgnoringCase(scheme, "http")) return std::nullopt;

  const std::string_view rest = text.substr(schemeEnd + 3);
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
  // "https://trusted.example@elsewhere.example" reads as one site and opens another: refused.
  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host = authority;
  std::string_view port;
  bool hasPort = false;
  if (!authority.empty() && authority.front() == '[') {
    // The literal has colons of its own, so the port is looked for only after the bracket:
    // "[::1]:8080" gives host "[::1]" and port "8080".
    const size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    const std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return std::nullopt;
      hasPort = true;
      port = after.substr(1);
    }
    if (!IsIpLiteral(host)) return std::nullopt;
  } else {
    const size_t colon = authority.find(':');
    if (colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      hasPort = true;
    }
    if (!IsHostName(host)) return std::nullopt;
  }

  WebAddress address;
  if (hasPort) {
    address._port = ParsePort(port);
    // A colon with nothing after it, as in "host:", also ends here, so a port of 0 in a parsed
    // address means none was written.
    if (address._port == 0) return std::nullopt;
  }
  address._text = std::string(text);
  address._scheme = https ? "https" : "http";
  address._host = std::string(host);
  return address;
}

}  // namespace engine
