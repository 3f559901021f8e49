#include "engine/render/gl/GlApi.h"

namespace engine::gl {

#define CHARGELOT_GL_DEFINE(type, name) type name = nullptr;
CHARGELOT_GL_FUNCTIONS(CHARGELOT_GL_DEFINE)
#undef CHARGELOT_GL_DEFINE

bool LoadGlApi(ProcLoader loader, const char** missing) {
  // Function pointers and object pointers convert through reinterpret_cast on every platform
  // GL runs on (POSIX requires it of dlsym, which these loaders are built on).
#define CHARGELOT_GL_LOAD(type, name)           \
  name = reinterpret_cast<type>(loader(#name)); \
  if (!name) {                                  \
    if (missing) *missing = #name;              \
    return false;                               \
  }
  CHARGELOT_GL_FUNCTIONS(CHARGELOT_GL_LOAD)
#undef CHARGELOT_GL_LOAD
  return true;
}

}  // namespace engine::gl
