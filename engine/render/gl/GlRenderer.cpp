#include "engine/render/gl/GlRenderer.h"

// [SECTION] set-up
// [SECTION] GPU meshes and caches
// [SECTION] the frame
// [SECTION] collecting meshes and ropes
// [SECTION] shadow map
// [SECTION] meshes and materials
// [SECTION] particles
// [SECTION] UI: shapes, icons, fills
// [SECTION] UI: text
// [SECTION] read-back

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/ShapeTessellator.h"
#include "engine/rope/Rope.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

using namespace gl;

namespace {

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
const PropertyIds& Ids() {
  static const PropertyIds ids;
  return ids;
}

constexpr Rgba kDefaultBackground{0.19f, 0.30f, 0.47f, 1.0f};
constexpr Rgba kEmptyFill{0.93f, 0.93f, 0.95f, 1.0f};
constexpr int kTubeSides = 10;
constexpr int kTubeSubdivisions = 3;

// UI shape kinds, as the UI fragment shader reads them.
enum UiKind { kRect = 0, kText = 1, kCircle, kRing, kHand, kCoin, kBolt, kGear, kCheck, kCross };

/// The shape an Image's sprite name asks for, and its corner radius in canvas units.
UiKind SpriteKind(const std::string& sprite, const Vec2& size, float& radius) {
  radius = 0.0f;
  if (sprite.empty() || sprite == "rect" || sprite == "square") return kRect;
  if (sprite == "circle") return kCircle;
  if (sprite == "ring") return kRing;
  if (sprite.rfind("hand", 0) == 0) return kHand;  // "hand", "hand_up", "hand_down"
  if (sprite == "coin") return kCoin;
  if (sprite == "bolt") return kBolt;
  if (sprite == "gear") return kGear;
  if (sprite == "check") return kCheck;
  if (sprite == "cross") return kCross;
  // "rounded:R" gives the radius in canvas units; "rounded" and any other name (a sprite the
  // renderer has no picture for) draw a rounded rectangle of a quarter of the short side.
  if (sprite.rfind("rounded:", 0) == 0) {
    radius = std::max(0.0f, std::strtof(sprite.c_str() + 8, nullptr));
    return kRect;
  }
  radius = std::min(0.25f * std::min(std::abs(size.x), std::abs(size.y)), 40.0f);
  return kRect;
}

float FillCode(const Image& image) {
  if (image.type != Image::Type::Filled) return 0.0f;
  int method = 0;
  switch (image.fillMethod) {
    case Image::FillMethod::Horizontal:
      method = 1;
      break;
    case Image::FillMethod::Vertical:
      method = 2;
      break;
    case Image::FillMethod::Radial360:
      method = 3;
      break;
  }
  const int origin = std::clamp(image.fillOrigin, 0, method == 3 ? 3 : 1);
  return static_cast<float>(method + 4 * origin + (image.fillClockwise ? 16 : 0));
}

void SetMatrix(GLint location, const Mat4& m) {
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

void VertexAttribute(GLuint index, GLint size, GLenum type, bool normalized, size_t stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

/// Uploads `bytes` into a buffer, growing it (doubling) only when it is too small.
void StreamBuffer(GLenum target, GLuint buffer, const void* data, size_t bytes, size_t& capacity) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

Vec3 LightOrDefault(const Light* light) {
  return light ? Math::Normalized(light->direction()) : Vec3(0.0f, -1.0f, 0.0f);
}

}  // namespace

// [SECTION] set-up

GlRenderer::GlRenderer() {
  _defaultMaterial = std::make_shared<Material>("Standard");
  _defaultMaterial->SetColor(Rgba(0.85f, 0.85f, 0.85f, 1.0f));
  _defaultRopeMaterial = std::make_shared<Material>("Standard");
  _defaultRopeMaterial->SetColor(Rgba(0.22f, 0.24f, 0.28f, 1.0f));
}

GlRenderer::~GlRenderer() {
  if (!_ready) return;
  for (auto& [key, mesh] : _shapes) Release(mesh);
  for (auto& [key, entry] : _meshes) Release(entry.gpu);
  Release(_ropeMesh);
  for (const auto& atlas : _font.atlases())
    if (atlas->texture) {
      const GLuint t = atlas->texture;
      glDeleteTextures(1, &t);
    }
  glDeleteTextures(1, &_whiteTexture);
  if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
  if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
  glDeleteBuffers(1, &_quadIbo);
  glDeleteBuffers(1, &_particleVbo);
  glDeleteBuffers(1, &_uiVbo);
  glDeleteVertexArrays(1, &_particleVao);
  glDeleteVertexArrays(1, &_uiVao);
}

std::string GlRenderer::FindFont(const std::vector<std::string>& extra) {
  std::vector<std::string> candidates = extra;
  if (const char* env = std::getenv("CHARGELOT_FONT")) candidates.insert(candidates.begin(), env);
  candidates.push_back("content/fonts/DejaVuSans-Bold.ttf");
  candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  std::error_code ec;
  for (const std::string& path : candidates)
    if (!path.empty() && std::filesystem::is_regular_file(path, ec)) return path;
  return {};
}

bool GlRenderer::Initialise(const Options& options, std::string& error) {
  _header = options.glslHeader ? options.glslHeader : GlShaderSources::DesktopHeader;
  const char* h = _header.c_str();
  namespace S = GlShaderSources;
  struct Build {
    GlProgram* program;
    const char* defines;
    const char* vs;
    const char* fs;
  };
  const Build builds[] = {
      {&_standard, "", S::MeshVertex, S::MeshFragment},
      {&_cable, "#define CABLE 1\n", S::MeshVertex, S::MeshFragment},
      {&_colorFill, "#define COLOR_FILL 1\n", S::MeshVertex, S::MeshFragment},
      {&_chargeIndicator, "#define CHARGE_INDICATOR 1\n", S::MeshVertex, S::MeshFragment},
      {&_unlit, "#define UNLIT 1\n", S::MeshVertex, S::MeshFragment},
      {&_depth, "", S::DepthVertex, S::DepthFragment},
      {&_particle, "", S::ParticleVertex, S::ParticleFragment},
      {&_ui, "", S::UiVertex, S::UiFragment},
  };
  for (const Build& b : builds)
    if (!b.program->Build(h, b.defines, b.vs, b.fs, error)) return false;

  glGenBuffers(1, &_quadIbo);
  glGenVertexArrays(1, &_particleVao);
  glGenBuffers(1, &_particleVbo);
  glBindVertexArray(_particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
  VertexAttribute(0, 3, GL_FLOAT, false, sizeof(ParticleVertex), offsetof(ParticleVertex, position));
  VertexAttribute(1, 2, GL_FLOAT, false, sizeof(ParticleVertex), offsetof(ParticleVertex, uv));
  VertexAttribute(2, 4, GL_FLOAT, false, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
  glGenVertexArrays(1, &_uiVao);
  glGenBuffers(1, &_uiVbo);
  glBindVertexArray(_uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
  VertexAttribute(0, 3, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, position));
  VertexAttribute(1, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, uv));
  VertexAttribute(2, 4, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, color));
  VertexAttribute(3, 2, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, size));
  VertexAttribute(4, 4, GL_FLOAT, false, sizeof(UiVertex), offsetof(UiVertex, shape));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
  glBindVertexArray(0);
  EnsureQuadIndices(1024);

  // A 1x1 white texture stands in for the atlas in batches without text.
  glGenTextures(1, &_whiteTexture);
  glBindTexture(GL_TEXTURE_2D, _whiteTexture);
  const uint8_t white = 255;
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // The shadow map is always made (shader samplers need a depth texture bound even when
  // shadows are off); a size of 0 just never renders into it.
  _shadowSize = std::max(options.shadowMapSize, 0);
  const int side = std::max(_shadowSize, 1);
  glGenTextures(1, &_shadowTexture);
  glBindTexture(GL_TEXTURE_2D, _shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &_shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) _shadowSize = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  const std::string fontPath = FindFont(options.fontPaths);
  if (fontPath.empty() || !_font.Load(fontPath)) {
    Log::Warning("GlRenderer: no font found (DejaVuSans-Bold.ttf from fonts-dejavu-core); text is not drawn");
    _fontWarned = true;
  }
  _ready = true;
  return true;
}

void GlRenderer::EnsureQuadIndices(int quads) {
  if (quads <= _quadCapacity) return;
  int capacity = std::max(_quadCapacity * 2, 1024);
  while (capacity < quads) capacity *= 2;
  std::vector<uint32_t> indices(static_cast<size_t>(capacity) * 6);
  for (int q = 0; q < capacity; ++q) {
    const auto base = static_cast<uint32_t>(q * 4);
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    std::memcpy(&indices[static_cast<size_t>(q) * 6], quad, sizeof(quad));
  }
  // The element buffer is bound through the VAOs that use it.
  glBindVertexArray(0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  _quadCapacity = capacity;
}

// [SECTION] GPU meshes and caches

size_t GlRenderer::ShapeKeyHash::operator()(const ShapeKey& k) const {
  const float values[8] = {k.center.x, k.center.y, k.center.z,     k.size.x,
                           k.size.y,   k.size.z,   k.cornerRadius, static_cast<float>(k.segments)};
  size_t h = static_cast<size_t>(k.shape) * 1469598103934665603ull;
  for (float v : values) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    h = (h ^ bits) * 1099511628211ull;
  }
  return h;
}

void GlRenderer::Upload(GpuMesh& mesh, const MeshData& data, bool dynamic) {
  if (!mesh.vao) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    VertexAttribute(0, 3, GL_FLOAT, false, sizeof(GlVertex), offsetof(GlVertex, position));
    VertexAttribute(1, 3, GL_FLOAT, false, sizeof(GlVertex), offsetof(GlVertex, normal));
    VertexAttribute(2, 2, GL_FLOAT, false, sizeof(GlVertex), offsetof(GlVertex, uv));
    VertexAttribute(3, 4, GL_UNSIGNED_BYTE, true, sizeof(GlVertex), offsetof(GlVertex, color));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  }
  glBindVertexArray(mesh.vao);
  const size_t vbytes = data.vertices.size() * sizeof(GlVertex);
  const size_t ibytes = data.indices.size() * sizeof(uint32_t);
  if (dynamic) {
    StreamBuffer(GL_ARRAY_BUFFER, mesh.vbo, data.vertices.data(), vbytes, mesh.vboBytes);
    StreamBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo, data.indices.data(), ibytes, mesh.iboBytes);
  } else {
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), data.vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), data.indices.data(),
                 GL_STATIC_DRAW);
    mesh.vboBytes = vbytes;
    mesh.iboBytes = ibytes;
  }
  glBindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  if (dynamic) return;  // rope tubes are in world space; their extent is read per rope
  Vec3 lo(0.0f), hi(0.0f);
  for (size_t i = 0; i < data.vertices.size(); ++i) {
    const Vec3& p = data.vertices[i].position;
    lo = i == 0 ? p : glm::min(lo, p);
    hi = i == 0 ? p : glm::max(hi, p);
  }
  mesh.boundsMin = lo;
  mesh.boundsMax = hi;
  mesh.yRange = Vec2(lo.y, hi.y);
}

