#pragma once
// Configuration values of the running game: where the game keeps its data, which addresses it
// talks to, and whether the network is taken as it is or forced. Each has a default, which an
// environment variable overrides, which the command line overrides in turn.
//
//   CHARGELOT_DATA_DIR=DIR        --data-dir DIR
//   CHARGELOT_PROBE_URL=URL       --probe-url URL
//   CHARGELOT_PRIVACY_URL=URL     --privacy-url URL
//   CHARGELOT_NETWORK=MODE        --network MODE      (MODE: auto | reachable | unreachable)

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Config {
 public:
  /// How the game decides whether the network is reachable.
  enum class NetworkMode { Auto, Reachable, Unreachable };

  /// Reads an environment variable: its value, or nullptr when it is not set.
  using EnvironmentLookup = std::function<const char*(const char* name)>;

  /// The process's configuration: defaults plus the environment, read on first use. The app
  /// applies its command line to it at start-up; tests change it and put it back. Main thread only.
  static Config& Current();

  /// A web page with the game's privacy policy, opened in the browser from the settings screen.
  /// Empty (the default): the settings screen shows the policy the game ships with
  /// (content/privacy/privacy-policy.txt).
  std::string privacyPolicyUrl;
  /// Connectivity probe: the root page of a large, always-reachable public site over HTTPS. The
  /// probe routine (GameManager::CheckInternetConnection) GETs it; the game's start gate asks
  /// NetworkReachability instead, so nothing in play sends this request.
  std::string probeUrl = "https://www.google.com/";
  /// Folder of the saved progress; empty means the user's data folder (see DataDirectory()).
  std::string dataDirectory;
  /// Auto reads the machine's network interfaces; the other two force the answer.
  NetworkMode network = NetworkMode::Auto;

  /// Overrides values from CHARGELOT_* variables. A value that does not parse (an address that is
  /// not http/https, an unknown mode) is logged and the previous value is kept.
  void ApplyEnvironment(const EnvironmentLookup& lookup);
  void ApplyEnvironment();
  /// Takes the options above from `argv` (argv[0] is the program and is skipped) and returns every
  /// other argument, in order, for the caller's own parsing. "--opt=value" works too. An option
  /// missing its value, or with a value that does not parse, is logged and ignored.
  std::vector<std::string> ApplyArgs(int argc, const char* const* argv);

  /// The folder to keep saved data in: `dataDirectory` when set, else $XDG_DATA_HOME/chargelot
  /// (when that is an absolute path), else $HOME/.local/share/chargelot. Not created here.
  std::string DataDirectory() const;
  /// The user's data folder for this game as the XDG rules give it, from `lookup`.
  static std::string DefaultDataDirectory(const EnvironmentLookup& lookup);

  /// "auto", "reachable" or "unreachable".
  static std::string_view NetworkModeName(NetworkMode mode);
  /// The mode named `name` (exactly as NetworkModeName writes it), or nothing.
  static std::optional<NetworkMode> ParseNetworkMode(std::string_view name);

 private:
  // Applies one option by its long name ("data-dir"); `origin` names where it came from, for the log.
  bool Set(std::string_view option, std::string_view value, std::string_view origin);
};

}  // namespace engine
