/*
 * Turns a JSON tree into level text and supplies the number rules that text depends on. Dump walks
 * the tree recursively through Value, which sends strings and keys to String and floating-point
 * numbers to FormatDouble, all appending to one output string. FormatDouble and Round both go
 * through the C library's decimal conversions and back, so a number's digits come from its exact
 * binary value. Nothing is kept between calls.
 */
#include "game/Levels/LevelJson.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Game {
namespace {

// printf's %e and %f and strtod are exact (correctly rounded) in glibc and in musl, the C
// library of the browser build, so these two give the same digits everywhere.
std::string Printf(const char* format, int precision, double value) {
  // In %f form the largest double has 309 digits before its point, so the buffer is sized for
  // Round; the %e forms need far less.
  char buffer[400];
  const int n = std::snprintf(buffer, sizeof buffer, format, precision, value);
  return std::string(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

void Hex4(std::string& out, unsigned value) {
  static const char kDigits[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xfu];
}

// Decodes the UTF-8 sequence at `i` and steps past it; a malformed byte stands for itself.
unsigned NextCodePoint(const std::string& s, size_t& i) {
  const unsigned lead = static_cast<unsigned char>(s[i]);
  const size_t extra = lead >= 0xf0u ? 3 : lead >= 0xe0u ? 2 : lead >= 0xc0u ? 1 : 0;
  // A stray continuation byte has no extra bytes, and a lead byte too near the end lacks some of
  // its own; both are returned as a single byte.
  if (extra == 0 || i + extra >= s.size()) {
    ++i;
    return lead;
  }
  // The mask keeps the lead byte's payload: five bits for two-byte sequences, four for three,
  // three for four. For C3 A9 that gives 3, then (3 << 6) | 0x29 = 0xe9.
  unsigned cp = lead & (0x3fu >> extra);
  for (size_t k = 1; k <= extra; ++k) {
    const unsigned next = static_cast<unsigned char>(s[i + k]);
    if ((next & 0xc0u) != 0x80u) {
      // Stepping past the lead byte alone lets the byte that broke the sequence be read afresh, as
      // it may start a character of its own.
      ++i;
      return lead;
    }
    cp = (cp << 6) | (next & 0x3fu);
  }
  i += extra + 1;
  return cp;
}

void String(std::string& out, const std::string& s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"':
        out += "\\\"";
        ++i;
        continue;
      case '\\':
        out += "\\\\";
        ++i;
        continue;
      case '\n':
        out += "\\n";
        ++i;
        continue;
      case '\r':
        out += "\\r";
        ++i;
        continue;
      case '\t':
        out += "\\t";
        ++i;
        continue;
      case '\b':
        out += "\\b";
        ++i;
        continue;
      case '\f':
        out += "\\f";
        ++i;
        continue;
      default:
        break;
    }
    if (c >= 0x20 && c < 0x7f) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Control characters and 0x7f are one byte each and step here; from 0x80 up, NextCodePoint
    // does the stepping. Each route must advance i, or the loop would not end.
    const unsigned cp = c < 0x80 ? (++i, c) : NextCodePoint(s, i);
    if (cp >= 0x10000) {
      const unsigned v = cp - 0x10000;
      Hex4(out, 0xd800 | (v >> 10));
      Hex4(out, 0xdc00 | (v & 0x3ffu));
    } else {
      Hex4(out, cp);
    }
  }
  out += '"';
}

// `level` is the depth of the value itself: its children are indented by level + 1 spaces and its
// closing bracket by level.
void Value(std::string& out, const engine::Json& json, int level) {
  switch (json.type()) {
    case engine::Json::value_t::null:
      out += "null";
      return;
    case engine::Json::value_t::boolean:
      out += json.get<bool>() ? "true" : "false";
      return;
    case engine::Json::value_t::number_integer:
      out += std::to_string(json.get<int64_t>());
      return;
    // Kept apart from the signed case because values above the int64_t maximum would come out
    // negative there.
    case engine::Json::value_t::number_unsigned:
      out += std::to_string(json.get<uint64_t>());
      return;
    case engine::Json::value_t::number_float:
      out += LevelJson::FormatDouble(json.get<double>());
      return;
    case engine::Json::value_t::string:
      String(out, json.get_ref<const std::string&>());
      return;
    case engine::Json::value_t::array: {
      if (json.empty()) {
        out += "[]";
        return;
      }
      const std::string indent = "\n" + std::string(static_cast<size_t>(level) + 1, ' ');
      out += '[';
      bool first = true;
      for (const engine::Json& item : json) {
        out += first ? "" : ",";
        out += indent;
        Value(out, item, level + 1);
        first = false;
      }
      out += "\n" + std::string(static_cast<size_t>(level), ' ') + "]";
      return;
    }
    case engine::Json::value_t::object: {
      if (json.empty()) {
        out += "{}";
        return;
      }
      const std::string indent = "\n" + std::string(static_cast<size_t>(level) + 1, ' ');
      out += '{';
      bool first = true;
      for (const auto& item : json.items()) {
        out += first ? "" : ",";
        out += indent;
        String(out, item.key());
        out += ": ";
        Value(out, item.value(), level + 1);
        first = false;
      }
      out += "\n" + std::string(static_cast<size_t>(level), ' ') + "}";
      return;
    }
    default:
      out += "null";
      return;  // binary and discarded values never reach a level file
  }
}

}  // namespace

