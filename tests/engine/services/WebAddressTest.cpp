/*
 * Checks that web addresses are split into scheme, host and port, and that overlong ones are
 * refused.
 */
#include "engine/services/WebAddress.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(WebAddress, ParsesSchemeHostAndPort) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    int port;
  };
  // The first row shows the rules: the scheme is lowercased, the host keeps its case, and Text
  // returns the input unchanged. An absent port reads as 0, and 65535 is the highest a port can
  // be.
  const Case cases[] = {
      {"HTTPS://Example.COM:8443/a?b#c", "https", "Example.COM", 8443},
      {"http://[::1]:8080/", "http", "[::1]", 8080},
      {"https://www.google.com/", "https", "www.google.com", 0},
      {"http://127.0.0.1:65535", "http", "127.0.0.1", 65535},
      {"https://host?query", "https", "host", 0},
      {"https://host#fragment", "https", "host", 0},
  };
  for (const Case& c : cases) {
    const std::optional<WebAddress> address = WebAddress::Parse(c.text);
    // Stops the test here on failure, since the lines below dereference the optional.
    ASSERT_TRUE(address.has_value()) << c.text;
    EXPECT_EQ(address->Scheme(), c.scheme) << c.text;
    EXPECT_EQ(address->Host(), c.host) << c.text;
    EXPECT_EQ(address->Port(), c.port) << c.text;
    EXPECT_EQ(address->IsHttps(), std::string(c.scheme) == "https");
    EXPECT_EQ(address->Text(), c.text);
  }
}

TEST(WebAddress, LengthLimitIsInclusive) {
  const std::string prefix = "https://example.com/";
  // The prefix has 20 characters, so maxLength - 20 fillers make a text of exactly maxLength.
  EXPECT_TRUE(WebAddress::IsValid(prefix + std::string(WebAddress::maxLength - prefix.size(), 'a')));
  EXPECT_FALSE(WebAddress::IsValid(prefix + std::string(WebAddress::maxLength - prefix.size() + 1, 'a')));
}

}  // namespace
