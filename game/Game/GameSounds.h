#pragma once
// The game's sounds: a clip, with its volume and pitch variation, for every action the player
// hears, and the music loop. The main scene carries one; the game's components play through the
// static operations, which do nothing while the scene has none (tests that build a level alone).
//
//   GameSounds::Play(GameSounds::Cue::PlugSeat);
//
// It also plays what belongs to the shell as a whole: a click for every button, the success
// jingle and the failure sting with the result screens, and the music from the menu on (quieter
// behind a result).

#include <array>
#include <cstddef>

#include "game/Game/GameState.h"
#include "engine/audio/Sound.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/Component.h"

class GameSounds : public engine::Component {
 public:
  enum class Cue : int {
    PlugPickUp,       ///< a plug lifted off the ground
    PlugSeat,         ///< a socket claiming a plug: the click as it snaps in
    PlugRelease,      ///< a plug let go, on its way home
    PlugDrag,         ///< looped while a plug is held, as loud as the drag is fast
    BoxOn,            ///< a combiner box switching on
    CarArrive,        ///< a car driving up to its lot
    CarBackIn,        ///< a car backing into its lot
    Charging,         ///< looped while a car charges, its pitch rising with the charge
    CarCharged,       ///< a car fully charged
    CarUncharged,     ///< a car leaving with its countdown run out
    CountdownTick,    ///< each of a countdown's last 5 seconds
    OverVoltWarning,  ///< the 2 s between too high a voltage and the explosion
    Explosion,        ///< a car blowing up
    Curtain,          ///< the transition curtain closing
    Button,           ///< any button clicked
    Coin,             ///< a coin landing in the counter
    Success,          ///< the level won
    Failure,          ///< the level lost
  };
  static constexpr size_t cueCount = 18;
  /// The field name of each cue in data files, in Cue order.
  static constexpr std::array<const char*, cueCount> cueNames = {
      "plugPickUp", "plugSeat", "plugRelease", "plugDrag",     "boxOn",         "carArrive",
      "carBackIn",  "charging", "carCharged",  "carUncharged", "countdownTick", "overVoltWarning",
      "explosion",  "curtain",  "button",      "coin",         "success",       "failure"};

  /// One sound per cue, in Cue order.
  std::array<engine::Sound, cueCount> sounds;
  /// The loop in the menu and during play.
  engine::Sound music;
  /// Fraction of the music's volume kept while a result screen is up.
  float resultMusicVolume = 0.4f;
  /// Seconds between two landing coins that still count as one burst.
  float coinBurstGap = 0.35f;
  /// Pitch added by each coin of a burst, up to coinPitchMax.
  float coinPitchStep = 0.06f;
  float coinPitchMax = 1.8f;

  /// The scene's GameSounds, or nullptr.
  static GameSounds* Instance();
  /// Plays the cue once at `pitchScale` times its own pitch; an empty handle when nothing plays.
  static engine::VoiceHandle Play(Cue cue, float pitchScale = 1.0f);
  /// Plays the cue until the handle is stopped, at `volumeScale` of its volume (0 starts it silent).
  static engine::VoiceHandle PlayLoop(Cue cue, float pitchScale = 1.0f, float volumeScale = 1.0f);
  /// A coin landed: each coin of a burst one step higher than the one before.
  static void PlayCoin();

  template <class V>
  void Reflect(V& v) {
    for (size_t i = 0; i < cueCount; ++i) v(cueNames[i], sounds[i]);
    v("music", music);
    v("resultMusicVolume", resultMusicVolume);
    v("coinBurstGap", coinBurstGap);
    v("coinPitchStep", coinPitchStep);
    v("coinPitchMax", coinPitchMax);
  }

 protected:
  void Awake() override;
  /// Applies the player's stored switches (read before the first frame, as the saved level is)
  /// and listens to the game states and to every button.
  void Start() override;
  void OnDestroy() override;

 private:
  void OnGameStateChanged(GameState oldState, GameState newState);
  void OnAnyClick();
  void PlayMusicAt(float fraction);

  double _lastCoinSeconds = -1.0e9;
  int _coinStep = 0;
};
