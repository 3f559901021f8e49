#pragma once
// Audio clips in data files: a clip field holds the path of a WAV file inside content/, loaded
// once, so every sound naming the same file shares one clip.
//
//   "clip": "audio/plug-seat.wav"
//
// null leaves the field empty. A path that is not a string, or leads out of content/, is a fault
// of the data file. A file that is missing or cannot be decoded is not: it is logged once, naming
// the file, and the clip plays as silence, so the game plays on without that sound (the content
// checker lists it as a fault).

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/data/Json.h"

namespace engine {

class DataReader;
class DataWriter;

template <>
struct JsonValue<std::shared_ptr<AudioClip>> {
  static void Read(const Json& json, std::shared_ptr<AudioClip>& value, DataReader& reader);
  static Json Write(const std::shared_ptr<AudioClip>& value, DataWriter& writer);
};

/// The clip of the WAV file at `path` inside the default content root, loaded once per process.
/// A file that cannot be read gives a clip without samples (logged once); null only for a path
/// that is refused, with `error` set.
std::shared_ptr<AudioClip> LoadAudioClipFile(const std::string& path, std::string& error);
/// The clips loaded so far whose file could not be read, each with its message
/// ("audio/x.wav: not a WAV file (no RIFF/WAVE header)").
std::vector<std::string> AudioClipFaults();
/// Forgets the loaded clips (tests that change the content root).
void ClearAudioClipFiles();

}  // namespace engine
