// The chargelot executable run as a player, a shell or a desktop session runs it: signals during
// play, two copies on one data folder, bad numbers on the command line and in content. Each test
// starts the real program (no shell in between) and reads what it left in its data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/services/TempFolder.h"

#ifndef CHARGELOT_EXE
#error "CHARGELOT_EXE names the chargelot executable under test"
#endif

namespace {

using Keys = std::map<std::string, long long>;

Keys StoreIn(const std::string& folder) {
  Keys out;
  sqlite3* db = nullptr;
  const std::string path = folder + "/prefs.db";
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr) == SQLITE_OK)
      while (sqlite3_step(select) == SQLITE_ROW)
        out[reinterpret_cast<const char*>(sqlite3_column_text(select, 0))] = sqlite3_column_int64(select, 1);
    sqlite3_finalize(select);
  }
  sqlite3_close(db);
  return out;
}

// One run of the executable with its output read through pipes.
class Process {
 public:
  explicit Process(const std::vector<std::string>& arguments) {
    int out[2];
    int err[2];
    if (pipe(out) != 0 || pipe(err) != 0) return;
    _pid = fork();
    if (_pid == 0) {
      dup2(out[1], STDOUT_FILENO);
      dup2(err[1], STDERR_FILENO);
      for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
      std::vector<char*> argv;
      std::string program = CHARGELOT_EXE;
      argv.push_back(program.data());
      std::vector<std::string> copies(arguments);
      for (std::string& a : copies) argv.push_back(a.data());
      argv.push_back(nullptr);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    close(out[1]);
    close(err[1]);
    _out = out[0];
    _err = err[0];
  }
  ~Process() {
    if (_pid > 0 && !_ended) {
      kill(_pid, SIGKILL);
      Wait();
    }
    if (_out >= 0) close(_out);
    if (_err >= 0) close(_err);
  }

  /// Reads standard output until a line containing `text` has come (false at its end first).
  bool WaitForOutput(const std::string& text) {
    while (_stdout.find(text) == std::string::npos) {
      char buffer[4096];
      const ssize_t n = read(_out, buffer, sizeof buffer);
      if (n <= 0) return false;
      _stdout.append(buffer, static_cast<size_t>(n));
    }
    return true;
  }
  void Signal(int signal) { kill(_pid, signal); }
  /// Waits for the end; the wait status.
  int Wait() {
    int status = 0;
    while (waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
    }
    _ended = true;
    Drain(_out, _stdout);
    Drain(_err, _stderr);
    return status;
  }
  const std::string& out() const { return _stdout; }
  const std::string& err() const { return _stderr; }

 private:
  static void Drain(int fd, std::string& into) {
    char buffer[4096];
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) into.append(buffer, static_cast<size_t>(n));
  }
  pid_t _pid = -1;
  int _out = -1;
  int _err = -1;
  bool _ended = false;
  std::string _stdout;
  std::string _stderr;
};

std::vector<std::string> Game(const TempFolder& data, std::vector<std::string> more) {
  std::vector<std::string> args = {"--headless", "--network", "reachable", "--data-dir", data.Path(),
                                   "--content", CHARGELOT_SOURCE_DIR "/content"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

}  // namespace

// Ten coins are awarded and still flying (frames of a tenth of a millisecond make the 3.3 s
// flight last tens of thousands of frames) when the signal comes: the game ends in order, the
// coins count, and the process still ends by that signal.
TEST(AppSignals, EachCatchableExitSavesTheCoinsInFlight) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    TempFolder data;
    const std::string scenario = data / "award.scenario";
    TempFolder::WriteFile(scenario,
                          "set key Money 5\n"
                          "set key Level 7\n"
                          "wait 0.001\n"
                          "key V\n"
                          "wait 0.001\n");
    Process game(Game(data, {"--dt", "0.0001", "--frames", "100000000", "--scenario", scenario}));
    ASSERT_TRUE(game.WaitForOutput("steps passed")) << game.out();
    game.Signal(signal);
    const int status = game.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << game.err();
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(StoreIn(data.Path()), (Keys{{"Level", 7}, {"Money", 15}})) << game.err();
    EXPECT_NE(game.err().find("Ended in order"), std::string::npos) << game.err();
  }
}

TEST(AppTwoCopies, TheSecondCopyOnOneFolderIsRefusedAndTheFirstKeepsItsProgress) {
  TempFolder data;
  {
    Process first(Game(data, {"--frames", "100000000"}));
    ASSERT_TRUE(first.WaitForOutput("state Loading")) << first.err();

    Process second(Game(data, {"--frames", "10"}));
    const int refused = second.Wait();
    ASSERT_TRUE(WIFEXITED(refused));
    EXPECT_EQ(WEXITSTATUS(refused), 3);
    EXPECT_NE(second.err().find("Charge Lot is already running with the saved data in " + data.Path()),
              std::string::npos)
        << second.err();
    EXPECT_EQ(second.out(), "");  // it never started a game

    first.Signal(SIGTERM);
    first.Wait();
  }
  EXPECT_EQ(StoreIn(data.Path()), (Keys{{"Level", 1}, {"Money", 0}}));

  // Once the first copy is gone the folder is free.
  Process again(Game(data, {"--frames", "10"}));
  const int status = again.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << again.err();
}