void GlRenderer::Release(GpuMesh& mesh) {
  if (!mesh.vao) return;
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ibo);
  mesh = GpuMesh();
}

const GlRenderer::GpuMesh* GlRenderer::ShapeMesh(const MeshFilter& filter) {
  ShapeKey key;
  key.shape = filter.shape;
  key.center = filter.center;
  key.size = filter.size;
  key.cornerRadius = filter.shape == MeshShape::RoundedBox ? filter.cornerRadius : 0.0f;
  const bool round = filter.shape != MeshShape::Box && filter.shape != MeshShape::RoundedBox &&
                     filter.shape != MeshShape::Plane;
  key.segments = round ? filter.segments : 0;
  if (filter.shape == MeshShape::Plane) key.size.y = 0.0f;
  auto it = _shapes.find(key);
  if (it != _shapes.end()) return &it->second;
  ShapeTessellator::Build(key.shape, key.center, key.size, key.cornerRadius, filter.segments, _scratch);
  GpuMesh& mesh = _shapes[key];
  Upload(mesh, _scratch, false);
  return &mesh;
}

const GlRenderer::GpuMesh* GlRenderer::AssetMesh(const std::shared_ptr<Mesh>& asset) {
  MeshEntry& entry = _meshes[asset.get()];
  // A freed mesh's address may come back for a new one: the weak pointer tells them apart. An
  // edited mesh (other counts) is uploaded again.
  const bool same = !entry.asset.expired() && entry.asset.lock() == asset;
  if (!same || entry.vertexCount != asset->vertices.size() ||
      entry.triangleCount != asset->triangles.size()) {
    ShapeTessellator::Build(*asset, _scratch);
    Upload(entry.gpu, _scratch, false);
    entry.asset = asset;
    entry.vertexCount = asset->vertices.size();
    entry.triangleCount = asset->triangles.size();
  }
  return &entry.gpu;
}

