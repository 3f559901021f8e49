#pragma once
// One input of the loader fuzzer, shared with the test that replays its corpus.

#include <string>
#include <string_view>

namespace datatest {

/// Loads `text` as a live scene file (content root: the test fixtures) into a fresh scene and
/// checks what must hold for any input: a failed load names its faults and leaves no object
/// behind; a successful load saves without faults, and the saved text loads again and saves to
/// the same file (rotations compared as rotations, within 0.01 degrees). Returns "" when all of that holds,
/// else what did not.
std::string CheckLoaderInput(std::string_view text);

}  // namespace datatest
