/*
 * Serves a looping clip as consecutive chunks: Start sets the clip and rewinds, Read copies and
 * advances the position, and Stop drops the clip, after which Read returns 0.
 */
#include "engine/audio/MusicStream.h"

#include <algorithm>
#include <cstring>

namespace engine {

void MusicStream::Start(std::shared_ptr<const AudioClip> clip) {
  _clip = std::move(clip);
  _position = 0;
}

void MusicStream::Stop() {
  _clip.reset();
  _position = 0;
}

int MusicStream::Read(int16_t* out, int frames) {
  if (!_clip || _clip->IsEmpty() || frames <= 0) return 0;
  const int64_t length = _clip->FrameCount();
  const size_t channels = static_cast<size_t>(_clip->channels);
  int written = 0;
  while (written < frames) {
    if (_position >= length) _position = 0;
    // Copies no further than the clip's end: with length 10, position 8 and frames 5 it takes 2,
    // wraps, then takes 3.
    const int take = static_cast<int>(std::min<int64_t>(frames - written, length - _position));
    std::memcpy(out + static_cast<size_t>(written) * channels,
                _clip->samples.data() + static_cast<size_t>(_position) * channels,
                static_cast<size_t>(take) * channels * sizeof(int16_t));
    written += take;
    _position += take;
  }
  if (_position >= length) _position = 0;
  return written;
}

}  // namespace engine
