/*
 * Turns scenario text into a list of typed steps and stops at the first bad line. The file loader
 * and the in-memory form both end in the stream parser, which reads a line, splits it into words
 * and passes them to ParseStep. ParseStep chooses the step's kind from the leading words and pulls
 * the rest through a LineParser, which shares the word list and the error text by reference. The
 * stream parser adds the file and line number to a message and enforces the rules that span lines:
 * the step limit and what may follow quit.
 */
#include "tools/scenario/Scenario.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <istream>
#include <sstream>

namespace tools {
namespace {

// Splits a line into words; "double quoted" words may hold spaces; '#' outside quotes ends it.
bool Tokenize(std::string_view line, std::vector<std::string>& words, std::string& error) {
  words.clear();
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Reached only where a word would start; a '#' inside an unquoted word, as in a#b, stays
      // part of that word.
      break;
    } else if (c == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        error = "a quoted text without its closing quote";
        return false;
      }
      // The quotes are dropped and there is no escape for a quote inside. An empty pair still adds
      // an empty word, and text right after the closing quote starts a new word: "a"b gives a and
      // b.
      words.emplace_back(line.substr(i + 1, close - i - 1));
      i = close + 1;
    } else {
      size_t end = i;
      while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
      words.emplace_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

// A finite decimal number, the whole word.
bool ToFloat(const std::string& word, float& out) {
  // An empty word can come from an empty pair of quotes. strtod would stop at its terminator at
  // once and pass the end test below as 0, so it is refused here.
  if (word.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(word.c_str(), &end);
  // strtod also reads words such as inf and nan, and turns 1e999 into infinity; the finite test
  // refuses them all.
  if (*end != '\0' || !std::isfinite(v)) return false;
  out = static_cast<float>(v);
  return true;
}

// A decimal integer, the whole word; `inRange` is false when it does not fit in 32 bits.
bool ToInt(const std::string& word, int& out, bool& inRange) {
  if (word.empty()) return false;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so a stale ERANGE would make a good number
  // look out of range.
  errno = 0;
  const long long v = std::strtoll(word.c_str(), &end, 10);
  if (*end != '\0') return false;
  // Two checks are needed: ERANGE catches what overflows 64 bits, and the comparisons catch the
  // rest, such as 3000000000. The word is still a number, so the function returns true and the
  // caller can name the allowed range instead of asking for an integer.
  inRange = errno != ERANGE && v >= INT32_MIN && v <= INT32_MAX;
  out = inRange ? static_cast<int>(v) : 0;
  return true;
}

// Writes the limits shown in error messages. Whole numbers go through an integer, so 1.0e6 reads
// 1000000 where a stream would print 1e+06; the 1.0e9 bound keeps the cast well within range.
std::string NumberText(float v) {
  if (v == std::floor(v) && std::fabs(v) < 1.0e9f) return std::to_string(static_cast<long long>(v));
  std::ostringstream s;
  s << v;
  return s.str();
}

// Walks through the words of one line, one call for each expected part. A reader that fails stores
// its message and returns false, so callers chain readers with && and the first failure's message
// stands. A word that fails to convert has already been consumed, which is harmless because a
// failure ends the line. The word list and the error string are held by reference and must outlive
// the parser.
class LineParser {
 public:
  LineParser(const std::vector<std::string>& words, std::string& error) : _words(words), _error(error) {}

  bool AtEnd() const { return _next >= _words.size(); }
  bool Word(std::string& out, const char* what) {
    if (AtEnd()) return Fail(std::string("expected ") + what);
    out = _words[_next++];
    return true;
  }
  // A number from `min` to `max`: nan, infinities and numbers out of range are refused.
  bool Float(float& out, const char* what, float min, float max) {
    std::string w;
    if (!Word(w, what)) return false;
    if (!ToFloat(w, out)) return Fail(std::string("expected ") + what + ", got \"" + w + "\"");
    if (out < min || out > max)
      return Fail(std::string(what) + " must be from " + NumberText(min) + " to " + NumberText(max) +
                  ", got \"" + w + "\"");
    return true;
  }
  bool Seconds(float& out, const char* what) { return Float(out, what, 0.0f, ScenarioLimits::maxSeconds); }
  bool Coordinate(float& out, const char* what) {
    return Float(out, what, -ScenarioLimits::maxCoordinate, ScenarioLimits::maxCoordinate);
  }
  bool Int(int& out, const char* what, long long min = INT32_MIN) {
    std::string w;
    if (!Word(w, what)) return false;
    bool inRange = true;
    if (!ToInt(w, out, inRange)) return Fail(std::string("expected ") + what + ", got \"" + w + "\"");
    // An out-of-range word leaves `out` at 0, which would pass a minimum of 0, so `inRange` has to
    // be tested as well.
    if (!inRange || out < min)
      return Fail(std::string(what) + " must be from " + std::to_string(min) + " to " +
                  std::to_string(INT32_MAX) + ", got \"" + w + "\"");
    return true;
  }
  // Takes the next word only when it matches and never sets an error. That makes optional parts
  // such as `over` and `timeout` possible: on a mismatch the word stays for the next reader, or
  // for End to refuse.
  bool Keyword(const char* keyword) {
    if (!AtEnd() && _words[_next] == keyword) {
      ++_next;
      return true;
    }
    return false;
  }
  // The first word decides how many more are read and which fields are filled; the others keep
  // their defaults. For example, screen 100 200 sets point.x to 100 and point.y to 200 and leaves
  // point.z at 0.
  bool Target(ScenarioTarget& t) {
    std::string kind;
    if (!Word(kind, "screen X Y, world X Y Z, object NAME or car N")) return false;
    if (kind == "screen") {
      t.kind = ScenarioTarget::Kind::Screen;
      return Coordinate(t.point.x, "a screen x in pixels") && Coordinate(t.point.y, "a screen y in pixels");
    }
    if (kind == "world") {
      t.kind = ScenarioTarget::Kind::World;
      return Coordinate(t.point.x, "a world x") && Coordinate(t.point.y, "a world y") &&
             Coordinate(t.point.z, "a world z");
    }
    if (kind == "object") {
      t.kind = ScenarioTarget::Kind::Object;
      return Word(t.name, "an object name");
    }
    if (kind == "car") {
      t.kind = ScenarioTarget::Kind::Car;
      return Int(t.volt, "the voltage a car asks for");
    }
    return Fail("expected screen, world, object or car, got \"" + kind + "\"");
  }
  // OBJECT|car N Component.field VALUE [within TOL]
  bool FieldCheck(ScenarioStep& step) {
    if (!Word(step.objectName, "an object name or car N")) return false;
    // The word car is taken as the keyword here, so an object of exactly that name cannot be
    // addressed by a field check.
    if (step.objectName == "car") {
      step.onCar = true;
      if (!Int(step.number, "the voltage a car asks for")) return false;
    }
    if (!Word(step.word, "Component.field")) return false;
    const size_t dot = step.word.find('.');
    // The dot needs text on both sides: ".x" and "X." are refused. Only the first dot is looked
    // at, so "A.b.c" passes.
    if (dot == std::string::npos || dot == 0 || dot + 1 == step.word.size())
      return Fail("expected Component.field, got \"" + step.word + "\"");
    // The value stays text, because nothing here knows the field's type.
    if (!Word(step.text, "a value")) return false;
    // Without `within` the tolerance keeps its default of -1, so `within 0` remains distinct from
    // giving no tolerance.
    if (Keyword("within") && !Float(step.tolerance, "a tolerance", 0.0f, ScenarioLimits::maxCoordinate))
      return false;
    return true;
  }
  // Commands with a fixed number of parts finish with this, or surplus words would be accepted
  // silently. The open-ended ones, call and expect sounds, read to the end of the line themselves.
  bool End() {
    if (AtEnd()) return true;
    return Fail("unexpected \"" + _words[_next] + "\" at the end of the line");
  }
  // The result is false in every case, so a caller can store the message and return in one
  // statement.
  bool Fail(std::string message) {
    _error = std::move(message);
    return false;
  }

 private:
  const std::vector<std::string>& _words;
  std::string& _error;
  size_t _next = 1;  // word 0 is the command
};

// Fills `step` from the words of one line, which must not be empty because words[0] is the
// command. Fields that a branch does not set keep the defaults of ScenarioStep. After a false
// return the step may be half filled and must be dropped.
bool ParseStep(const std::vector<std::string>& words, ScenarioStep& step, std::string& error) {
  LineParser p(words, error);
  const std::string& command = words[0];
  using K = ScenarioStep::Kind;
  if (command == "wait") {
    step.kind = K::Wait;
    return p.Seconds(step.seconds, "seconds") && p.End();
  }
  if (command == "wait-until") {
    // Set before any reading, so a later `timeout` replaces it: wait-until car 5 timeout 10 gives
    // number 5 and 10 seconds, and without the timeout it gives 30.
    step.seconds = 30.0f;
    if (p.Keyword("state")) {
      step.kind = K::WaitUntil;
      if (!p.Word(step.word, "a game state")) return false;
    } else if (p.Keyword("parked")) {
      step.kind = K::WaitUntilParked;
      if (!p.Word(step.word, "a lot's object name")) return false;
    } else if (p.Keyword("car")) {
      step.kind = K::WaitUntilCar;
      if (!p.Int(step.number, "the voltage a car asks for")) return false;
    } else if (p.Keyword("field")) {
      step.kind = K::WaitUntilField;
      if (!p.FieldCheck(step)) return false;
    } else {
      return p.Fail("expected \"state\", \"parked\", \"car\" or \"field\" after wait-until");
    }
    // FieldCheck has already taken any `within`, so in a field wait the tolerance must be written
    // before the timeout.
    if (p.Keyword("timeout") && !p.Seconds(step.seconds, "a timeout in seconds")) return false;
    return p.End();
  }
  if (command == "press") {
    step.kind = K::Press;
    return p.Target(step.target) && p.End();
  }
  if (command == "move") {
    step.kind = K::Move;
    if (!p.Target(step.target)) return false;
    if (p.Keyword("over") && !p.Seconds(step.seconds, "seconds")) return false;
    return p.End();
  }
  if (command == "release") {
    step.kind = K::Release;
    return p.End();
  }
  if (command == "drag") {
    step.kind = K::Drag;
    // A drag without `over` lasts half a second, whereas a move without it keeps the default of 0.
    step.seconds = 0.5f;
    if (!p.Target(step.target)) return false;
    if (!p.Keyword("to")) return p.Fail("expected \"to\" between the two places of a drag");
    if (!p.Target(step.to)) return false;
    if (p.Keyword("over") && !p.Seconds(step.seconds, "seconds")) return false;
    return p.End();
  }
  if (command == "click") {
    step.kind = K::Click;
    return p.Word(step.text, "a button object name") && p.End();
  }
  if (command == "key") {
    step.kind = K::Key;
    return p.Word(step.text, "a key name") && p.End();
  }
  if (command == "network") {
    step.kind = K::Network;
    if (!p.Word(step.word, "reachable, unreachable or auto")) return false;
    if (step.word != "reachable" && step.word != "unreachable" && step.word != "auto")
      return p.Fail("expected reachable, unreachable or auto, got \"" + step.word + "\"");
    return p.End();
  }
  if (command == "time-scale") {
    step.kind = K::TimeScale;
    return p.Float(step.scale, "a time scale", 0.0f, ScenarioLimits::maxTimeScale) && p.End();
  }
  if (command == "quit") {
    step.kind = K::Quit;
    return p.End();
  }
  if (command == "call") {
    step.kind = K::Call;
    if (!p.Word(step.word, "Component.Operation")) return false;
    // The remaining words are joined with single spaces, so the bounds of quoted arguments are
    // lost: "x y" z becomes x y z. AtEnd is asked first, which keeps Word from failing when the
    // arguments run out.
    std::string arg;
    while (!p.AtEnd() && p.Word(arg, "an argument")) step.text += (step.text.empty() ? "" : " ") + arg;
    return true;
  }
  if (command == "set") {
    step.kind = K::SetKey;
    if (!p.Keyword("key")) return p.Fail("expected \"key\" after set");
    return p.Word(step.word, "a key name") && p.Int(step.number, "an integer") && p.End();
  }
  if (command == "reset-store") {
    step.kind = K::ResetStore;
    return p.End();
  }
  if (command == "expect") {
    // Shared by two messages: the one for a bare expect and the one for an unknown word after it.
    static const char* const kWhat =
        "state, saved-level, key, no-key, field, object, no-object, count, log, no-log, log-line, sounds or "
        "no-sound";
    std::string what;
    if (!p.Word(what, kWhat)) return false;
    if (what == "state") {
      step.kind = K::ExpectState;
      return p.Word(step.word, "a game state") && p.End();
    }
    if (what == "saved-level") {
      step.kind = K::ExpectSavedLevel;
      return p.Int(step.number, "a level number") && p.End();
    }
    if (what == "key") {
      step.kind = K::ExpectKey;
      return p.Word(step.word, "a key name") && p.Int(step.number, "an integer") && p.End();
    }
    if (what == "no-key") {
      step.kind = K::ExpectNoKey;
      return p.Word(step.word, "a key name") && p.End();
    }
    if (what == "field") {
      step.kind = K::ExpectField;
      return p.FieldCheck(step) && p.End();
    }
    if (what == "count") {
      step.kind = K::ExpectCount;
      // The minimum of 0 refuses negative counts, while a count of 0 is allowed.
      return p.Word(step.text, "an object name") && p.Int(step.number, "a count", 0) && p.End();
    }
    if (what == "log-line") {
      step.kind = K::ExpectLogLine;
      return p.Word(step.text, "a log line") && p.End();
    }
    if (what == "object" || what == "no-object") {
      step.kind = what == "object" ? K::ExpectObject : K::ExpectNoObject;
      return p.Word(step.text, "an object name") && p.End();
    }
    if (what == "log" || what == "no-log") {
      step.kind = what == "log" ? K::ExpectLog : K::ExpectNoLog;
      return p.Word(step.text, "a log text") && p.End();
    }
    if (what == "sounds") {
      step.kind = K::ExpectSounds;
      // At least one clip is required, so the first is read on its own; the loop then appends the
      // others, each after a space.
      std::string clip;
      if (!p.Word(clip, "a clip name")) return false;
      step.text = clip;
      while (!p.AtEnd() && p.Word(clip, "a clip name")) step.text += " " + clip;
      return true;
    }
    if (what == "no-sound") {
      step.kind = K::ExpectNoSound;
      return p.Word(step.text, "a clip name") && p.End();
    }
    return p.Fail(std::string("expected ") + kWhat + " after expect, got \"" + what + "\"");
  }
  return p.Fail("unknown step \"" + command + "\"");
}

// The steps that may follow `quit`: they read the store and the log, not the game.
bool AllowedAfterQuit(ScenarioStep::Kind kind) {
  using K = ScenarioStep::Kind;
  return kind == K::ExpectKey || kind == K::ExpectNoKey || kind == K::ExpectSavedLevel || kind == K::ExpectLog ||
         kind == K::ExpectNoLog || kind == K::ExpectLogLine;
}

// Reads one line of at most `limit` bytes into `line` (without its '\n'). False at the end of
// the input; `tooLong` when the line goes on past the limit (the rest is not read).
bool ReadLine(std::streambuf& in, std::string& line, size_t limit, bool& tooLong) {
  line.clear();
  tooLong = false;
  int c = in.sbumpc();
  // Only an end of input before the first byte ends the reading. A last line without '\n' is still
  // returned, and a final '\n' does not add an empty line after it.
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof() && c != '\n') {
    // Tested only once a further byte has arrived that is not '\n', so a line of exactly `limit`
    // bytes passes and the next byte makes it too long. It also bounds the memory used by input
    // without line breaks.
    if (line.size() == limit) {
      tooLong = true;
      return true;
    }
    line.push_back(static_cast<char>(c));
    c = in.sbumpc();
  }
  return true;
}

}  // namespace

// Clears the previous contents of `out` first. On failure `out` may still hold the steps before
// the bad line, so it must not be run after a false return.
bool ParseScenario(std::istream& in, const std::string& file, Scenario& out, std::string& error) {
  out.file = file;
  out.steps.clear();
  out.quits = false;
  std::streambuf* buffer = in.rdbuf();
  // A stream may have no buffer at all, and ReadLine works on the buffer directly.
  if (!buffer) {
    error = file + ": cannot be read";
    return false;
  }
  std::vector<std::string> words;
  std::string line;
  int lineNumber = 0;
  bool tooLong = false;
  while (ReadLine(*buffer, line, ScenarioLimits::maxLineBytes, tooLong)) {
    // Blank and comment lines are counted too, so the numbers in messages match the text.
    ++lineNumber;
    const std::string where = file + ":" + std::to_string(lineNumber) + ": ";
    if (tooLong) {
      error = where + "a line longer than " + std::to_string(ScenarioLimits::maxLineBytes) + " bytes";
      return false;
    }
    std::string message;
    if (!Tokenize(line, words, message)) {
      error = where + message;
      return false;
    }
    // Lines without words leave here, before they count against the step limit and before
    // ParseStep reads words[0].
    if (words.empty()) continue;
    // Equality is enough because each pass adds at most one step. The test runs when another step
    // arrives, so exactly maxSteps steps are accepted.
    if (out.steps.size() == ScenarioLimits::maxSteps) {
      error = where + "more than " + std::to_string(ScenarioLimits::maxSteps) + " steps";
      return false;
    }
    ScenarioStep step;
    step.line = lineNumber;
    if (!ParseStep(words, step, message)) {
      error = where + message;
      return false;
    }
    // This runs before the flag is set below, so the first quit is not judged by its own rule. A
    // second quit is refused, as Quit is not among the allowed kinds.
    if (out.quits && !AllowedAfterQuit(step.kind)) {
      error = where + "after quit only expect key, no-key, saved-level, log, no-log and log-line may follow";
      return false;
    }
    if (step.kind == ScenarioStep::Kind::Quit) out.quits = true;
    out.steps.push_back(std::move(step));
  }
  return true;
}

bool ParseScenario(std::string_view text, const std::string& file, Scenario& out, std::string& error) {
  // The string stream needs a string of its own, so the viewed text is copied and need not end in
  // a null character.
  std::istringstream in{std::string(text)};
  return ParseScenario(in, file, out, error);
}

bool LoadScenarioFile(const std::string& path, Scenario& out, std::string& error) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // On Linux a folder can be opened as a file stream, so the open test further down would not
  // catch it.
  if (std::filesystem::is_directory(status)) {
    error = path + ": is a folder, not a scenario file";
    return false;
  }
  if (!std::filesystem::exists(status)) {
    error = path + ": no such scenario file";
    return false;
  }
  // Binary mode passes the bytes through unchanged; the '\r' of Windows line ends is skipped as a
  // blank by Tokenize.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": the scenario cannot be read";
    return false;
  }
  return ParseScenario(in, path, out, error);
}

}  // namespace tools