const GlProgram* GlRenderer::ProgramFor(const Material& material) const {
  const std::string& s = material.shader;
  if (s == "Cable") return &_cable;
  if (s == "ColorFill") return &_colorFill;
  if (s == "ChargeIndicator") return &_chargeIndicator;
  if (s == "Unlit" || s == "UI") return &_unlit;
  return &_standard;  // "Standard" and any name the renderer does not know
}

// [SECTION] the frame

void GlRenderer::Render(Scene& scene, int width, int height) {
  _stats = Stats();
  if (!_ready || width <= 0 || height <= 0) return;
  const RenderSystem* system = scene.FindSystem<RenderSystem>();
  Camera* camera = Camera::main();

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  glDisable(GL_SCISSOR_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDepthMask(GL_TRUE);
  const Rgba bg = camera && camera->clearFlags == CameraClearFlags::SolidColor ? camera->backgroundColor
                                                                               : kDefaultBackground;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  glClearDepthf(1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  Mat4 viewProj(1.0f);
  Vec4 viewport(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
  if (camera) {
    const Camera::ViewRect r = camera->pixelRect();
    viewport = Vec4(std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height));
    viewProj = camera->projectionMatrix() * camera->worldToCameraMatrix();
    const Vec3 cameraPos = camera->transform().position();

    const Light* light = nullptr;
    if (system)
      for (const Light* l : system->lights())
        if (l->IsActiveAndEnabled()) {
          light = l;
          break;
        }
    _lightDir = LightOrDefault(light);
    _lightColor =
        light ? Vec3(light->color.r, light->color.g, light->color.b) * light->intensity : Vec3(0.0f);

    CollectDraws(scene, camera, cameraPos);
    CollectRopes(scene, camera);
    _shadowOn = light && RenderShadowMap(_lightDir);

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(viewport.z), static_cast<GLsizei>(viewport.w));
    DrawMeshes(viewProj, cameraPos, false);
    DrawMeshes(viewProj, cameraPos, true);
    DrawParticles(scene, *camera, viewProj);
  }
  BuildUi(scene, camera, viewProj, viewport);
  DrawUi(viewProj, width, height, viewport);
  glBindVertexArray(0);
}

// [SECTION] collecting meshes and ropes

void GlRenderer::CollectDraws(Scene& scene, const Camera* camera, const Vec3& cameraPos) {
  _draws.clear();
  const RenderSystem* system = scene.FindSystem<RenderSystem>();
  if (!system) return;
  const int id = Ids().color;
  for (Renderer* renderer : system->renderers()) {
    if (!renderer->IsActiveAndEnabled() || renderer->IsDestroyRequested()) continue;
    const GameObject& go = renderer->gameObject();
    if (camera && !(camera->cullingMask & (1 << (go.layer & 31)))) continue;
    const auto* meshRenderer = dynamic_cast<const MeshRenderer*>(renderer);
    const MeshFilter* filter = meshRenderer ? meshRenderer->meshFilter() : nullptr;
    if (!filter) continue;  // a renderer without geometry (a rope's material holder) draws nothing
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
    d.transparent = material->HasProperty(id) && material->GetColor(id).a < 0.999f;
    d.castsShadow = !d.transparent && filter->shape != MeshShape::Plane && d.program != &_unlit &&
                    d.program != &_chargeIndicator;
    d.doubleSided = !filter->mesh && filter->shape == MeshShape::Plane;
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
    const GLint first = static_cast<GLint>(_ropeData.indices.size());
    ShapeTessellator::BuildTube(rope->positions().data(), static_cast<int>(rope->positions().size()),
                                rope->radius, kTubeSides, kTubeSubdivisions, _ropeData);
    // The rope's look comes from a renderer on its own object (its shared material), else a
    // dark cable grey.
    const Renderer* holder = go.GetComponent<Renderer>();
    const Material* material = holder && holder->enabled() && holder->sharedMaterial()
                                   ? holder->sharedMaterial().get()
                                   : _defaultRopeMaterial.get();
    Draw d;
    d.mesh = &_ropeMesh;
    d.firstIndex = first;
    d.indexCount = static_cast<GLsizei>(_ropeData.indices.size()) - first;
    d.material = material;
    d.program = ProgramFor(*material);
    d.castsShadow = true;
    _draws.push_back(d);
  }
  if (_draws.size() > before) Upload(_ropeMesh, _ropeData, true);
}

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

// [SECTION] meshes and materials

void GlRenderer::SetMaterialUniforms(const GlProgram& p, const Material& m, const Vec2& yRange) {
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
  _sorted.clear();
  for (const Draw& d : _draws)
    if (d.transparent == transparent) _sorted.push_back(&d);
  if (_sorted.empty()) return;
  if (transparent)
    // Back to front; ties keep the collection order. (std::sort with the tie-break, because
    // stable_sort allocates a buffer every call.)
    std::sort(_sorted.begin(), _sorted.end(), [](const Draw* a, const Draw* b) {
      return a->distance != b->distance ? a->distance > b->distance : a < b;
    });
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(transparent ? GL_FALSE : GL_TRUE);
  if (transparent) {
    glEnable(GL_BLEND);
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
      glUniform1i(p[GlProgram::ShadowOn], _shadowOn ? 1 : 0);
      glUniform2f(p[GlProgram::ShadowTexel], 1.0f / static_cast<float>(std::max(_shadowSize, 1)),
                  1.0f / static_cast<float>(std::max(_shadowSize, 1)));
      glUniform4f(p[GlProgram::Time], time.x, time.y, time.z, time.w);
    }
    SetMatrix(p[GlProgram::Model], d->model);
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
    glDrawElements(GL_TRIANGLES, d->indexCount, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(d->firstIndex) * sizeof(uint32_t)));
    ++_stats.drawCalls;
    _stats.triangles += d->indexCount / 3;
  }
  glFrontFace(GL_CW);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// [SECTION] particles