TEST(AppCommandLine, EveryBadNumberIsOneClearLineAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--headless", "--dt", "0"}, "--dt wants a frame time in seconds from 0.0001 to 1, got \"0\""},
      {{"--headless", "--dt", "-1"}, "got \"-1\""},
      {{"--headless", "--dt", "1e-300"}, "got \"1e-300\""},
      {{"--headless", "--dt", "nan"}, "got \"nan\""},
      {{"--headless", "--dt", "inf"}, "got \"inf\""},
      {{"--headless", "--dt"}, "--dt needs a value"},
      {{"--headless", "--frames", "0"}, "--frames wants a whole number of frames from 1 to 2147483647, got \"0\""},
      {{"--headless", "--frames", "-5"}, "got \"-5\""},
      {{"--headless", "--frames", "1e30"}, "got \"1e30\""},
      {{"--headless", "--frames", "nan"}, "got \"nan\""},
      {{"--headless", "--frames", "99999999999"}, "got \"99999999999\""},
      {{"--headless", "--seed", "-1"}, "--seed wants a whole number from 0 to 18446744073709551615"},
      {{"autoplay", "--repeat", "0"}, "--repeat wants a whole number of plays from 1 to 1000000, got \"0\""},
      {{"autoplay", "--levels", "5-3"}, "--levels wants A-B"},
      {{"preview-level", "x", "--out", "x.png"}, "preview-level wants a level id from 1, got \"x\""},
      {{"--headless", "--scenario", "/tmp"}, "--scenario wants a scenario file; /tmp is not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    TempFolder data;
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data-dir", data.Path()});
    Process run(args);
    const int status = run.Wait();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(run.err().find(c.message), std::string::npos) << run.err();
    // One line, and nothing ran: no game started, nothing saved.
    EXPECT_EQ(std::count(run.err().begin(), run.err().end(), '\n'), 1) << run.err();
    EXPECT_EQ(run.out(), "");
    EXPECT_TRUE(data.Entries().empty());
  }
}

TEST(AppCheckContent, NumbersThatAreNotFiniteAreReportedWithFileAndPath) {
  TempFolder content;
  std::filesystem::create_directories(content / "levels");
  TempFolder::WriteFile(content / "levels/level-01.json",
                        R"({"objects": [{"name": "Spinner", "components": {"AutoAnimation": {"speed": "NaN",
                            "position": {"x": {"keys": [{"time": "Infinity", "value": 1}]}}}}}]})");
  Process check({"check-content", content.Path()});
  const int status = check.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  for (const char* line :
       {"levels/level-01.json: /objects/0/components/AutoAnimation/speed: expected a number, got \"NaN\"",
        "levels/level-01.json: /objects/0/components/AutoAnimation/position/x/keys/0/time: expected a finite "
        "number, got \"Infinity\"",
        ": 2 faults"})
    EXPECT_NE(check.out().find(line), std::string::npos) << line << "\n" << check.out();
}

// With a window the main scene loads while the window opens; a bad level file must still be
// refused as it is without one: the same messages with file and place, status 1, and no frame
// shown (the game says when it presents its first frame if CHARGELOT_LAUNCH_NS is set).
TEST(AppCheckContent, ABadLevelFileIsRefusedAlikeWithAndWithoutAWindow) {
  TempFolder content;
  std::filesystem::copy(CHARGELOT_SOURCE_DIR "/content", content.Path(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
  const std::string level = content / "levels/level-07.json";
  std::ifstream in(level);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t at = text.find("\"volt\": ");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 8, "\"volt\": \"high\", \"unused\": ");
  TempFolder::WriteFile(level, text);
  const char* expected[] = {
      "levels/level-07.json: /objects/0/children/3/components/CarStageController/targetVolts/0/volt: expected an "
      "integer, got \"high\"",
      "template \"levels/level-07.json\" could not be loaded"};
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("ALSOFT_DRIVERS", "null", 1);
  setenv("CHARGELOT_LAUNCH_NS", "1", 1);
  // Mesa's GL driver keeps memory LeakSanitizer would report at exit; the sanitizer build still
  // checks everything else the windowed start does.
  const char* asanOptions = std::getenv("ASAN_OPTIONS");
  const std::string savedAsanOptions = asanOptions ? asanOptions : "";
  for (bool windowed : {false, true}) {
    TempFolder data;
    std::vector<std::string> args = {"--frames", "3", "--data-dir", data.Path(), "--content", content.Path()};
    if (!windowed) args.insert(args.begin(), "--headless");
    if (windowed) setenv("ASAN_OPTIONS", (savedAsanOptions.empty() ? "" : savedAsanOptions + ":").append("detect_leaks=0").c_str(), 1);
    Process game(args);
    const int status = game.Wait();
    if (asanOptions) setenv("ASAN_OPTIONS", savedAsanOptions.c_str(), 1);
    else unsetenv("ASAN_OPTIONS");
    ASSERT_TRUE(WIFEXITED(status)) << (windowed ? "windowed" : "headless");
    EXPECT_EQ(WEXITSTATUS(status), 1) << (windowed ? "windowed" : "headless");
    for (const char* line : expected) EXPECT_NE(game.err().find(line), std::string::npos) << line << "\n" << game.err();
    EXPECT_EQ(game.err().find("first frame presented"), std::string::npos) << game.err();
    EXPECT_EQ(game.err().find("window:"), std::string::npos) << game.err();
  }
  unsetenv("CHARGELOT_LAUNCH_NS");
  unsetenv("ALSOFT_DRIVERS");
  unsetenv("SDL_VIDEODRIVER");
}
