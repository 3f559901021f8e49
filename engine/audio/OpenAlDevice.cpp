/*
 * Plays voices and music through OpenAL sources, or renders the mix into a WAV file through a
 * loopback device when made by Capture. Open builds the device, context, sources and stream
 * buffers in that order, and Close takes them down with the context current, then completes the
 * capture file. Voices playing the same clip share one buffer, kept until Close, while the stream
 * moves a fixed set of buffers between _freeBuffers and the source's queue. The base class
 * supplies the voice state and the pause flags that the hooks here read.
 */
#include "engine/audio/OpenAlDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <AL/alext.h>
#endif

namespace engine {
namespace {

// Shared by the loopback context, the WAV header and the frame count in Update; they must agree or
// the recording plays at the wrong speed.
constexpr int kCaptureRate = 44100;
#ifndef __EMSCRIPTEN__
constexpr int kCaptureChunkFrames = 4096;
#endif

ALCdevice* Dev(void* p) {
  return static_cast<ALCdevice*>(p);
}

ALenum FormatOf(const AudioClip& clip) {
  return clip.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

bool IsState(ALuint source, ALint wanted) {
  ALint state = AL_INITIAL;
  alGetSourcei(source, AL_SOURCE_STATE, &state);
  return state == wanted;
}

// Sounds of this game are not placed in space: every source sits on the listener, unattenuated.
void MakeFlat(ALuint source) {
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
}

void WriteU32(unsigned char* p, uint32_t v) {
  // Lowest byte first, as WAV requires whatever the host's byte order: 44100 (0xAC44) is written
  // as 44 AC 00 00.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void WriteU16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// The 44-byte header of a 16-bit stereo PCM WAV file holding `frames` frames.
void CaptureHeader(unsigned char (&h)[44], int64_t frames) {
  // A frame is two 16-bit samples, so 4 bytes: 44,100 frames give 176,400 bytes of data and a RIFF
  // size of 176,436, which counts everything after the first 8 bytes.
  const uint32_t bytes = static_cast<uint32_t>(frames * 4);
  std::memcpy(h, "RIFF", 4);
  WriteU32(h + 4, 36 + bytes);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  // The format chunk: its length of 16 bytes, PCM, two channels, then the rate, bytes per second,
  // bytes per frame and bits per sample.
  WriteU32(h + 16, 16);
  WriteU16(h + 20, 1);
  WriteU16(h + 22, 2);
  WriteU32(h + 24, kCaptureRate);
  WriteU32(h + 28, kCaptureRate * 4);
  WriteU16(h + 32, 4);
  WriteU16(h + 34, 16);
  std::memcpy(h + 36, "data", 4);
  WriteU32(h + 40, bytes);
}

#ifdef __EMSCRIPTEN__
// Browsers create an AudioContext suspended until a user gesture; resuming it inside the
// gesture's handler lets it start.
// (JavaScript inside: clang-format would split its === and break the page's link.)
// clang-format off
EM_JS(void, ChargelotResumeOpenAl, (), {
  if (typeof AL === "undefined" || !AL.contexts) return;
  for (var id in AL.contexts) {
    var c = AL.contexts[id];
    if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
  }
});
// clang-format on
#endif

}  // namespace

OpenAlDevice::OpenAlDevice() = default;

OpenAlDevice::~OpenAlDevice() {
  Close();
}

std::unique_ptr<OpenAlDevice> OpenAlDevice::Capture(std::string wavPath) {
  auto device = std::make_unique<OpenAlDevice>();
  // A path that is not empty is what makes Open choose the loopback device.
  device->_capturePath = std::move(wavPath);
  return device;
}

std::string OpenAlDevice::Name() const {
  return _name;
}

bool OpenAlDevice::Open(std::string& error) {
  // Lets Open be called again without leaking the earlier handles; on a new device there is
  // nothing to release.
  Close();
  const ALCint* attributes = nullptr;
  if (_capturePath.empty()) {
    _device = alcOpenDevice(nullptr);
    if (!_device) {
      error = "no output device could be opened";
      return false;
    }
  } else {
#ifdef __EMSCRIPTEN__
    error = "the loopback capture exists on the desktop only";
    return false;
#else
    // Loopback is an extension, so its presence is checked and its functions are looked up at run
    // time, before any device exists.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
      error = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
      return false;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    _renderSamples = reinterpret_cast<void*>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    _device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (!_device || !_renderSamples) {
      error = "the loopback device could not be opened";
      Close();
      return false;
    }
    // Fixes the rendered format as 16-bit stereo at kCaptureRate. CaptureHeader and the two
    // samples per frame in _captureChunk rely on it.
    static const ALCint loopback[] = {ALC_FORMAT_CHANNELS_SOFT,
                                      ALC_STEREO_SOFT,
                                      ALC_FORMAT_TYPE_SOFT,
                                      ALC_SHORT_SOFT,
                                      ALC_FREQUENCY,
                                      kCaptureRate,
                                      0};
    attributes = loopback;
    _captureFile = std::fopen(_capturePath.c_str(), "wb");
    if (!_captureFile) {
      error = "cannot write " + _capturePath;
      Close();
      return false;
    }
    unsigned char header[44];
    // Holds the place of the header with a length of zero; FinishCapture writes it again once the
    // frame count is known.
    CaptureHeader(header, 0);
    std::fwrite(header, 1, sizeof header, _captureFile);
    _captureChunk.assign(static_cast<size_t>(kCaptureChunkFrames) * 2, 0);
#endif
  }
  _context = alcCreateContext(Dev(_device), attributes);
  if (!_context || !alcMakeContextCurrent(static_cast<ALCcontext*>(_context))) {
    error = "no OpenAL context could be made";
    Close();
    return false;
  }
#ifndef __EMSCRIPTEN__
  _tellsDisconnect = _capturePath.empty() && alcIsExtensionPresent(Dev(_device), "ALC_EXT_disconnect");
#endif
  const ALCchar* specifier = alcGetString(Dev(_device), ALC_DEVICE_SPECIFIER);
  _name = specifier ? specifier : "OpenAL";
  if (!_capturePath.empty()) _name += " loopback into " + _capturePath;
  alDistanceModel(AL_NONE);
  // Clears any older error, so that the check after the next call reports that call alone.
  alGetError();
  // As many voices as the device gives, up to kMaxSources, plus one source for the music.
  alGenSources(1, &_streamSource);
  if (alGetError() != AL_NO_ERROR) {
    error = "no OpenAL source could be made";
    _streamSource = 0;
    Close();
    return false;
  }
  MakeFlat(_streamSource);
  for (ALuint& source : _sources) {
    alGenSources(1, &source);
    // Running out of sources is no failure here: the loop ends and _voiceCount keeps the number
    // that were made.
    if (alGetError() != AL_NO_ERROR) {
      source = 0;
      break;
    }
    MakeFlat(source);
    ++_voiceCount;
  }
  alGenBuffers(streamBuffers, _streamBuffers.data());
  if (alGetError() != AL_NO_ERROR) {
    // Zeroed so that Close does not try to delete buffers that were not made.
    _streamBuffers = {};
    error = "no OpenAL buffers could be made for the music";
    Close();
    return false;
  }
  _clipBuffers.reserve(64);
  return true;
}

void OpenAlDevice::Close() {
  if (_context) {
    // OpenAL calls act on the current context, so this one must be current for its objects to be
    // deleted.
    alcMakeContextCurrent(static_cast<ALCcontext*>(_context));
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source.
    for (ALuint& source : _sources)
      if (source) alDeleteSources(1, &source);
    if (_streamSource) {
      alSourceStop(_streamSource);
      alSourcei(_streamSource, AL_BUFFER, 0);
      alDeleteSources(1, &_streamSource);
    }
    // The stream's buffers are made in one call that succeeds or fails as a whole, so the first
    // one answers for all.
    if (_streamBuffers[0]) alDeleteBuffers(streamBuffers, _streamBuffers.data());
    for (auto& [clip, buffer] : _clipBuffers) alDeleteBuffers(1, &buffer);
    // A context has to be released as current before it is destroyed.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
  }
  if (_device) alcCloseDevice(Dev(_device));
  _device = nullptr;
  _context = nullptr;
  _tellsDisconnect = false;
  // Handles and counts return to zero, so a second Close, such as the destructor's, finds nothing
  // left to free.
  _sources = {};
  _voiceCount = 0;
  _streamSource = 0;
  _streamBuffers = {};
  _freeCount = 0;
  _clipBuffers.clear();
  FinishCapture();
}

void OpenAlDevice::FinishCapture() {
  if (!_captureFile) return;
  unsigned char header[44];
  CaptureHeader(header, _capturedFrames);
  std::fseek(_captureFile, 0, SEEK_SET);
  std::fwrite(header, 1, sizeof header, _captureFile);
  std::fclose(_captureFile);
  _captureFile = nullptr;
}

// [SECTION] voices

unsigned int OpenAlDevice::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  // Clips are matched by pointer, not by content. The list's shared_ptr keeps each clip alive, so
  // its address cannot pass to a different clip while the buffer is cached.
  for (const auto& [known, buffer] : _clipBuffers)
    if (known == clip) return buffer;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  alBufferData(buffer, FormatOf(*clip), clip->samples.data(),
               static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    // A failed upload is not cached: the caller gets 0 and plays silence, and the next start of
    // this clip tries again.
    alDeleteBuffers(1, &buffer);
    return 0;
  }
  _clipBuffers.emplace_back(clip, buffer);
  return buffer;
}

void OpenAlDevice::StartVoice(int voice) {
  const VoiceState& v = Voice(voice);
  const ALuint source = _sources[static_cast<size_t>(voice)];
  // OpenAL rejects a change of AL_BUFFER on a playing or paused source, so the stop has to come
  // first.
  alSourceStop(source);
  const ALuint buffer = v.clip && !v.clip->IsEmpty() ? BufferFor(v.clip) : 0;
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  if (!buffer) return;  // silence: the voice reads as stopped
  alSourcef(source, AL_GAIN, v.gain);
  alSourcef(source, AL_PITCH, v.pitch);
  alSourcei(source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(source);
}

void OpenAlDevice::StopVoice(int voice) {
  const ALuint source = _sources[static_cast<size_t>(voice)];
  alSourceStop(source);
  alSourcei(source, AL_BUFFER, 0);
}

bool OpenAlDevice::VoiceSounds(int voice) const {
  const ALuint source = _sources[static_cast<size_t>(voice)];
  // A paused source counts as sounding, so a held voice is not taken for a finished one.
  return IsState(source, AL_PLAYING) || IsState(source, AL_PAUSED);
}

void OpenAlDevice::ApplyVoice(int voice) {
  const VoiceState& v = Voice(voice);
  const ALuint source = _sources[static_cast<size_t>(voice)];
  alSourcef(source, AL_GAIN, v.gain);
  alSourcef(source, AL_PITCH, v.pitch);
}

// [SECTION] the music stream

void OpenAlDevice::StartStream(const std::shared_ptr<const AudioClip>& clip, float gain) {
  // Puts all buffers into _freeBuffers, matching the full count the base class has just set, and
  // fills that list for the first stream too.
  StopStream();
  _streamFormat = FormatOf(*clip);
  _streamRate = clip->sampleRate;
  if (_streamSource) alSourcef(_streamSource, AL_GAIN, gain);
}

int OpenAlDevice::ReclaimStreamBuffers() {
  if (!_streamSource) return 0;
  ALint processed = 0;
  alGetSourcei(_streamSource, AL_BUFFERS_PROCESSED, &processed);
  int reclaimed = 0;
  // The second condition keeps the index inside _freeBuffers. What is counted here is added to the
  // base class's _streamFree.
  while (processed-- > 0 && _freeCount < streamBuffers) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(_streamSource, 1, &buffer);
    _freeBuffers[static_cast<size_t>(_freeCount++)] = buffer;
    ++reclaimed;
  }
  return reclaimed;
}

void OpenAlDevice::QueueStream(const int16_t* samples, int frames) {
  if (!_streamSource || _freeCount == 0) return;
  const ALuint buffer = _freeBuffers[static_cast<size_t>(--_freeCount)];
  const int channels = _streamFormat == AL_FORMAT_STEREO16 ? 2 : 1;
  // The size is in bytes: 8192 frames take 16,384 in mono and 32,768 in stereo. OpenAL copies the
  // samples, so the caller may reuse its memory.
  alBufferData(buffer, _streamFormat, samples, static_cast<ALsizei>(frames * channels * 2), _streamRate);
  alSourceQueueBuffers(_streamSource, 1, &buffer);
  ALint state = AL_INITIAL;
  alGetSourcei(_streamSource, AL_SOURCE_STATE, &state);
  // A source that is playing or paused takes the new buffer behind the others and needs no start.
  if (state == AL_PLAYING || state == AL_PAUSED) return;
  if (IsPaused()) {
    SetStreamHeld(true);  // starts with everything else when the window comes back
    return;
  }
  // Stopped after it had started means every queued buffer played before the next came.
  if (state == AL_STOPPED) CountUnderrun();
  alSourcePlay(_streamSource);
}

void OpenAlDevice::SetStreamGain(float gain) {
  if (_streamSource) alSourcef(_streamSource, AL_GAIN, gain);
}

void OpenAlDevice::StopStream() {
  if (!_streamSource) return;
  alSourceStop(_streamSource);
  alSourcei(_streamSource, AL_BUFFER, 0);  // unqueues every buffer of a stopped source
  alSourceRewind(_streamSource);           // back to AL_INITIAL: AL_STOPPED then means a gap
  for (int i = 0; i < streamBuffers; ++i)
    _freeBuffers[static_cast<size_t>(i)] = _streamBuffers[static_cast<size_t>(i)];
  _freeCount = streamBuffers;
}

// [SECTION] the whole device

bool OpenAlDevice::Hold(int voice, bool held) {
  const ALuint source = voice < 0 ? _streamSource : _sources[static_cast<size_t>(voice)];
  if (!source) return false;
  if (!held) {
    // Playing a paused source continues from where it stopped. The base class ignores the result
    // when it resumes.
    alSourcePlay(source);
    return false;
  }
  // Answering false for a source that is not playing keeps the base class from marking it held and
  // later starting it.
  if (!IsState(source, AL_PLAYING)) return false;
  alSourcePause(source);
  return true;
}

bool OpenAlDevice::IsDisconnected() const {
#ifndef __EMSCRIPTEN__
  // Without the disconnect extension, or while capturing, the device always reads as connected.
  if (!_tellsDisconnect || !_device) return false;
  ALCint connected = 1;
  alcGetIntegerv(Dev(_device), ALC_CONNECTED, 1, &connected);
  return connected == 0;
#else
  (void)_tellsDisconnect;
  return false;
#endif
}

std::unique_ptr<AudioDevice> OpenAlDevice::Reopened() const {
  // A second capture device would open the same path for writing and wipe what was recorded.
  if (!_capturePath.empty()) return nullptr;
  return std::make_unique<OpenAlDevice>();
}

void OpenAlDevice::Unlock() {
#ifdef __EMSCRIPTEN__
  ChargelotResumeOpenAl();
#endif
}

void OpenAlDevice::Update(float seconds) {
#ifndef __EMSCRIPTEN__
  if (!_captureFile || !_renderSamples || seconds <= 0.0f) return;
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_renderSamples);
  // Frames follow the seconds passed in, with the fraction kept for later: 0.125 s owes 5512.5, so
  // 5512 are rendered in chunks of 4096 and 1416, and 0.5 stays owed.
  _captureOwed += static_cast<double>(seconds) * kCaptureRate;
  int frames = static_cast<int>(std::floor(_captureOwed));
  _captureOwed -= frames;
  while (frames > 0) {
    const int n = std::min(frames, kCaptureChunkFrames);
    // A loopback device mixes just when asked, so this call is what moves its voices and stream
    // forward during a capture.
    render(Dev(_device), _captureChunk.data(), n);
    std::fwrite(_captureChunk.data(), sizeof(int16_t), static_cast<size_t>(n) * 2, _captureFile);
    // FinishCapture takes the final header's sizes from this total.
    _capturedFrames += n;
    frames -= n;
  }
#else
  (void)seconds;
  (void)_captureOwed;
  (void)_renderSamples;
#endif
}

}  // namespace engine
