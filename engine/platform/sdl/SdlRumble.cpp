/*
 * Turns haptic patterns into timed rumble pulses on up to four open SDL controllers. Play
 * refreshes the controller slots, starts the sequencer and sends a pulse at once if one is due;
 * later pulses go out from Update, so it must keep being called while a pattern runs.
 */
#include "engine/platform/sdl/SdlRumble.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

double Now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

SdlRumble::~SdlRumble() {
  // Motors are stopped before their handle closes, and handles are closed before the subsystem
  // quits.
  for (SDL_GameController*& c : _controllers)
    if (c) {
      SDL_GameControllerRumble(c, 0, 0, 0);
      SDL_GameControllerClose(c);
      c = nullptr;
    }
  if (_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int SdlRumble::ControllerCount() const {
  return static_cast<int>(std::count_if(_controllers.begin(), _controllers.end(),
                                        [](SDL_GameController* c) { return c != nullptr; }));
}

void SdlRumble::RefreshControllers() {
  if (!_started) {
    // Without it no controller can rumble; the pattern then only counts as recorded.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    _started = true;
  }
  for (SDL_GameController*& c : _controllers)
    if (c && !SDL_GameControllerGetAttached(c)) {
      SDL_GameControllerClose(c);
      c = nullptr;
    }
  const int count = SDL_NumJoysticks();
  for (int i = 0; i < count; ++i) {
    if (!SDL_IsGameController(i)) continue;
    // Device indices shift as controllers come and go, so open ones are recognised by instance id.
    // With all slots taken, a further controller stays unopened.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
    bool open = false;
    for (SDL_GameController* c : _controllers)
      if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) open = true;
    if (open) continue;
    for (SDL_GameController*& c : _controllers)
      if (!c) {
        // A failed open leaves the slot null, and the next Play tries again.
        c = SDL_GameControllerOpen(i);
        break;
      }
  }
}

void SdlRumble::Play(const HapticPattern& pattern) {
  RefreshControllers();
  _sequencer.Start(pattern, Now());
  Update();
}

void SdlRumble::Stop() {
  _sequencer.Stop();
  Rumble(0.0f, 0.0f);
}

void SdlRumble::Update() {
  HapticPattern::Pulse pulse;
  if (_sequencer.Next(Now(), pulse)) Rumble(pulse.strength, pulse.seconds);
}

void SdlRumble::Rumble(float strength, float seconds) {
  // Clamping keeps the level within 16 bits: 0.5 gives 32768, 1 or more gives 65535.
  const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
  const auto ms = static_cast<Uint32>(std::max(0.0f, seconds) * 1000.0f);
  // Both motors: the low-frequency one carries the weight, the high one the sharpness.
  for (SDL_GameController* c : _controllers)
    if (c) SDL_GameControllerRumble(c, level, level, ms);
}

}  // namespace engine
