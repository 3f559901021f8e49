#include "engine/data/Json.h"

#include <algorithm>

namespace engine {

namespace {

/// "line L, column C" of the byte at `offset` (both counted from 1).
std::string Position(std::string_view text, size_t offset) {
  const size_t at = std::min(offset, text.size());
  size_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < at; ++i) {
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(at - lineStart + 1);
}

}  // namespace

bool ParseJson(std::string_view fileName, std::string_view text, Json& out, std::string& error) {
  out = Json();
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::parse_error& e) {
    // Line and column are counted here from the byte offset rather than read from the library's
    // message, so that their wording stays ours.
    std::string what = e.what();
    const size_t detail = what.find("syntax error while parsing ");
    if (detail != std::string::npos) {
      what = what.substr(detail + 27);
    } else if (const size_t colon = what.find("]: "); colon != std::string::npos) {
      what = what.substr(colon + 3);
    }
    error = std::string(fileName) + ": " + Position(text, e.byte > 0 ? e.byte - 1 : 0) +
            ": syntax error: " + what;
  } catch (const Json::exception& e) {
    // A number too large for a double ("1e400") is not a parse error to the library and carries
    // no position; find the number in the text instead.
    const std::string what = e.what();
    const size_t open = what.find('\'');
    const size_t close = open == std::string::npos ? open : what.find('\'', open + 1);
    std::string position = "syntax error";
    std::string message = what;
    if (close != std::string::npos) {
      const std::string number = what.substr(open + 1, close - open - 1);
      const size_t at = text.find(number);
      if (at != std::string_view::npos) position = Position(text, at);
      message = "number out of range: " + number;
    }
    error = std::string(fileName) + ": " + position + ": " + message;
  }
  out = Json();
  return false;
}

std::string DescribeJson(const Json& json) {
  constexpr size_t kMaxLength = 40;
  switch (json.type()) {
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return json.empty() ? "an empty list" : "a list of " + std::to_string(json.size());
    case Json::value_t::string: {
      const std::string& s = json.get_ref<const std::string&>();
      if (s.size() <= kMaxLength) return json.dump(-1, ' ', false, Json::error_handler_t::replace);
      // Cut on a character boundary so that the message stays valid UTF-8.
      size_t cut = kMaxLength;
      while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;
      return Json(s.substr(0, cut)).dump(-1, ' ', false, Json::error_handler_t::replace) + "...";
    }
    default:
      return json.dump();
  }
}

std::string EscapePointerToken(std::string_view token) {
  std::string out;
  out.reserve(token.size());
  for (const char c : token) {
    if (c == '~') {
      out += "~0";
    } else if (c == '/') {
      out += "~1";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace engine
