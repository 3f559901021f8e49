#pragma once
// The audio layer: sound effects on a fixed set of voices, one looping music stream, and two
// buses (effects and music) with a volume and a mute each. Main thread only; nothing here blocks
// a frame or allocates once the clips are on the device.
//
//   Audio::StartDefault();                        // the app, once: OpenAL, opened off the main thread
//   VoiceHandle v = Audio::Play(sound);           // a one-shot effect
//   Audio::PlayMusic(music);                      // loops until StopMusic
//   Audio::SetBusMuted(AudioBus::Effects, true);  // the player's Sound switch
//
// Until a device is open (and in headless runs and tests, always) a NullAudioDevice stands in:
// it records every request, and Recorded() returns that record. The frame loop advances the
// layer once a frame (AudioSystem, at the end of the frame).

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/audio/Sound.h"
#include "engine/audio/VoiceHandle.h"

namespace engine {

enum class AudioBus { Effects, Music };

class Audio {
 public:
  /// Effect voices used at most; when all are busy a new sound takes the oldest one's voice.
  static constexpr int maxVoices = 16;

  /// Makes `device` the device once it is open. With `onWorker` it is opened on a worker thread
  /// and taken into use by the first Update after that (the first frame never waits for a sound
  /// server); otherwise at once. Sounds started meanwhile go to the null device; the music
  /// carries on where it is. A device that fails to open is logged once and the game plays
  /// silently on the null device. Replaces any device started before.
  static void Start(std::unique_ptr<AudioDevice> device, bool onWorker);
  /// OpenAL's default output: on a worker thread on the desktop, at once in the browser (which
  /// has no threads here). CHARGELOT_AUDIO=null keeps the null device; CHARGELOT_AUDIO=capture:FILE
  /// mixes through OpenAL Soft into the WAV file FILE in step with the frames instead (desktop).
  static void StartDefault();
  /// Closes the device (waiting for a worker still opening it) and goes back to a fresh null device.
  static void Shutdown();
  /// Shutdown, plus buses, record, clock and pitch randomness back to their start (tests).
  static void Reset();
  /// True once a device other than the null device is in use.
  static bool HasDevice();
  /// The device in use ("null" while none is open).
  static std::string DeviceName();

  /// Advances the layer by one frame of `unscaledSeconds` real time: takes a freshly opened
  /// device into use, feeds the music stream and lets the device keep time.
  static void Update(float unscaledSeconds);

  /// Plays `sound` on the effects bus at its volume times `volumeScale` times the bus volume,
  /// its pitch `pitchScale` times a random 1 +- pitchVariation; `loop` repeats it until stopped
  /// (a loop may start at volume 0 and be raised through its handle). Nothing plays (an empty
  /// handle comes back) when the bus is muted, the sound has no samples, or a one-shot would be
  /// inaudible.
  static VoiceHandle Play(const Sound& sound, float pitchScale = 1.0f, bool loop = false,
                          float volumeScale = 1.0f);
  /// Stops every effect voice.
  static void StopAllEffects();

  /// Loops `music` on the music bus. The same clip again only takes the new volume; another
  /// clip starts from its beginning. While the music bus is muted it waits silently and starts
  /// where it left off when unmuted.
  static void PlayMusic(const Sound& music);
  static void StopMusic();
  /// The music clip playing or waiting; empty after StopMusic.
  static std::shared_ptr<const AudioClip> CurrentMusic();

  /// Bus volume in 0..1 (1 at start).
  static void SetBusVolume(AudioBus bus, float volume);
  static float BusVolume(AudioBus bus);
  /// Muting the effects stops what plays; muting the music stops the stream but keeps its place.
  static void SetBusMuted(AudioBus bus, bool muted);
  static bool IsBusMuted(AudioBus bus);

  /// Holds every effect playing now where it is (the game is paused) or lets them go on. Effects
  /// started in this frame (the click that paused) and while paused (the pause card's clicks)
  /// play as usual; the music is not touched.
  /// Held effects stay held through SetPaused; muting the effects or a new device ends them.
  static void PauseEffects(bool paused);
  static bool AreEffectsPaused();

  /// Holds everything where it is (the window or tab is hidden) or lets it go on.
  static void SetPaused(bool paused);
  static bool IsPaused();
  /// For the browser backend: call from the first touch or click, which lets audio start.
  static void Unlock();

  /// The null device's record while it is the device (headless runs, tests); empty otherwise.
  static const std::vector<AudioEvent>& Recorded();
  static void ClearRecorded();
  /// The null device while it is the device, else nullptr (tests read its clock and stream).
  static NullAudioDevice* NullDevice();

 private:
  friend class VoiceHandle;
};

}  // namespace engine
