// Particle pass: draws every active particle system the main camera sees as camera-facing
// quads with alpha blending, depth-tested but not depth-writing, after the scene pass's
// transparent meshes and before the UI pass.

#include "engine/render/gl/GlRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRendererInternal.h"

namespace engine {

using namespace gl;
using namespace gl_internal;

// [SECTION] particles

void GlRenderer::DrawParticles(Scene& scene, const Camera& camera, const Mat4& viewProj) {
  // Clearing keeps the vectors' capacity, so a steady particle count needs no new memory each
  // frame. It comes before the early return so that no batch of the last frame is left behind.
  _particleVertices.clear();
  _particleBatches.clear();
  const RenderSystem* system = scene.FindSystem<RenderSystem>();
  if (!system) return;
  const Mat4 cameraToWorld = camera.cameraToWorldMatrix();
  // Columns 0 and 1 of the camera's world matrix are its right and up axes, so quads spanned by
  // them lie parallel to the view plane.
  const Vec3 right = Vec3(cameraToWorld[0]);
  const Vec3 up = Vec3(cameraToWorld[1]);
  const int colorId = Ids().color;
  for (const ParticleSystem* ps : system->particleSystems()) {
    if (!ps->IsActiveAndEnabled() || ps->particleCount() == 0) continue;
    // Layer 3 tests mask bit 8; `& 31` keeps the shift within the width of an int.
    if (!(camera.cullingMask & (1 << (ps->gameObject().layer & 31)))) continue;
    Rgba tint = Rgba::White();
    bool square = false;
    if (ps->material) {
      if (ps->material->HasProperty(colorId)) tint = ps->material->GetColor(colorId);
      square = ps->material->shader == "ParticleSquare";
    }
    ParticleBatch batch;
    // Four vertices make a quad: with 40 vertices queued by earlier systems, this one starts at
    // quad 10.
    batch.firstQuad = static_cast<int>(_particleVertices.size() / 4);
    batch.square = square;
    const ParticleSystem::Particle* particles = ps->particles();
    for (int i = 0; i < ps->particleCount(); ++i) {
      const ParticleSystem::Particle& pt = particles[i];
      const Vec3 c = ps->WorldPosition(pt);
      const float h = pt.size * 0.5f;
      const Vec4 color(pt.color.r * tint.r, pt.color.g * tint.g, pt.color.b * tint.b, pt.color.a * tint.a);
      const Vec3 rr = right * h;
      const Vec3 uu = up * h;
      // The corners go around the quad in the order that EnsureQuadIndices splits into triangles
      // 0-1-2 and 0-2-3; another order would tear the quads.
      _particleVertices.push_back({c - rr - uu, Vec2(0.0f, 0.0f), color});
      _particleVertices.push_back({c - rr + uu, Vec2(0.0f, 1.0f), color});
      _particleVertices.push_back({c + rr + uu, Vec2(1.0f, 1.0f), color});
      _particleVertices.push_back({c + rr - uu, Vec2(1.0f, 0.0f), color});
    }
    batch.quadCount = static_cast<int>(_particleVertices.size() / 4) - batch.firstQuad;
    _particleBatches.push_back(batch);
  }
  if (_particleVertices.empty()) return;
  // This must precede the VAO bind, because growing the index buffer unbinds the current VAO.
  EnsureQuadIndices(static_cast<int>(_particleVertices.size() / 4));
  glBindVertexArray(_particleVao);
  StreamBuffer(GL_ARRAY_BUFFER, _particleVbo, _particleVertices.data(),
               _particleVertices.size() * sizeof(ParticleVertex), _particleBytes);
  // Use comes before any location is read: a deferred program is built here, and its locations
  // hold zeros until then.
  _particle.Use();
  SetMatrix(_particle[GlProgram::ViewProj], viewProj);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha takes GL_ONE as its source factor so an opaque target stays opaque: 0.5 over 1.0 gives
  // 0.5 + 0.5 = 1.0, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const ParticleBatch& b : _particleBatches) {
    glUniform1i(_particle[GlProgram::Square], b.square ? 1 : 0);
    // The last argument is a byte offset into the bound index buffer: quad 10 starts at index 60,
    // byte 240.
    glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    ++_stats.drawCalls;
    _stats.triangles += b.quadCount * 2;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