void GlRenderer::DrawParticles(Scene& scene, const Camera& camera, const Mat4& viewProj) {
  _particleVertices.clear();
  _particleBatches.clear();
  const RenderSystem* system = scene.FindSystem<RenderSystem>();
  if (!system) return;
  const Mat4 cameraToWorld = camera.cameraToWorldMatrix();
  const Vec3 right = Vec3(cameraToWorld[0]);
  const Vec3 up = Vec3(cameraToWorld[1]);
  const int colorId = Ids().color;
  for (const ParticleSystem* ps : system->particleSystems()) {
    if (!ps->IsActiveAndEnabled() || ps->particleCount() == 0) continue;
    if (!(camera.cullingMask & (1 << (ps->gameObject().layer & 31)))) continue;
    Rgba tint = Rgba::White();
    bool square = false;
    if (ps->material) {
      if (ps->material->HasProperty(colorId)) tint = ps->material->GetColor(colorId);
      square = ps->material->shader == "ParticleSquare";
    }
    ParticleBatch batch;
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
      _particleVertices.push_back({c - rr - uu, Vec2(0.0f, 0.0f), color});
      _particleVertices.push_back({c - rr + uu, Vec2(0.0f, 1.0f), color});
      _particleVertices.push_back({c + rr + uu, Vec2(1.0f, 1.0f), color});
      _particleVertices.push_back({c + rr - uu, Vec2(1.0f, 0.0f), color});
    }
    batch.quadCount = static_cast<int>(_particleVertices.size() / 4) - batch.firstQuad;
    _particleBatches.push_back(batch);
  }
  if (_particleVertices.empty()) return;
  EnsureQuadIndices(static_cast<int>(_particleVertices.size() / 4));
  glBindVertexArray(_particleVao);
  StreamBuffer(GL_ARRAY_BUFFER, _particleVbo, _particleVertices.data(),
               _particleVertices.size() * sizeof(ParticleVertex), _particleBytes);
  _particle.Use();
  SetMatrix(_particle[GlProgram::ViewProj], viewProj);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const ParticleBatch& b : _particleBatches) {
    glUniform1i(_particle[GlProgram::Square], b.square ? 1 : 0);
    glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    ++_stats.drawCalls;
    _stats.triangles += b.quadCount * 2;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// [SECTION] UI: shapes, icons, fills

void GlRenderer::AddUiQuad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs,
                           const Rgba& color, const Vec2& size, const Vec4& shape, bool overlay,
                           GLuint texture) {
  // Shapes read no texture, so they join whatever batch is open; text needs its atlas.
  const bool needsTexture = texture != 0;
  if (_uiBatches.empty() || _uiBatches.back().overlay != overlay ||
      (needsTexture && _uiBatches.back().texture != 0 && _uiBatches.back().texture != texture)) {
    UiBatch b;
    b.overlay = overlay;
    b.texture = texture;
    b.firstQuad = static_cast<int>(_uiVertices.size() / 4);
    _uiBatches.push_back(b);
  }
  UiBatch& batch = _uiBatches.back();
  if (needsTexture) batch.texture = texture;
  const Vec4 c(color.r, color.g, color.b, color.a);
  for (int i = 0; i < 4; ++i)
    _uiVertices.push_back({corners[static_cast<size_t>(i)], uvs[static_cast<size_t>(i)], c, size, shape});
  ++batch.quadCount;
}

