/*
 * Keeps one process-wide switch, backend and request log that the static methods share. Built-in
 * patterns take the same path as custom ones: the request is logged first, then forwarded if
 * haptics are on and a backend is set. Switching off stops the backend, but logging goes on.
 */
#include "engine/services/Haptics.h"

namespace engine {
namespace {

struct HapticsState {
  bool enabled = true;
  std::shared_ptr<HapticsBackend> backend;
  std::vector<Haptics::Played> recorded;
};

HapticsState& State() {
  static HapticsState state;
  return state;
}

}  // namespace

void Haptics::SetEnabled(bool enabled) {
  HapticsState& s = State();
  // Only a change from on to off calls Stop; repeating false does not.
  if (s.enabled && !enabled && s.backend) s.backend->Stop();
  s.enabled = enabled;
}

bool Haptics::IsEnabled() {
  return State().enabled;
}

const HapticPattern& Haptics::SuccessPattern() {
  static const HapticPattern pattern{"Success", {{0.04f, 0.5f}, {0.06f, 0.0f}, {0.08f, 1.0f}}};
  return pattern;
}

const HapticPattern& Haptics::FailurePattern() {
  // Runs 0.6 s in all, 0.16 s of it pauses.
  static const HapticPattern pattern{
      "Failure", {{0.12f, 1.0f}, {0.08f, 0.0f}, {0.12f, 1.0f}, {0.08f, 0.0f}, {0.2f, 1.0f}}};
  return pattern;
}

void Haptics::PlaySuccess() {
  Play(SuccessPattern());
}

void Haptics::PlayFailure() {
  Play(FailurePattern());
}

void Haptics::Play(const HapticPattern& pattern) {
  HapticsState& s = State();
  // With 256 entries held, the oldest goes before the new one is added.
  if (s.recorded.size() >= maxRecorded) s.recorded.erase(s.recorded.begin());
  s.recorded.push_back({pattern, !s.enabled});
  if (s.enabled && s.backend) s.backend->Play(pattern);
}

void Haptics::SetBackend(std::shared_ptr<HapticsBackend> backend) {
  State().backend = std::move(backend);
}

const std::vector<Haptics::Played>& Haptics::Recorded() {
  return State().recorded;
}

void Haptics::ClearRecorded() {
  State().recorded.clear();
}

void Haptics::Reset() {
  HapticsState& s = State();
  s.enabled = true;
  s.backend.reset();
  s.recorded.clear();
}

}  // namespace engine
