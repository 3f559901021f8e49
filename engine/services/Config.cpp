/*
 * Settles the game's settings by letting later sources overwrite earlier ones. The first call to
 * Current reads the environment, and ApplyArgs has to run after that for the command line to win.
 * Both routes find their options in one table and pass the text to Set, which checks it before
 * storing, so a refused value leaves the field as it was. The environment is read through a lookup
 * function, which lets a caller supply its own variables.
 */
#include "engine/services/Config.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/services/WebAddress.h"

namespace engine {
namespace {

struct OptionName {
  const char* option;       // the command-line name, without "--"
  const char* environment;  // the environment variable
};

// A new option needs a row here and a branch in Set; with the row alone, Set returns false without
// logging anything.
constexpr OptionName kOptions[] = {
    {"data-dir", "CHARGELOT_DATA_DIR"},
    {"probe-url", "CHARGELOT_PROBE_URL"},
    {"privacy-url", "CHARGELOT_PRIVACY_URL"},
    {"network", "CHARGELOT_NETWORK"},
};

const char* LookupProcessEnvironment(const char* name) {
  return std::getenv(name);
}

}  // namespace

Config& Config::Current() {
  static Config config = [] {
    Config c;
    c.ApplyEnvironment();
    return c;
  }();
  return config;
}

bool Config::Set(std::string_view option, std::string_view value, std::string_view origin) {
  if (option == "data-dir") {
    if (value.empty()) {
      // Logs the resolved folder, because the dataDirectory field itself may be empty.
      Log::Warning(Format("{0}: the data folder is empty; keeping {1}", {origin, DataDirectory()}));
      return false;
    }
    dataDirectory = std::string(value);
    return true;
  }
  if (option == "probe-url" || option == "privacy-url") {
    std::string& target = option == "probe-url" ? probeUrl : privacyPolicyUrl;
    if (!WebAddress::IsValid(value)) {
      // An empty target would leave a blank in the log line, so the fallback is described in
      // words.
      const std::string kept = !target.empty()                ? target
                               : option == "privacy-url"     ? std::string("the built-in privacy policy")
                                                              : std::string("none");
      Log::Warning(Format("{0}: \"{1}\" is not an http or https address; keeping {2}", {origin, value, kept}));
      return false;
    }
    target = std::string(value);
    return true;
  }
  if (option == "network") {
    const std::optional<NetworkMode> mode = ParseNetworkMode(value);
    if (!mode) {
      Log::Warning(Format("{0}: expected auto, reachable or unreachable; keeping {1}",
                          {origin, NetworkModeName(network)}));
      return false;
    }
    network = *mode;
    return true;
  }
  return false;
}

void Config::ApplyEnvironment(const EnvironmentLookup& lookup) {
  for (const OptionName& name : kOptions) {
    const char* value = lookup(name.environment);
    // A variable that is set but empty is not null, so it still reaches Set and is refused there
    // with a warning.
    if (value != nullptr) Set(name.option, value, name.environment);
  }
}

void Config::ApplyEnvironment() {
  ApplyEnvironment(LookupProcessEnvironment);
}

std::vector<std::string> Config::ApplyArgs(int argc, const char* const* argv) {
  std::vector<std::string> others;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i] != nullptr ? argv[i] : "";
    const OptionName* matched = nullptr;
    std::optional<std::string_view> inlineValue;
    if (arg.size() > 2 && arg.substr(0, 2) == "--") {
      const std::string_view body = arg.substr(2);
      const size_t equals = body.find('=');
      // Without '=' equals is npos and substr takes the whole body. "--network=auto" splits at
      // index 7 into "network" and "auto"; only the first '=' counts, so an address keeps any '='
      // in its query.
      const std::string_view name = body.substr(0, equals);
      for (const OptionName& option : kOptions)
        if (name == option.option) matched = &option;
      if (matched != nullptr && equals != std::string_view::npos) inlineValue = body.substr(equals + 1);
    }
    if (matched == nullptr) {
      others.emplace_back(arg);
      continue;
    }
    const std::string origin = std::string("--") + matched->option;
    if (inlineValue) {
      Set(matched->option, *inlineValue, origin);
    } else if (i + 1 < argc && argv[i + 1] != nullptr) {
      // Advancing i consumes the value, so it is neither parsed as an option nor returned among
      // the others.
      Set(matched->option, argv[++i], origin);
    } else {
      Log::Warning(Format("{0}: missing its value; ignored", {origin}));
    }
  }
  return others;
}

std::string Config::DataDirectory() const {
  if (!dataDirectory.empty()) return dataDirectory;
  return DefaultDataDirectory(LookupProcessEnvironment);
}

std::string Config::DefaultDataDirectory(const EnvironmentLookup& lookup) {
  // The XDG rules say a relative $XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = lookup("XDG_DATA_HOME");
  // The first-character test also turns away an empty variable, whose first character is the
  // terminator.
  if (xdg != nullptr && xdg[0] == '/') return std::string(xdg) + "/chargelot";
  std::string home;
  if (const char* env = lookup("HOME"); env != nullptr && env[0] != '\0') {
    home = env;
  } else if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    home = entry->pw_dir;
  }
  // No home at all (a stripped service account): the working folder is the only place left.
  if (home.empty()) home = ".";
  return home + "/.local/share/chargelot";
}

std::string_view Config::NetworkModeName(NetworkMode mode) {
  switch (mode) {
    case NetworkMode::Auto:
      return "auto";
    case NetworkMode::Reachable:
      return "reachable";
    case NetworkMode::Unreachable:
      return "unreachable";
  }
  return "auto";
}

std::optional<Config::NetworkMode> Config::ParseNetworkMode(std::string_view name) {
  // Comparing against NetworkModeName keeps the spellings in one place, but a new mode must also
  // join this list to be parsed.
  for (NetworkMode mode : {NetworkMode::Auto, NetworkMode::Reachable, NetworkMode::Unreachable})
    if (name == NetworkModeName(mode)) return mode;
  return std::nullopt;
}

}  // namespace engine