void GlRenderer::BuildUi(Scene& scene, const Camera* camera, const Mat4& viewProj, const Vec4& viewport) {
  _uiVertices.clear();
  _uiBatches.clear();
  UIEventSystem* ui = scene.FindSystem<UIEventSystem>();
  if (!ui) return;
  ui->GetDrawList(_uiItems);
  static constexpr std::array<Vec2, 4> kUv = {Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f), Vec2(1.0f, 1.0f),
                                              Vec2(1.0f, 0.0f)};
  for (const UIEventSystem::DrawItem& item : _uiItems) {
    if (item.color.a <= 0.0f) continue;
    const bool overlay =
        item.canvas->renderMode == Canvas::RenderMode::ScreenSpaceOverlay ||
        (item.canvas->renderMode == Canvas::RenderMode::ScreenSpaceCamera && !item.canvas->eventCamera());
    if (!overlay && !camera) continue;  // a camera or world canvas with no camera to draw through
    const RectTransform* rt = item.graphic->rectTransform();
    if (!rt) continue;
    const Rect rect = rt->rect();
    if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
      const Vec2 size(rect.width, rect.height);
      float radius = 0.0f;
      const UiKind kind = SpriteKind(image->sprite, size, radius);
      const float fill = FillCode(*image);
      if (fill > 0.0f && image->ClampedFillAmount() <= 0.0f) continue;
      AddUiQuad(item.corners, kUv, item.color, size,
                Vec4(static_cast<float>(kind), radius, fill, image->ClampedFillAmount()), overlay, 0);
    } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
      AddText(item, *text, overlay, viewProj, viewport);
    }
  }
  _stats.uiQuads = static_cast<int>(_uiVertices.size() / 4);
}

