#pragma once
// Helpers shared by the GlRenderer's translation units (GlRenderer.cpp and the Gl*Pass.cpp
// files). Internal to engine/render/gl: nothing outside the renderer includes it.

#include <algorithm>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Math.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlApi.h"

namespace engine::gl_internal {

using namespace gl;

// Property ids the renderer reads, interned once.
struct PropertyIds {
  int color = Shader::PropertyToID("_Color");
  int emission = Shader::PropertyToID("_EmissionColor");
  int mainTex = Shader::PropertyToID("_MainTex");
  int startTime = Shader::PropertyToID("_StartTime");
  int isFast = Shader::PropertyToID("isFast");
  int cutoff = Shader::PropertyToID("_Cutoff");
  int emptyColor = Shader::PropertyToID("_EmptyColor");
  int vClip = Shader::PropertyToID("_VClip");
  int time = Shader::PropertyToID("_Time");
};
inline const PropertyIds& Ids() {
  static const PropertyIds ids;
  return ids;
}

inline void SetMatrix(GLint location, const Mat4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

/// Uploads `bytes` into a buffer, growing it (doubling) only when it is too small.
inline void StreamBuffer(GLenum target, GLuint buffer, const void* data, size_t bytes, size_t& capacity) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

}  // namespace engine::gl_internal
