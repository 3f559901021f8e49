#pragma once
// The desktop's haptics: the success and failure patterns as rumble on every game controller
// plugged in. SDL's controller subsystem starts at the first pattern, so a game played without
// one pays nothing for it.

#include <SDL2/SDL.h>

#include <array>

#include "engine/services/HapticSequencer.h"
#include "engine/services/HapticsBackend.h"

namespace engine {

class SdlRumble final : public HapticsBackend {
 public:
  SdlRumble() = default;
  ~SdlRumble() override;
  SdlRumble(const SdlRumble&) = delete;
  SdlRumble& operator=(const SdlRumble&) = delete;

  void Play(const HapticPattern& pattern) override;
  void Stop() override;
  /// Starts the pattern's next pulse when it is due. Called once a frame by the window loop.
  void Update();

  /// Controllers open now.
  int ControllerCount() const;

 private:
  /// Opens controllers plugged in since the last call and closes those pulled out.
  void RefreshControllers();
  void Rumble(float strength, float seconds);

  bool _started = false;
  HapticSequencer _sequencer;
  std::array<SDL_GameController*, 4> _controllers{};
};

}  // namespace engine