void GlRenderer::DrawUi(const Mat4& viewProj, int width, int height, const Vec4& viewport) {
  if (_uiVertices.empty()) return;
  EnsureQuadIndices(static_cast<int>(_uiVertices.size() / 4));
  glBindVertexArray(_uiVao);
  StreamBuffer(GL_ARRAY_BUFFER, _uiVbo, _uiVertices.data(), _uiVertices.size() * sizeof(UiVertex), _uiBytes);
  _ui.Use();
  glUniform1i(_ui[GlProgram::Atlas], 0);
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Overlay canvases: world units are screen pixels with the origin at the bottom left.
  const Mat4 screen =
      glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -10000.0f, 10000.0f);
  bool overlayState = false;
  bool first = true;
  for (const UiBatch& b : _uiBatches) {
    if (first || b.overlay != overlayState) {
      overlayState = b.overlay;
      first = false;
      if (b.overlay) {
        glViewport(0, 0, width, height);
        glDisable(GL_DEPTH_TEST);
        SetMatrix(_ui[GlProgram::ViewProj], screen);
      } else {
        glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
                   static_cast<GLsizei>(viewport.z), static_cast<GLsizei>(viewport.w));
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        SetMatrix(_ui[GlProgram::ViewProj], viewProj);
      }
    }
    glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : _whiteTexture);
    glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<size_t>(b.firstQuad) * 6 * sizeof(uint32_t)));
    ++_stats.drawCalls;
    _stats.triangles += b.quadCount * 2;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glViewport(0, 0, width, height);
}

