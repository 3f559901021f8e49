/*
 * Checks what a warning prints to standard error and that the captured entry holds the same text.
 * Each message is logged while the stderr descriptor points at a temporary file, which is then
 * read back.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

using namespace engine;

namespace {

// What Log prints to standard error while `write` runs.
template <class F>
std::string ConsoleOutput(F write) {
  // Text buffered earlier must go to the old target, not into the file.
  std::fflush(stderr);
  std::FILE* file = std::tmpfile();
  const int saved = ::dup(STDERR_FILENO);
  ::dup2(::fileno(file), STDERR_FILENO);
  Log::SetEcho(true);
  write();
  // Flushed before the descriptor is restored, or buffered output would miss the file.
  std::fflush(stderr);
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  std::string out;
  std::rewind(file);
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) out += static_cast<char>(c);
  std::fclose(file);
  return out;
}

TEST(Log, OneEventIsOneConsoleLine) {
  struct Case {
    std::string text;
    std::string printed;
  };
  // Breaks between lines become " | ", with \r\n counting as one, and trailing breaks are dropped.
  // Control characters other than tab become "?".
  const Case cases[] = {
      {"plain", "[warning] plain\n"},
      // SQLite's integrity report: findings on lines of their own.
      {"*** in database main ***\nPage 2: btreeInitPage() returns error code 11\nPage 3: never used",
       "[warning] *** in database main *** | Page 2: btreeInitPage() returns error code 11 | Page 3: never used\n"},
      {"windows\r\nbreak\rold mac", "[warning] windows | break | old mac\n"},
      {"trailing breaks\n\n", "[warning] trailing breaks\n"},
      {"escape \x1b[2J and bell \a", "[warning] escape ?[2J and bell ?\n"},
      {std::string("nul\0inside", 10), "[warning] nul?inside\n"},
      {"tab\tkept", "[warning] tab\tkept\n"},
  };
  for (const Case& c : cases) {
    // A new capture for each case keeps the entry count at one.
    Log::Capture capture;
    const std::string printed = ConsoleOutput([&] { Log::Warning(c.text); });
    EXPECT_EQ(printed, c.printed);
    ASSERT_EQ(capture.Entries().size(), 1u);
    // Tests read what the console shows.
    EXPECT_EQ("[warning] " + capture.Entries()[0].text + "\n", c.printed);
  }
}

}  // namespace
