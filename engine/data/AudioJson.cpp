/*
 * Turns the path of a sound in a data file into a shared clip, and a clip back into its path. Read
 * hands the string to LoadAudioClipFile, which looks in one process-wide table before it touches
 * the disk. A path the content root refuses comes back as null and becomes a reader error, while a
 * file that fails to load still becomes a clip.
 */
#include "engine/data/AudioJson.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/DataReader.h"
#include "engine/data/DataWriter.h"

namespace engine {
namespace {

struct ClipFiles {
  std::map<std::string, std::shared_ptr<AudioClip>> byPath;
  std::vector<std::string> faults;
};

ClipFiles& Files() {
  static ClipFiles files;
  return files;
}

}  // namespace

std::shared_ptr<AudioClip> LoadAudioClipFile(const std::string& path, std::string& error) {
  ClipFiles& files = Files();
  // "audio//a.wav" and "audio/./a.wav" both become "audio/a.wav" and share one entry; Write later
  // gives back this form.
  const std::string key = ContentRoot::Normalize(path);
  if (auto it = files.byPath.find(key); it != files.byPath.end()) return it->second;
  std::filesystem::path resolved;
  if (!ContentRoot::Default().Resolve(key, resolved, error)) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->path = key;
  std::string bytes;
  std::string fault;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(resolved, ec)) {
    fault = "no such file in the content folder";
  } else if (ContentRoot::Default().ReadText(key, bytes, fault)) {
    AudioClip::DecodeWav(bytes, *clip, fault);
  }
  if (!fault.empty()) {
    const std::string message = key + ": " + fault;
    files.faults.push_back(message);
    Log::Error("audio: " + message + "; it plays as silence");
    clip->samples.clear();
  }
  // Stored after a failure too, so the next request finds the silent clip and neither reads nor
  // logs again.
  files.byPath[key] = clip;
  return clip;
}

std::vector<std::string> AudioClipFaults() {
  return Files().faults;
}

void ClearAudioClipFiles() {
  // Clips still held elsewhere live on through their shared_ptr; the next load of the same path
  // makes a new one.
  Files().byPath.clear();
  Files().faults.clear();
}

void JsonValue<std::shared_ptr<AudioClip>>::Read(const Json& json, std::shared_ptr<AudioClip>& value,
                                                 DataReader& reader) {
  if (json.is_null()) {
    value.reset();
    return;
  }
  if (!json.is_string()) {
    reader.Error("expected an audio clip: the path of a WAV file inside content/, or null; got " +
                 DescribeJson(json));
    return;
  }
  std::string error;
  std::shared_ptr<AudioClip> clip = LoadAudioClipFile(json.get<std::string>(), error);
  if (!clip) {
    reader.Error("audio clip \"" + json.get<std::string>() + "\": " + error);
    return;
  }
  value = std::move(clip);
}

Json JsonValue<std::shared_ptr<AudioClip>>::Write(const std::shared_ptr<AudioClip>& value, DataWriter&) {
  if (!value) return nullptr;
  return value->path;
}

}  // namespace engine
