// Opening web pages in the browser build: a new tab through window.open with "noopener", so the
// opened page gets no handle on the game's page. The address check before it is every target's
// (engine/services/Browser.cpp).

#include "engine/services/Browser.h"

#include <emscripten.h>

#include "engine/core/Log.h"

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

}  // namespace

namespace engine {

const char* Browser::OpenerProgram() {
  return "window.open";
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