// [SECTION] UI: text

void GlRenderer::AddText(const UIEventSystem::DrawItem& item, const Text& text, bool overlay,
                         const Mat4& viewProj, const Vec4& viewport) {
  if (!_font.loaded() || text.text.empty()) return;
  const Rect rect = text.rectTransform()->rect();
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  const std::array<Vec3, 4>& c = item.corners;
  // Pixels per canvas unit along the rect's height: overlay corners are pixels already; other
  // canvases are projected through the camera.
  float pixelsPerUnit = 1.0f;
  if (overlay) {
    pixelsPerUnit = glm::length(c[1] - c[0]) / rect.height;
  } else {
    const auto toPixels = [&](const Vec3& p) {
      const Vec4 clip = viewProj * Vec4(p, 1.0f);
      const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
      return Vec2((clip.x / w * 0.5f + 0.5f) * viewport.z, (clip.y / w * 0.5f + 0.5f) * viewport.w);
    };
    pixelsPerUnit = glm::length(toPixels(c[1]) - toPixels(c[0])) / rect.height;
  }
  if (!(pixelsPerUnit > 0.0f)) return;
  const float pixels = text.fontSize * pixelsPerUnit;
  if (pixels < 2.0f) return;
  Font::Atlas& atlas = _font.Bake(Font::BucketFor(pixels));
  if (!atlas.texture) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                 atlas.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    atlas.texture = t;
  }
  // The nine alignments run upper-left to lower-right, row by row: column -1..1, row 1..-1.
  const int alignment = static_cast<int>(text.alignment);
  const int hAlign = alignment % 3 - 1;
  const int vAlign = 1 - alignment / 3;
  const float widthPx = rect.width * pixelsPerUnit;
  const float heightPx = rect.height * pixelsPerUnit;
  _glyphs.clear();
  _font.Layout(atlas, text.text, pixels, widthPx, heightPx, hAlign, vAlign, _glyphs);
  // Crisp overlay text: when the atlas is the exact size and the rect is not turned, glyphs
  // land on whole pixels so every texel is one pixel.
  const Vec3 ax = c[3] - c[0];
  const Vec3 ay = c[1] - c[0];
  const bool snap = overlay && atlas.pixelSize == static_cast<int>(std::lround(pixels)) &&
                    std::abs(pixels - static_cast<float>(atlas.pixelSize)) < 0.01f &&
                    std::abs(ax.y) < 1e-3f && std::abs(ay.x) < 1e-3f;
  for (const Font::Quad& q : _glyphs) {
    float x0 = q.x0, y0 = q.y0, x1 = q.x1, y1 = q.y1;
    if (snap) {
      const float dx = std::round(c[0].x + x0) - (c[0].x + x0);
      const float dy = std::round(c[0].y + y0) - (c[0].y + y0);
      x0 += dx;
      x1 += dx;
      y0 += dy;
      y1 += dy;
    }
    const auto at = [&](float x, float y) { return c[0] + ax * (x / widthPx) + ay * (y / heightPx); };
    const std::array<Vec3, 4> corners = {at(x0, y0), at(x0, y1), at(x1, y1), at(x1, y0)};
    const std::array<Vec2, 4> uvs = {Vec2(q.s0, q.t0), Vec2(q.s0, q.t1), Vec2(q.s1, q.t1), Vec2(q.s1, q.t0)};
    AddUiQuad(corners, uvs, item.color, Vec2(0.0f), Vec4(static_cast<float>(kText), 0.0f, 0.0f, 0.0f),
              overlay, atlas.texture);
  }
}

// [SECTION] read-back

void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows run bottom up; images top down.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
}

}  // namespace engine
