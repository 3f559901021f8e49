// What opening a page means on every target: the address check, the log lines and the launcher
// seam tests use. How the opener starts (Spawn, OpenerProgram) is the target's: desktop/Browser.cpp
// spawns xdg-open, web/Browser.cpp calls window.open.

#include "engine/services/Browser.h"

#include "engine/core/Log.h"
#include "engine/services/WebAddress.h"

namespace engine {
namespace {

Browser::Launcher& CurrentLauncher() {
  static Browser::Launcher launcher;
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

bool Browser::OpenUrl(std::string_view url) {
  if (!WebAddress::IsValid(url)) {
    Log::Warning(
        Format("Refused to open \"{0}\" in the browser: not an http or https address", {Printable(url)}));
    return false;
  }
  const Launcher& launcher = CurrentLauncher();
  const std::vector<std::string> arguments{std::string(url)};
  const bool started = launcher ? launcher(OpenerProgram(), arguments) : Spawn(OpenerProgram(), arguments);
  // In a page the opener is "window.open" (a pop-up blocker may refuse it).
  if (!started) Log::Warning(Format("Could not start {0} to open {1}", {OpenerProgram(), Printable(url)}));
  return started;
}

void Browser::SetLauncher(Launcher launcher) {
  CurrentLauncher() = std::move(launcher);
}

}  // namespace engine
