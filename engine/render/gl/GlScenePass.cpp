// Scene pass: collects the frame's draws (mesh renderers, then rope tubes) before the shadow
// pass, and after it draws them through the main camera: opaque meshes and rope tubes first,
// then transparent meshes back to front, each with its material's uniforms. Particles and the
// UI follow.

#include "engine/render/gl/GlRenderer.h"

// [SECTION] collecting meshes and ropes
// [SECTION] meshes and materials

#include <algorithm>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlRendererInternal.h"
#include "engine/render/gl/ShapeTessellator.h"
#include "engine/rope/Rope.h"

namespace engine {

using namespace gl;
using namespace gl_internal;

namespace {

// Stands in for _EmptyColor, the part above _Cutoff, when a material does not set it.
constexpr Rgba kEmptyFill{0.93f, 0.93f, 0.95f, 1.0f};
// Ropes are tessellated again each time CollectRopes runs, so these two set a CPU and upload cost
// as well as the roundness.
constexpr int kTubeSides = 10;
constexpr int kTubeSubdivisions = 3;

}  // namespace

// [SECTION] collecting meshes and ropes

void GlRenderer::CollectDraws(Scene& scene, const Camera* camera, const Vec3& cameraPos) {
  // Runs before CollectRopes, which appends to the same list. Clearing comes ahead of the early
  // return, so a scene without a RenderSystem does not redraw old entries.
  _draws.clear();
  const RenderSystem* system = scene.FindSystem<RenderSystem>();
  if (!system) return;
  const int id = Ids().color;
  for (Renderer* renderer : system->renderers()) {
    if (!renderer->IsActiveAndEnabled() || renderer->IsDestroyRequested()) continue;
    const GameObject& go = renderer->gameObject();
    // Masking with 31 keeps the shift in range: layer 5 tests bit 5, layer 33 tests bit 1. With no
    // camera nothing is masked out.
    if (camera && !(camera->cullingMask & (1 << (go.layer & 31)))) continue;
    const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(renderer);
    const MeshFilter* filter = meshRenderer ? meshRenderer->meshFilter() : nullptr;
    if (!filter) continue;  // a renderer without geometry (a rope's material holder) draws nothing
    // DrawMeshes reads this pointer later, so the GpuMesh has to stay where it is until the
    // frame's meshes are drawn.
    const GpuMesh* mesh = filter->mesh ? AssetMesh(filter->mesh) : ShapeMesh(*filter);
    if (!mesh || mesh->indexCount == 0) continue;
    const Material* material =
        renderer->sharedMaterial() ? renderer->sharedMaterial().get() : _defaultMaterial.get();
    Draw d;
    d.mesh = mesh;
    d.indexCount = mesh->indexCount;
    d.model = renderer->transform().localToWorldMatrix();
    d.material = material;
    d.program = ProgramFor(*material);
    // A material without _Color counts as opaque. The 0.999 threshold keeps a rounded alpha of 1
    // out of the sorted, blended pass.
    d.transparent = material->HasProperty(id) && material->GetColor(id).a < 0.999f;
    d.castsShadow = !d.transparent && filter->shape != MeshShape::Plane && d.program != &_unlit &&
                    d.program != &_chargeIndicator;
    // A plane is one layer of triangles that culling would hide from behind; the lit shader flips
    // the normal there.
    d.doubleSided = !filter->mesh && filter->shape == MeshShape::Plane;
    // Measured to the object's origin (the matrix's fourth column), not to its nearest surface, so
    // large transparent meshes sort by their pivot.
    d.distance = glm::length(Vec3(d.model[3]) - cameraPos);
    _draws.push_back(d);
  }
}

void GlRenderer::CollectRopes(Scene& scene, const Camera* camera) {
  _ropes.clear();
  scene.FindObjectsOfType<Rope>(_ropes);
  _ropeData.Clear();
  const size_t before = _draws.size();
  for (Rope* rope : _ropes) {
    if (!rope->enabled() || rope->positions().size() < 2) continue;
    const GameObject& go = rope->gameObject();
    if (camera && !(camera->cullingMask & (1 << (go.layer & 31)))) continue;
    // All tubes share one vertex and one index buffer. If the first tube adds 600 indices, the
    // second starts at 600; its index values must count from the start of the shared vertices, as
    // glDrawElements takes no base vertex.
    const GLint first = static_cast<GLint>(_ropeData.indices.size());
    ShapeTessellator::BuildTube(rope->positions().data(), static_cast<int>(rope->positions().size()),
                                rope->radius, kTubeSides, kTubeSubdivisions, _ropeData);
    // The rope's look comes from a renderer on its own object (its shared material), else a
    // dark cable grey.
    const Renderer* holder = go.GetComponent<Renderer>();
    const Material* material = holder && holder->enabled() && holder->sharedMaterial()
                                   ? holder->sharedMaterial().get()
                                   : _defaultRopeMaterial.get();
    // The model matrix stays identity because the tube is built from the rope's positions as they
    // are. transparent stays false, so a rope is drawn in the opaque pass whatever its material's
    // alpha.
    Draw d;
    d.mesh = &_ropeMesh;
    d.firstIndex = first;
    d.indexCount = static_cast<GLsizei>(_ropeData.indices.size()) - first;
    d.material = material;
    d.program = ProgramFor(*material);
    d.castsShadow = true;
    _draws.push_back(d);
  }
  // One upload after the loop serves every rope. It must precede drawing, since the draws hold
  // only the address of _ropeMesh and read its vertex array later.
  if (_draws.size() > before) Upload(_ropeMesh, _ropeData, true);
}

// [SECTION] meshes and materials

void GlRenderer::SetMaterialUniforms(const GlProgram& p, const Material& m, const Vec2& yRange) {
  // Uniforms keep their values in a program between draws, so all ten are sent each time, starting
  // from defaults; otherwise a material without _EmissionColor would glow with the previous one's.
  const PropertyIds& ids = Ids();
  Vec4 color(1.0f), emission(0.0f), texST(0.0f, 0.0f, 1.0f, 1.0f), startTime(0.0f);
  Vec4 empty = kEmptyFill.ToVec4();
  int hasTexture = 0, isFast = 0;
  float cutoff = 0.0f, vclip = 0.0f;
  // One pass over the material's values, by id: no lookups by name and no allocation.
  for (const MaterialProperty& prop : m.properties()) {
    const int id = prop.id;
    if (id == ids.color) {
      color = prop.value;
    } else if (id == ids.emission) {
      emission = prop.value;
    } else if (id == ids.mainTex && prop.type == MaterialPropertyType::Texture) {
      texST = Vec4(prop.value.x, prop.value.y, prop.value.z, prop.value.w);
      hasTexture = 1;
    } else if (id == ids.startTime) {
      startTime = prop.value;
    } else if (id == ids.isFast) {
      // A float is truncated: 1.0 gives 1, but 0.9 gives 0, and the shader tests for exactly 1.
      isFast = prop.type == MaterialPropertyType::Int ? prop.intValue : static_cast<int>(prop.value.x);
    } else if (id == ids.cutoff) {
      cutoff = prop.type == MaterialPropertyType::Int ? static_cast<float>(prop.intValue) : prop.value.x;
    } else if (id == ids.emptyColor) {
      empty = prop.value;
    } else if (id == ids.vClip) {
      vclip = prop.type == MaterialPropertyType::Int ? static_cast<float>(prop.intValue) : prop.value.x;
    }
  }
  glUniform4f(p[GlProgram::Color], color.x, color.y, color.z, color.w);
  glUniform4f(p[GlProgram::Emission], emission.x, emission.y, emission.z, emission.w);
  glUniform4f(p[GlProgram::MainTexST], texST.x, texST.y, texST.z, texST.w);
  glUniform1i(p[GlProgram::HasTexture], hasTexture);
  glUniform4f(p[GlProgram::StartTime], startTime.x, startTime.y, startTime.z, startTime.w);
  glUniform1i(p[GlProgram::IsFast], isFast);
  glUniform1f(p[GlProgram::Cutoff], cutoff);
  glUniform4f(p[GlProgram::EmptyColor], empty.x, empty.y, empty.z, empty.w);
  glUniform1f(p[GlProgram::VClip], vclip);
  glUniform2f(p[GlProgram::FillRange], yRange.x, yRange.y);
}

void GlRenderer::DrawMeshes(const Mat4& viewProj, const Vec3& cameraPos, bool transparent) {
  // Holds pointers into _draws, which must not grow until this call is done.
  _sorted.clear();
  for (const Draw& d : _draws)
    if (d.transparent == transparent) _sorted.push_back(&d);
  if (_sorted.empty()) return;
  if (transparent)
    // Back to front; ties keep the collection order. (std::sort with the tie-break, because
    // stable_sort allocates a buffer every call.)
    std::sort(_sorted.begin(), _sorted.end(), [](const Draw* a, const Draw* b) {
      // Comparing addresses works as a tie-break because the draws lie in one array: distances 4,
      // 9, 4 come out as 9, first 4, second 4.
      return a->distance != b->distance ? a->distance > b->distance : a < b;
    });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Transparent meshes are tested against depth but do not write it, so they cannot hide what is
  // blended after them.
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  if (transparent) {
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target stays opaque: 0.5 over 1 gives 0.5 + 0.5 = 1,
    // where GL_SRC_ALPHA would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  const Vec4 time = Shader::GetGlobalVector(Ids().time);
  const Rgba ambient = RenderSettings::ambientLight();
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, _shadowTexture);
  glActiveTexture(GL_TEXTURE0);
  const GlProgram* current = nullptr;
  for (const Draw* d : _sorted) {
    const GlProgram& p = *d->program;
    // Frame-wide uniforms are sent only when the program changes, and after Use, because glUniform
    // writes to the program in use.
    if (&p != current) {
      p.Use();
      current = &p;
      SetMatrix(p[GlProgram::ViewProj], viewProj);
      SetMatrix(p[GlProgram::ShadowMatrix], _shadowMatrix);
      glUniform3f(p[GlProgram::LightDir], _lightDir.x, _lightDir.y, _lightDir.z);
      glUniform3f(p[GlProgram::LightColor], _lightColor.x, _lightColor.y, _lightColor.z);
      glUniform3f(p[GlProgram::Ambient], ambient.r, ambient.g, ambient.b);
      glUniform3f(p[GlProgram::CameraPos], cameraPos.x, cameraPos.y, cameraPos.z);
      glUniform1i(p[GlProgram::ShadowMap], 1);
      // 1: four filtered taps; 2: one (the cheaper steps of the quality ladder).
      glUniform1i(p[GlProgram::ShadowOn], _shadowOn ? (_quality.shadowTaps == 1 ? 2 : 1) : 0);
      // The floor of 1 avoids dividing by zero when shadows are off and the size is 0.
      glUniform2f(p[GlProgram::ShadowTexel], 1.0f / static_cast<float>(std::max(_shadowSize, 1)),
                  1.0f / static_cast<float>(std::max(_shadowSize, 1)));
      glUniform4f(p[GlProgram::Time], time.x, time.y, time.z, time.w);
    }
    SetMatrix(p[GlProgram::Model], d->model);
    // Keeps normals perpendicular under uneven scale: a scale of (2, 1, 1) multiplies a normal's x
    // by 0.5. The fragment shader normalises the result.
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(d->model));
    glUniformMatrix3fv(p[GlProgram::NormalMatrix], 1, GL_FALSE, glm::value_ptr(normalMatrix));
    SetMaterialUniforms(p, *d->material, d->mesh->yRange);
    // A mirrored transform turns the winding inside out.
    const bool mirrored = glm::determinant(glm::mat3(d->model)) < 0.0f;
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    if (d->doubleSided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    glBindVertexArray(d->mesh->vao);
    // The offset is in bytes: first index 600 becomes 2400.
    glDrawElements(GL_TRIANGLES, d->indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(d->firstIndex) * sizeof(uint32_t)));
    ++_stats.drawCalls;
    _stats.triangles += d->indexCount / 3;
  }
  // Later passes start from this state. The depth mask matters most, since glClear leaves depth
  // untouched while it is off.
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace engine