std::string LevelJson::Dump(const engine::Json& json) {
  std::string out;
  Value(out, json, 0);
  out += '\n';
  return out;
}

std::string LevelJson::FormatDouble(double value) {
  // NaN and the infinities leave first, since their printed text has no exponent for the parsing
  // below to find.
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
  // The fewest significant digits that read back as the same double; printf rounds correctly,
  // so for that count its digits are the nearest ones.
  std::string e;
  // Precision p gives p + 1 significant digits, and 17 are enough for any double, so the loop ends
  // on a text that reads back exactly. 0.1 already stops at "1e-01".
  for (int precision = 0; precision <= 16; ++precision) {
    e = Printf("%.*e", precision, value);
    if (std::strtod(e.c_str(), nullptr) == value) break;
  }
  // e is "[-]d[.ddd]e(+|-)XX".
  std::string out;
  // The sign is copied from the text, so negative zero keeps it and prints as "-0.0".
  size_t i = 0;
  if (e[0] == '-') {
    out += '-';
    i = 1;
  }
  const size_t ePos = e.find('e');
  // Collects the bare digits: "1.25e+01" gives "125". Only '.' is filtered out, so the numeric
  // locale must use it as its decimal point.
  std::string digits;
  for (size_t k = i; k < ePos; ++k)
    if (e[k] != '.') digits += e[k];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int exponent = std::atoi(e.c_str() + ePos + 1);
  const int point = exponent + 1;  // digits before the decimal point
  const int count = static_cast<int>(digits.size());
  // Plain notation covers exponents -4 to 15: 0.0001 stays as it is while 0.00001 becomes "1e-05",
  // and 1e15 is written out while 1e16 becomes "1e+16".
  if (point > -4 && point <= 16) {
    if (point <= 0) {
      out += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    } else if (point >= count) {
      // Zeros fill up to the point: 150 has digits "15" and point 3, giving "150.0". The ".0"
      // keeps it a floating-point number when read again.
      out += digits + std::string(static_cast<size_t>(point - count), '0') + ".0";
    } else {
      out += digits.substr(0, static_cast<size_t>(point)) + "." + digits.substr(static_cast<size_t>(point));
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (count > 1) out += "." + digits.substr(1);
  const int shown = std::abs(exponent);
  out += exponent < 0 ? "e-" : "e+";
  // Exponents have at least two digits, as in "1.5e-07"; three-digit ones are left alone.
  if (shown < 10) out += '0';
  out += std::to_string(shown);
  return out;
}

double LevelJson::Round(double value, int digits) {
  // The value is rounded as text, so what counts is the double's exact value: 2.675 to two places
  // gives 2.67, because the stored double lies just below 2.675.
  if (!std::isfinite(value)) return value;
  return std::strtod(Printf("%.*f", digits, value).c_str(), nullptr);
}

}  // namespace Game
