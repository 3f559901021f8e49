#include "tools/scenario/Scenario.h"

#include <cstdlib>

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
      break;
    } else if (c == '"') {
      const size_t close = line.find('"', i + 1);
      if (close == std::string_view::npos) {
        error = "a quoted text without its closing quote";
        return false;
      }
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

bool ToFloat(const std::string& word, float& out) {
  char* end = nullptr;
  out = std::strtof(word.c_str(), &end);
  return !word.empty() && *end == '\0';
}

bool ToInt(const std::string& word, int& out) {
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  out = static_cast<int>(v);
  return !word.empty() && *end == '\0';
}

class LineParser {
 public:
  LineParser(const std::vector<std::string>& words, std::string& error) : _words(words), _error(error) {}

  bool AtEnd() const { return _next >= _words.size(); }
  bool Word(std::string& out, const char* what) {
    if (AtEnd()) return Fail(std::string("expected ") + what);
    out = _words[_next++];
    return true;
  }
  bool Float(float& out, const char* what) {
    std::string w;
    if (!Word(w, what)) return false;
    if (!ToFloat(w, out)) return Fail(std::string("expected ") + what + ", got \"" + w + "\"");
    return true;
  }
  bool Int(int& out, const char* what) {
    std::string w;
    if (!Word(w, what)) return false;
    if (!ToInt(w, out)) return Fail(std::string("expected ") + what + ", got \"" + w + "\"");
    return true;
  }
  bool Keyword(const char* keyword) {
    if (!AtEnd() && _words[_next] == keyword) {
      ++_next;
      return true;
    }
    return false;
  }
  bool Target(ScenarioTarget& t) {
    std::string kind;
    if (!Word(kind, "screen X Y, world X Y Z, object NAME or car N")) return false;
    if (kind == "screen") {
      t.kind = ScenarioTarget::Kind::Screen;
      return Float(t.point.x, "a screen x in pixels") && Float(t.point.y, "a screen y in pixels");
    }
    if (kind == "world") {
      t.kind = ScenarioTarget::Kind::World;
      return Float(t.point.x, "a world x") && Float(t.point.y, "a world y") && Float(t.point.z, "a world z");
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
  bool End() {
    if (AtEnd()) return true;
    return Fail("unexpected \"" + _words[_next] + "\" at the end of the line");
  }
  bool Fail(std::string message) {
    _error = std::move(message);
    return false;
  }

 private:
  const std::vector<std::string>& _words;
  std::string& _error;
  size_t _next = 1;  // word 0 is the command
};

bool ParseStep(const std::vector<std::string>& words, ScenarioStep& step, std::string& error) {
  LineParser p(words, error);
  const std::string& command = words[0];
  using K = ScenarioStep::Kind;
  if (command == "wait") {
    step.kind = K::Wait;
    return p.Float(step.seconds, "seconds") && p.End();
  }
  if (command == "wait-until") {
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
    } else {
      return p.Fail("expected \"state\", \"parked\" or \"car\" after wait-until");
    }
    if (p.Keyword("timeout") && !p.Float(step.seconds, "a timeout in seconds")) return false;
    return p.End();
  }
  if (command == "press") {
    step.kind = K::Press;
    return p.Target(step.target) && p.End();
  }
  if (command == "move") {
    step.kind = K::Move;
    if (!p.Target(step.target)) return false;
    if (p.Keyword("over") && !p.Float(step.seconds, "seconds")) return false;
    return p.End();
  }
  if (command == "release") {
    step.kind = K::Release;
    return p.End();
  }
  if (command == "drag") {
    step.kind = K::Drag;
    step.seconds = 0.5f;
    if (!p.Target(step.target)) return false;
    if (!p.Keyword("to")) return p.Fail("expected \"to\" between the two places of a drag");
    if (!p.Target(step.to)) return false;
    if (p.Keyword("over") && !p.Float(step.seconds, "seconds")) return false;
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
  if (command == "call") {
    step.kind = K::Call;
    if (!p.Word(step.word, "Component.Operation")) return false;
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
    std::string what;
    if (!p.Word(what, "state, saved-level, key, field, object, no-object, log, no-log, sounds or no-sound"))
      return false;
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
    if (what == "field") {
      step.kind = K::ExpectField;
      return p.Word(step.objectName, "an object name") && p.Word(step.word, "Component.field") &&
             p.Word(step.text, "a value") && p.End();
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
    return p.Fail(
        "expected state, saved-level, key, field, object, no-object, log, no-log, sounds or no-sound after "
        "expect, got \"" +
        what + "\"");
  }
  return p.Fail("unknown step \"" + command + "\"");
}

}  // namespace

bool ParseScenario(std::string_view text, const std::string& file, Scenario& out, std::string& error) {
  out.file = file;
  out.steps.clear();
  std::vector<std::string> words;
  int lineNumber = 0;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    ++lineNumber;
    std::string message;
    if (!Tokenize(line, words, message)) {
      error = file + ":" + std::to_string(lineNumber) + ": " + message;
      return false;
    }
    if (!words.empty()) {
      ScenarioStep step;
      step.line = lineNumber;
      if (!ParseStep(words, step, message)) {
        error = file + ":" + std::to_string(lineNumber) + ": " + message;
        return false;
      }
      out.steps.push_back(std::move(step));
    }
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return true;
}

}  // namespace tools
