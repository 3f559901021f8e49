// Shadow pass: draws every shadow-casting mesh and rope tube of the frame's draws into the
// first directional light's depth map, fitted round the casters, after the draws are collected
// and before the scene pass reads the map.

#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/GlRendererInternal.h"

namespace engine {

using namespace gl;
using namespace gl_internal;

// [SECTION] shadow map

bool GlRenderer::RenderShadowMap(const Vec3& lightDir) {
  if (_shadowSize <= 0) return false;
  // A light-space basis (left-handed: right = up x forward), looking along the light.
  const Vec3 f = Math::Normalized(lightDir);
  const Vec3 helper = std::abs(f.y) > 0.99f ? Vec3(0.0f, 0.0f, 1.0f) : Vec3(0.0f, 1.0f, 0.0f);
  const Vec3 r = Math::Normalized(glm::cross(helper, f));
  const Vec3 u = glm::cross(f, r);
  Mat4 view(1.0f);
  for (int i = 0; i < 3; ++i) {
    view[i][0] = r[i];
    view[i][1] = u[i];
    view[i][2] = f[i];
  }
  // Fit the map round the casters only: receivers (the ground) can be far larger, and a point
  // past the far plane compares as farther than every caster, which is what it is.
  Vec3 lo(1e30f), hi(-1e30f);
  bool any = false;
  const auto include = [&](const Vec3& p) {
    const Vec3 l = Vec3(view * Vec4(p, 1.0f));
    lo = glm::min(lo, l);
    hi = glm::max(hi, l);
    any = true;
  };
  for (const Draw& d : _draws) {
    if (!d.castsShadow) continue;
    if (d.mesh == &_ropeMesh) {
      for (GLsizei i = 0; i < d.indexCount; i += 3)
        include(_ropeData.vertices[_ropeData.indices[static_cast<size_t>(d.firstIndex + i)]].position);
      continue;
    }
    for (int k = 0; k < 8; ++k) {
      const Vec3 local((k & 1) ? d.mesh->boundsMax.x : d.mesh->boundsMin.x,
                       (k & 2) ? d.mesh->boundsMax.y : d.mesh->boundsMin.y,
                       (k & 4) ? d.mesh->boundsMax.z : d.mesh->boundsMin.z);
      include(Vec3(d.model * Vec4(local, 1.0f)));
    }
  }
  if (!any) return false;
  const float margin = 0.25f + 0.02f * std::max(hi.x - lo.x, hi.y - lo.y);
  const Mat4 projection = glm::orthoLH_NO(lo.x - margin, hi.x + margin, lo.y - margin, hi.y + margin,
                                          lo.z - margin, hi.z + margin);
  const Mat4 lightViewProj = projection * view;
  _shadowMatrix = lightViewProj;

  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
  glViewport(0, 0, _shadowSize, _shadowSize);
  glClearDepthf(1.0f);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // thin cards and open meshes cast too
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 2.0f);
  _depth.Use();
  SetMatrix(_depth[GlProgram::ViewProj], lightViewProj);
  for (const Draw& d : _draws) {
    if (!d.castsShadow) continue;
    SetMatrix(_depth[GlProgram::Model], d.mesh == &_ropeMesh ? Mat4(1.0f) : d.model);
    glBindVertexArray(d.mesh->vao);
    glDrawElements(GL_TRIANGLES, d.indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(d.firstIndex) * sizeof(uint32_t)));
    ++_stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  return true;
}

}  // namespace engine
