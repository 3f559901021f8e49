// Opening web pages in the browser build: a new tab through window.open with "noopener", so the
// opened page gets no handle on the game's page. The address rules are the desktop's: only what
// WebAddress accepts is opened.

#include "engine/services/Browser.h"

#include <emscripten.h>

#include "engine/core/Log.h"
#include "engine/services/WebAddress.h"

namespace {

// True when the browser opened the page (a pop-up blocker may refuse; with "noopener" the
// result is null either way, so only an exception counts as refused).
EM_JS(int, chargelot_open_page, (const char* url), {
  if (typeof window === 'undefined' || typeof window.open !== 'function') return 0;
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  } catch (e) {
    return 0;
  }
});

engine::Browser::Launcher& CurrentLauncher() {
  static engine::Browser::Launcher launcher;
  return launcher;
}

// The refused text as a log can show it: control characters as '?', and never more than a line.
std::string Printable(std::string_view text) {
  constexpr size_t kShown = 200;
  std::string out;
  for (size_t i = 0; i < text.size() && i < kShown; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    out += c < 0x20 || c == 0x7f ? '?' : static_cast<char>(c);
  }
  if (text.size() > kShown) out += "...";
  return out;
}

}  // namespace

namespace engine {

const char* Browser::OpenerProgram() {
  return "window.open";
}

bool Browser::OpenUrl(std::string_view url) {
  if (!WebAddress::IsValid(url)) {
    Log::Warning(
        Format("Refused to open \"{0}\" in the browser: not an http or https address", {Printable(url)}));
    return false;
  }
  const Launcher& launcher = CurrentLauncher();
  const std::vector<std::string> arguments{std::string(url)};
  const bool started = launcher ? launcher(OpenerProgram(), arguments) : Spawn(OpenerProgram(), arguments);
  // The desktop's words: the page's opener is "window.open" (a pop-up blocker may refuse it).
  if (!started) Log::Warning(Format("Could not start {0} to open {1}", {OpenerProgram(), Printable(url)}));
  return started;
}

void Browser::SetLauncher(Launcher launcher) {
  CurrentLauncher() = std::move(launcher);
}

bool Browser::Spawn(const std::string& program, const std::vector<std::string>& arguments) {
  // A page starts no processes: the one "program" is the browser's own opener.
  if (program != OpenerProgram() || arguments.size() != 1) {
    Log::Warning(Format("Could not start {0}: a page cannot start programs", {program}));
    return false;
  }
  return chargelot_open_page(arguments[0].c_str()) != 0;
}

}  // namespace engine
