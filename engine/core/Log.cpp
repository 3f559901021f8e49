#include "engine/core/Log.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

struct LogState {
  LogLevel minLevel = LogLevel::Info;
  bool echo = true;
  std::vector<Log::Capture*> captures;

  LogState() {
    if (const char* env = std::getenv("CHARGELOT_LOG")) {
      if (std::strcmp(env, "debug") == 0) minLevel = LogLevel::Debug;
      if (std::strcmp(env, "warning") == 0) minLevel = LogLevel::Warning;
      if (std::strcmp(env, "error") == 0) minLevel = LogLevel::Error;
    }
  }
};

// Never destroyed, so that what closes during static destruction (the saved data) can still log.
LogState& State() {
  static auto* state = new LogState();
  return *state;
}

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "info";
}

// One event is one console line: a line break inside the text (SQLite's integrity report has
// them, a key or a file name may) becomes " | ", trailing breaks are dropped, and any other control
// character becomes '?', so nothing in a message can start a line that looks like another event
// or move the terminal's cursor.
std::string OneLine(std::string_view text) {
  size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  std::string out;
  out.reserve(end);
  for (size_t i = 0; i < end; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;
      out += " | ";
    } else if ((c < 0x20 && c != '\t') || c == 0x7f) {  // NUL included
      out += '?';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  const std::string line = OneLine(text);
  for (Capture* c : s.captures) c->_entries.push_back({level, line});
  if (level < s.minLevel || !s.echo) return;
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(line.size()), line.data());
}

void Log::SetMinLevel(LogLevel level) { State().minLevel = level; }
LogLevel Log::MinLevel() { return State().minLevel; }
void Log::SetEcho(bool echo) { State().echo = echo; }

Log::Capture::Capture() { State().captures.push_back(this); }

Log::Capture::~Capture() {
  auto& list = State().captures;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Log::Capture::Contains(std::string_view fragment) const {
  return std::any_of(_entries.begin(), _entries.end(),
                     [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

std::string Log::Capture::Text() const {
  std::string out;
  for (const LogEntry& e : _entries) {
    out += e.text;
    out += '\n';
  }
  return out;
}

std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(pattern.size() + 16);
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{') {
      const size_t close = pattern.find('}', i);
      if (close != std::string_view::npos && close > i + 1) {
        size_t index = 0;
        const auto [ptr, ec] = std::from_chars(pattern.data() + i + 1, pattern.data() + close, index);
        if (ec == std::errc() && ptr == pattern.data() + close && index < args.size()) {
          out += *(args.begin() + index);
          i = close;
          continue;
        }
      }
    }
    out += pattern[i];
  }
  return out;
}

std::string ToString(int value) { return std::to_string(value); }

std::string ToString(float value) {
  char buf[32];
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
  // libc++ 13 (the browser build) has no floating-point to_chars. The shortest %g that reads
  // back as the same float has the same digits; only values of 1e7 and more may come out in
  // exponent form where to_chars writes them out.
  if (value != value) return "nan";
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  return buf;
#else
  const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, ptr) : std::string("nan");
#endif
}

}  // namespace engine
