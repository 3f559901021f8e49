#pragma once
// Opens web pages in the player's browser (the privacy policy from the settings screen).
//
// Only an address WebAddress accepts is opened: http or https with a host, no spaces or control
// characters. It is handed to the platform's opener (xdg-open on Linux) as one argument of a
// spawned process, never through a shell, so nothing in it is ever run as a command. Anything else
// is refused with a log line. Main thread only.
//
//   Browser::OpenUrl(Config::Current().privacyPolicyUrl);

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Browser {
 public:
  /// Starts `program` with `arguments` (each becomes exactly one argv entry after the program
  /// name) without waiting for it; true when it started.
  using Launcher = std::function<bool(const std::string& program, const std::vector<std::string>& arguments)>;

  /// The program that opens an address on this platform ("xdg-open", "open" on macOS).
  static const char* OpenerProgram();

  /// Opens `url` in the system browser; false (and a log line) when refused or not started.
  static bool OpenUrl(std::string_view url);

  /// Replaces how the opener is started (tests record instead); an empty launcher restores Spawn.
  static void SetLauncher(Launcher launcher);

  /// The real launcher: posix_spawnp in a new session with the caller's environment, stdin from
  /// /dev/null; a thread of its own reaps the child when it exits.
  static bool Spawn(const std::string& program, const std::vector<std::string>& arguments);
};

}  // namespace engine
