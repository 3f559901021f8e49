#pragma once
// The engine's log: levelled lines to standard error, and a capture that tests read.
// One event is one line: line breaks inside a message are shown as " | " and other control
// characters as '?', on the console and in captures alike.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogEntry {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  /// Lines below this level are dropped (default Info; CHARGELOT_LOG=debug lowers it).
  static void SetMinLevel(LogLevel level);
  static LogLevel MinLevel();
  /// When false, lines are kept only by captures, not printed (tests keep their output clean).
  static void SetEcho(bool echo);

  /// Collects every line written while it lives (nested captures each see every line).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<LogEntry>& Entries() const { return _entries; }
    /// True when some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    /// The captured lines joined with '\n', for readable test failures.
    std::string Text() const;
    void Clear() { _entries.clear(); }

   private:
    friend class Log;
    std::vector<LogEntry> _entries;
  };
};

/// Replaces "{0}", "{1}", ... in `pattern` with the given arguments (no <format> on our targets).
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
std::string ToString(int value);
std::string ToString(float value);  // shortest form that reads back the same

}  // namespace engine
