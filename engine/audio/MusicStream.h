#pragma once
// The read position of a looping music clip: hands out its samples chunk by chunk, running from
// its last frame straight on to its first, so the loop has no gap and no click of its own.

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class MusicStream {
 public:
  /// Starts reading `clip` from its first frame.
  void Start(std::shared_ptr<const AudioClip> clip);
  /// Forgets the clip.
  void Stop();
  bool IsRunning() const { return static_cast<bool>(_clip); }
  const std::shared_ptr<const AudioClip>& clip() const { return _clip; }
  /// The frame read next, in 0..FrameCount().
  int64_t position() const { return _position; }

  /// Copies the next `frames` frames (channels interleaved) into `out`, which holds at least
  /// frames * channels samples, wrapping to the start at the end. Returns the frames written:
  /// `frames`, or 0 when no clip with samples is running.
  int Read(int16_t* out, int frames);

 private:
  std::shared_ptr<const AudioClip> _clip;
  int64_t _position = 0;
};

}  // namespace engine
