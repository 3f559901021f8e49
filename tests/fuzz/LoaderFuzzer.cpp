// libFuzzer target for the scene-file loader. Build with -DCHARGELOT_FUZZ=ON and clang; run as
// described in docs/content-format.md. Aborts when an input breaks a property that every input
// must keep (tests/engine/data/LoaderFuzzInput.h).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "tests/engine/data/LoaderFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Log::SetEcho(false);
  const std::string failure =
      datatest::CheckLoaderInput(std::string(reinterpret_cast<const char*>(data), size));
  if (!failure.empty()) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
