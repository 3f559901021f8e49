#pragma once
// A web address the game may hand to the outside world (the browser, the connectivity probe):
// an absolute http or https URL with a host, written entirely in printable ASCII.

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class WebAddress {
 public:
  /// Longest address accepted, in bytes; longer text is refused rather than cut.
  static constexpr size_t maxLength = 2048;

  /// The parsed address, or nothing when `text` is not an http/https URL with a host, has user
  /// information ("user@host"), a bad port, or any space, control, non-ASCII or unsafe character.
  static std::optional<WebAddress> Parse(std::string_view text);
  /// True when Parse would succeed.
  static bool IsValid(std::string_view text) { return Parse(text).has_value(); }

  /// "http" or "https", lower case.
  const std::string& Scheme() const { return _scheme; }
  /// Host name or address as written ("[::1]" keeps its brackets).
  const std::string& Host() const { return _host; }
  /// The port written in the address, or 0 when it has none (the scheme's default applies).
  int Port() const { return _port; }
  bool IsHttps() const { return _scheme == "https"; }
  /// The whole address exactly as it was given.
  const std::string& Text() const { return _text; }

 private:
  std::string _text;
  std::string _scheme;
  std::string _host;
  int _port = 0;
};

}  // namespace engine
