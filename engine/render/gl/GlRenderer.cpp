// The GlRenderer's own part: set-up (shaders, buffers, the shadow map's target, the font), the
// GPU mesh caches, the quality and the scene's own target, the frame's order (Render) and
// read-back. Each pass lives in its own file and
// runs in this order within Render, after the clear: GlScenePass.cpp collects the frame's draws,
// GlShadowPass.cpp draws the shadow map, GlScenePass.cpp draws opaque then transparent meshes,
// GlParticlePass.cpp draws particles and GlUiPass.cpp draws the canvases last.

#include "engine/render/gl/GlRenderer.h"

// [SECTION] set-up
// [SECTION] GPU meshes and caches
// [SECTION] quality and the scene's target
// [SECTION] the frame
// [SECTION] read-back

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/StartupTimings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRendererInternal.h"
#include "engine/render/gl/GlShaderSources.h"
#include "engine/render/gl/ShapeTessellator.h"

namespace engine {

using namespace gl;
using namespace gl_internal;

namespace {

// Used when there is no main camera or its clear flags ask for something other than a solid
// colour.
constexpr Rgba kDefaultBackground{0.19f, 0.30f, 0.47f, 1.0f};

// Records one attribute in the bound VAO, reading from the buffer bound to GL_ARRAY_BUFFER at this
// moment, so both must be bound first. The offset travels as a pointer because GL's signature asks
// for one.
void VertexAttribute(GLuint index, GLint size, GLenum type, bool normalized, size_t stride, size_t offset) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<const void*>(offset));
}

bool HasExtension(const char* name) {
  GLint count = 0;
  // Core profiles list extensions one by one through glGetStringi; the single long string is not
  // available there.
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const auto* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (e && std::strcmp(e, name) == 0) return true;
  }
  return false;
}

// Without a light the direction is straight down, so later code still gets a unit vector; Render
// pairs it with a black light colour.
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
  // _ready is set only at the end of Initialise. The programs are absent from the list below
  // because, as members, they delete themselves.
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
  ReleaseSceneTarget();
  if (_shadowTexture) glDeleteTextures(1, &_shadowTexture);
  if (_shadowFbo) glDeleteFramebuffers(1, &_shadowFbo);
  glDeleteBuffers(1, &_quadIbo);
  glDeleteBuffers(1, &_particleVbo);
  glDeleteBuffers(1, &_uiVbo);
  glDeleteVertexArrays(1, &_particleVao);
  glDeleteVertexArrays(1, &_uiVao);
}

std::string GlRenderer::FindFont(const std::vector<std::string>& extra) {
  // The first existing regular file wins, in this order: the environment variable, the caller's
  // paths, the content folder, then the system's font folder. The error_code overload keeps an
  // unreadable path from throwing.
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
  // The header is copied into a member because GlProgram::Prepare keeps only the pointer. _header
  // must therefore stay unchanged while a program may still have to be built from it.
  _header = options.glslHeader ? options.glslHeader : GlShaderSources::DesktopHeader;
  const char* h = _header.c_str();
  namespace S = GlShaderSources;
  struct Build {
    GlProgram* program;
    const char* defines;
    const char* vs;
    const char* fs;
  };
  // The mesh programs share one pair of sources and differ only in the define put in front. The
  // defines are literals, so they outlive the programs too.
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
  _programsPending = options.deferPrograms;
  // Without the extension a compile call may block, which is the wait that deferring is meant to
  // avoid, so then nothing is started early.
  const bool parallel = _programsPending && HasExtension("GL_KHR_parallel_shader_compile");
  for (const Build& b : builds) {
    // The UI program is built at once even when the rest is deferred, so its failure ends
    // initialisation. A deferred program's failure shows up in FinishPrograms or on its first use.
    if (_programsPending && b.program != &_ui) {
      b.program->Prepare(h, b.defines, b.vs, b.fs);
      if (parallel) b.program->Start();
    } else if (!b.program->Build(h, b.defines, b.vs, b.fs, error)) {
      return false;
    }
  }
  StartupTimings::Mark(_programsPending ? "UI shader compiled" : "shaders compiled");

  glGenBuffers(1, &_quadIbo);
  glGenVertexArrays(1, &_particleVao);
  glGenBuffers(1, &_particleVbo);
  glBindVertexArray(_particleVao);
  // Each attribute remembers the array buffer bound when it is set, and the element buffer binding
  // belongs to the VAO. The particle and UI VAOs can thus share one quad index buffer, and a draw
  // needs only its VAO bound.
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
  // This is context state, not texture state: it stays at 1 for later uploads until something
  // changes it.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
  // GL's default minification filter wants mipmaps; without this line the single-level texture
  // would be incomplete and not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // The shadow map is always made (shader samplers need a depth texture bound even when
  // shadows are off); a size of 0 just never renders into it.
  glGenTextures(1, &_shadowTexture);
  glGenFramebuffers(1, &_shadowFbo);
  SetShadowMapSize(options.shadowMapSize);
  glGetIntegerv(GL_MAX_SAMPLES, &_maxSamples);
  _quality.msaaSamples = std::max(options.msaaSamples, 0);
  // Read back from _shadowSize rather than the options, because SetShadowMapSize sets it to 0 when
  // the driver rejects the framebuffer.
  _quality.shadowMapSize = _shadowSize;
  _quality.resolutionScale = std::clamp(options.resolutionScale, 0.25f, 1.0f);
  _windowMultisampled = options.windowMultisampled;
  // Untried makes the first multisampled frame of window size test the direct blit; Refused skips
  // the test and goes straight to two steps.
  _directResolve = options.windowMayTakeResolve ? DirectResolve::Untried : DirectResolve::Refused;
  // This must follow the _quality assignments, since the starting step is chosen by comparing with
  // them.
  if (options.autoQuality) SetAutoQuality(true);

  const std::string fontPath = FindFont(options.fontPaths);
  // A missing font is not an error: initialisation goes on and only text is lost.
  if (fontPath.empty() || !_font.Load(fontPath)) {
    Log::Warning("GlRenderer: no font found (DejaVuSans-Bold.ttf from fonts-dejavu-core); text is not drawn");
    _fontWarned = true;
  }
  StartupTimings::Mark("buffers, shadow map and font loaded");
  _ready = true;
  return true;
}

bool GlRenderer::FinishPrograms(std::string& error) {
  if (!_programsPending) return true;
  // Cleared before the work, so that a failing program is not compiled again on every later frame.
  _programsPending = false;
  bool ok = true;
  // Every program is finished even after one fails, and the first error is the one returned. A
  // program that Use has already built returns true at once, and _ui is left out because
  // Initialise built it.
  for (GlProgram* p : {&_standard, &_cable, &_colorFill, &_chargeIndicator, &_unlit, &_depth, &_particle}) {
    std::string failure;
    if (!p->Finish(failure) && ok) {
      error = failure;
      ok = false;
    }
  }
  StartupTimings::Mark("the other shaders compiled");
  return ok;
}

void GlRenderer::EnsureQuadIndices(int quads) {
  // The buffer only grows, so the same indices serve the particle and UI passes whatever their
  // order.
  if (quads <= _quadCapacity) return;
  // Doubling keeps re-uploads rare: from a capacity of 1024, a request for 3000 quads starts at
  // 2048 and ends at 4096.
  int capacity = std::max(_quadCapacity * 2, 1024);
  while (capacity < quads) capacity *= 2;
  std::vector<uint32_t> indices(static_cast<size_t>(capacity) * 6);
  for (int q = 0; q < capacity; ++q) {
    // Quad q owns vertices 4q to 4q + 3: quad 2 becomes 8, 9, 10 and 8, 10, 11.
    const auto base = static_cast<uint32_t>(q * 4);
    const uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    std::memcpy(&indices[static_cast<size_t>(q) * 6], quad, sizeof(quad));
  }
  // The element buffer is bound through the VAOs that use it.
  glBindVertexArray(0);
  // The buffer keeps its name while its storage is replaced, so VAOs that refer to it need no new
  // set-up. With VAO 0 bound, this bind does not change theirs.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _quadIbo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  _quadCapacity = capacity;
}

// [SECTION] GPU meshes and caches

size_t GlRenderer::ShapeKeyHash::operator()(const ShapeKey& k) const {
  const float values[8] = {k.center.x, k.center.y, k.center.z,     k.size.x,
                           k.size.y,   k.size.z,   k.cornerRadius, static_cast<float>(k.segments)};
  // Mixes in the manner of FNV-1a, but 32 bits at a time: each field's bits are XORed in and then
  // multiplied, so the order of fields matters. The bits are copied with memcpy because reading a
  // float through an integer pointer is undefined.
  size_t h = static_cast<size_t>(k.shape) * 1469598103934665603ull;
  for (float v : values) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof(bits));
    h = (h ^ bits) * 1099511628211ull;
  }
  return h;
}

void GlRenderer::Upload(GpuMesh& mesh, const MeshData& data, bool dynamic) {
  // The objects and the vertex layout are made once per mesh; later uploads into the same GpuMesh
  // only replace the buffers' contents.
  if (!mesh.vao) {
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    VertexAttribute(0, 3, GL_FLOAT, false, sizeof(GlVertex), offsetof(GlVertex, position));
    VertexAttribute(1, 3, GL_FLOAT, false, sizeof(GlVertex), offsetof(GlVertex, normal));
    VertexAttribute(2, 2, GL_FLOAT, false, sizeof(GlVertex), offsetof(GlVertex, uv));
    // Normalised bytes reach the shader as 0 to 1, so 255 arrives as 1.0.
    VertexAttribute(3, 4, GL_UNSIGNED_BYTE, true, sizeof(GlVertex), offsetof(GlVertex, color));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  }
  // The VAO must be bound before index data is uploaded: GL_ELEMENT_ARRAY_BUFFER then means this
  // mesh's own buffer, which the static path relies on without binding it again.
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
  // The box starts from the first vertex, not from zero, so a mesh spanning y 2 to 5 gets yRange
  // (2, 5) rather than (0, 5). An empty mesh keeps a zero box.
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
  // The VAO name tells whether the mesh owns anything. Resetting the struct at the end makes a
  // second Release harmless and lets Upload create new objects.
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
  // The radius counts only for rounded boxes, so two plain boxes with radii 0.1 and 0.2 share one
  // cache entry and one GPU mesh.
  key.cornerRadius = filter.shape == MeshShape::RoundedBox ? filter.cornerRadius : 0.0f;
  const bool round = filter.shape != MeshShape::Box && filter.shape != MeshShape::RoundedBox &&
                     filter.shape != MeshShape::Plane;
  key.segments = round ? filter.segments : 0;
  // A plane has no height: sizes (4, 1, 4) and (4, 3, 4) both become (4, 0, 4), and the
  // tessellator is given that flattened size.
  if (filter.shape == MeshShape::Plane) key.size.y = 0.0f;
  auto it = _shapes.find(key);
  if (it != _shapes.end()) return &it->second;
  ShapeTessellator::Build(key.shape, key.center, key.size, key.cornerRadius, filter.segments, _scratch);
  GpuMesh& mesh = _shapes[key];
  Upload(mesh, _scratch, false);
  return &mesh;
}

const GlRenderer::GpuMesh* GlRenderer::AssetMesh(const std::shared_ptr<Mesh>& asset) {
  // The first lookup creates an empty entry whose weak pointer is expired, which leads to the
  // upload below. The asset is dereferenced without a test, so it must not be null.
  MeshEntry& entry = _meshes[asset.get()];
  // A freed mesh's address may come back for a new one: the weak pointer tells them apart. An
  // edited mesh (other counts) is uploaded again.
  const bool same = !entry.asset.expired() && entry.asset.lock() == asset;
  if (!same || entry.vertexCount != asset->vertices.size() ||
      entry.triangleCount != asset->triangles.size()) {
    ShapeTessellator::Build(*asset, _scratch);
    // When an address comes back for another mesh, the entry's existing GL objects are filled
    // again rather than replaced, so nothing has to be released here.
    Upload(entry.gpu, _scratch, false);
    entry.asset = asset;
    entry.vertexCount = asset->vertices.size();
    entry.triangleCount = asset->triangles.size();
  }
  return &entry.gpu;
}

// The result points at a member and is never null, so callers can bind it without a test. It may
// not be built yet; Use takes care of that.
const GlProgram* GlRenderer::ProgramFor(const Material& material) const {
  const std::string& s = material.shader;
  if (s == "Cable") return &_cable;
  if (s == "ColorFill") return &_colorFill;
  if (s == "ChargeIndicator") return &_chargeIndicator;
  if (s == "Unlit" || s == "UI") return &_unlit;
  return &_standard;  // "Standard" and any name the renderer does not know
}

// [SECTION] quality and the scene's target

void GlRenderer::SetShadowMapSize(int size) {
  _shadowSize = std::max(size, 0);
  // A size of 0 or less turns shadows off but still allocates one texel, which gives the samplers
  // a valid depth texture.
  const int side = std::max(_shadowSize, 1);
  glBindTexture(GL_TEXTURE_2D, _shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, side, side, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a shadow sampler returns the result of the test instead of the depth: 1
  // where the reference is no farther than the stored value. Linear filtering can then blend
  // neighbouring results into softer edges.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glBindFramebuffer(GL_FRAMEBUFFER, _shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _shadowTexture, 0);
  // The framebuffer has depth only, so colour drawing and reading are switched off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  // A rejected framebuffer means no shadows rather than a failed start; callers take the size
  // really in force from _shadowSize.
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) _shadowSize = 0;
  // The window's framebuffer is left bound, not the caller's earlier one, so a caller must bind
  // its own target afterwards, as Render does.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::SetQuality(const RenderQuality& quality) {
  // Auto mode ends first; otherwise the next Render would replace this choice with the
  // controller's.
  _auto = false;
  ApplyQuality(quality);
}

void GlRenderer::SetAutoQuality(bool on) {
  _auto = on;
  if (!on) return;
  // From the first step no dearer than what is drawn now.
  const auto& ladder = RenderQuality::Ladder();
  int start = 0;
  // Steps are passed over while any one setting is dearer than the present one: with 4 samples, a
  // 1024 map and scale 1.0, a step of 4 samples and a 2048 map is skipped. The search stops at the
  // last step even if that one is still dearer.
  while (start + 1 < RenderQuality::kSteps &&
         (ladder[static_cast<size_t>(start)].msaaSamples > _quality.msaaSamples ||
          ladder[static_cast<size_t>(start)].shadowMapSize > _quality.shadowMapSize ||
          ladder[static_cast<size_t>(start)].resolutionScale > _quality.resolutionScale))
    ++start;
  _controller = QualityController(QualityController::Settings{}, start);
}

void GlRenderer::AddFrameTime(double frameMs) {
  // Times are dropped while auto mode is off. A change of step made here takes effect when Render
  // next compares the qualities.
  if (_auto) _controller.AddFrame(frameMs);
}

void GlRenderer::ApplyQuality(const RenderQuality& quality) {
  // The shadow texture is reallocated only when its size changes; the other settings take effect
  // when Render next sizes its target.
  if (quality.shadowMapSize != _quality.shadowMapSize) SetShadowMapSize(quality.shadowMapSize);
  _quality = quality;
  _quality.msaaSamples = std::max(_quality.msaaSamples, 0);
  _quality.shadowMapSize = _shadowSize;
  _quality.resolutionScale = std::clamp(_quality.resolutionScale, 0.25f, 1.0f);
  // A new quality may ask for a target the driver accepts, so Render gets another try after an
  // earlier refusal.
  _targetFailed = false;
}

bool GlRenderer::EnsureSceneTarget(int width, int height, int samples) {
  // Render calls this every frame it wants its own target; the buffers are rebuilt only when the
  // size or sample count differs.
  if (_sceneFbo && width == _targetWidth && height == _targetHeight && samples == _targetSamples) return true;
  ReleaseSceneTarget();
  const auto makeBuffer = [&](GLuint& rb, GLenum format, int count) {
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (count > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, count, format, width, height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  // Colour and depth get the same sample count, because a framebuffer with mixed counts is
  // incomplete.
  makeBuffer(_sceneColor, GL_RGBA8, samples);
  makeBuffer(_sceneDepth, GL_DEPTH_COMPONENT24, samples);
  glGenFramebuffers(1, &_sceneFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, _sceneFbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _sceneColor);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _sceneDepth);
  bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (ok && samples > 0) {
    // A multisampled buffer is resolved at its own size into a plain one (a blit may not scale
    // or change format while it resolves), which is then copied or scaled into the window.
    makeBuffer(_resolveColor, GL_RGBA8, 0);
    glGenFramebuffers(1, &_resolveFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _resolveFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _resolveColor);
    ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // A half-made target is released whole, so _sceneFbo is non-zero only when it can be drawn into.
  if (!ok) {
    ReleaseSceneTarget();
    return false;
  }
  _targetWidth = width;
  _targetHeight = height;
  _targetSamples = samples;
  return true;
}

void GlRenderer::ReleaseSceneTarget() {
  const GLuint buffers[3] = {_sceneColor, _sceneDepth, _resolveColor};
  for (GLuint b : buffers)
    if (b) glDeleteRenderbuffers(1, &b);
  if (_sceneFbo) glDeleteFramebuffers(1, &_sceneFbo);
  if (_resolveFbo) glDeleteFramebuffers(1, &_resolveFbo);
  _sceneFbo = _sceneColor = _sceneDepth = _resolveFbo = _resolveColor = 0;
  _targetWidth = _targetHeight = 0;
  // 0 is a real sample count (no multisampling), so -1 is used to match no request.
  _targetSamples = -1;
}

// [SECTION] the frame

void GlRenderer::Render(Scene& scene, int width, int height) {
  // Reset before the early return, so a skipped frame reports no draw calls from the one before.
  _stats = Stats();
  if (!_ready || width <= 0 || height <= 0) return;
  // The programs the first frame did not need are built before the second one draws.
  if (_programsPending && _framesRendered++ > 0) {
    std::string error;
    if (!FinishPrograms(error)) Log::Error("GlRenderer: " + error);
  }
  // Applied before the sizes below are worked out, and before the target is bound, since a new
  // shadow map size changes the framebuffer binding.
  if (_auto && _controller.quality() != _quality) ApplyQuality(_controller.quality());
  const RenderSystem* system = scene.FindSystem<RenderSystem>();
  Camera* camera = Camera::main();

  // The scene's target: the window itself when nothing asks for another, else the own one.
  int samples = std::min(_quality.msaaSamples, _maxSamples);
  const float scale = _quality.resolutionScale;
  // Rounded to the nearest pixel and at least 1: a width of 1281 at scale 0.5 is 640.5 and becomes
  // 641.
  int sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
  int sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
  // A multisampled window rules out the own target altogether, so the resolution scale has no
  // effect there either.
  bool own = !_windowMultisampled && (samples > 0 || sceneWidth != width || sceneHeight != height);
  if (own && !_targetFailed && !EnsureSceneTarget(sceneWidth, sceneHeight, samples)) {
    Log::Warning("GlRenderer: the driver refused a " + std::to_string(sceneWidth) + "x" +
                 std::to_string(sceneHeight) + " target with " + std::to_string(samples) +
                 " samples; drawing straight into the window");
    // Remembered so that the allocation and the warning are not repeated every frame; ApplyQuality
    // clears it.
    _targetFailed = true;
  }
  if (own && _targetFailed) own = false;
  if (!own) {
    samples = 0;
    sceneWidth = width;
    sceneHeight = height;
  }
  // These turn window pixels into target pixels. A 1920-wide window with a 960-wide scene gives sx
  // 0.5, so a camera rectangle at x 100, width 800 lands at x 50, width 400.
  const float sx = static_cast<float>(sceneWidth) / static_cast<float>(width);
  const float sy = static_cast<float>(sceneHeight) / static_cast<float>(height);
  const GLuint target = own ? _sceneFbo : 0;
  // Drawn smaller than the window, the scene is scaled up into it and the overlays go on top
  // at the window's own resolution.
  const bool overlaysAfter = sceneWidth != width || sceneHeight != height;

  glBindFramebuffer(GL_FRAMEBUFFER, target);
  glViewport(0, 0, sceneWidth, sceneHeight);
  // glClear obeys the scissor box and the write masks, so state left by an earlier pass could
  // otherwise leave part of the target uncleared.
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
  Vec4 sceneViewport(0.0f, 0.0f, static_cast<float>(sceneWidth), static_cast<float>(sceneHeight));
  if (camera) {
    const Camera::ViewRect r = camera->pixelRect();
    viewport = Vec4(std::round(r.x), std::round(r.y), std::round(r.width), std::round(r.height));
    sceneViewport = Vec4(std::round(r.x * sx), std::round(r.y * sy), std::round(r.width * sx),
                         std::round(r.height * sy));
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

    // Draws and ropes are gathered first, because the shadow and mesh passes are given no scene
    // and work from what was collected.
    CollectDraws(scene, camera, cameraPos);
    CollectRopes(scene, camera);
    // With no light the shadow pass is not run at all, and _shadowOn becomes false.
    _shadowOn = light && RenderShadowMap(_lightDir);

    // Drawing the shadow map needs another framebuffer and viewport, so the scene's are set again
    // before the meshes. The viewport is now the camera's rectangle, whereas the clear covered the
    // whole target.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(static_cast<GLint>(sceneViewport.x), static_cast<GLint>(sceneViewport.y),
               static_cast<GLsizei>(sceneViewport.z), static_cast<GLsizei>(sceneViewport.w));
    DrawMeshes(viewProj, cameraPos, false);
    // Transparent meshes blend over what is already in the target, so the opaque ones must be
    // there first.
    DrawMeshes(viewProj, cameraPos, true);
    DrawParticles(scene, *camera, viewProj);
  }
  // Text sizes and world-canvas pixels follow the window's resolution, whatever the scene's.
  BuildUi(scene, camera, viewProj, viewport);
  // This runs without a camera too, with an identity matrix and a full-size viewport. When the
  // scene is scaled, only the world part is drawn here, so that overlays are not blurred by the
  // stretch.
  DrawUi(viewProj, sceneWidth, sceneHeight, sceneViewport, overlaysAfter ? UiPart::World : UiPart::All);
  if (own) {
    GLuint source = _sceneFbo;
    bool done = false;
    // A multisampled blit cannot scale, so the direct way is open only when scene and window have
    // the same size.
    if (samples > 0 && !overlaysAfter && _directResolve != DirectResolve::Refused) {
      // Resolved straight into the window where the driver allows it (the window's format must
      // match the target's: desktop GL mostly; WebGL's RGB canvas never), else in two steps.
      const bool trying = _directResolve == DirectResolve::Untried;
      if (trying)
        while (glGetError() != GL_NO_ERROR) {
        }
      glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      // The verdict is kept for later frames, which saves asking for errors again. If the blit is
      // refused, the two-step path below still completes this same frame.
      if (trying) _directResolve = glGetError() == GL_NO_ERROR ? DirectResolve::Works : DirectResolve::Refused;
      done = _directResolve == DirectResolve::Works;
    }
    if (!done && samples > 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, _sceneFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _resolveFbo);
      glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight, GL_COLOR_BUFFER_BIT,
                        GL_NEAREST);
      source = _resolveFbo;
    }
    // Without multisampling the source is still _sceneFbo, so this one blit does all the work.
    if (!done) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      // Linear filtering smooths the stretch when the sizes differ; at equal sizes each pixel maps
      // to one pixel and nearest copies it exactly.
      glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        overlaysAfter ? GL_LINEAR : GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    if (overlaysAfter) DrawUi(viewProj, width, height, viewport, UiPart::Overlays);
  }
  // Leaves no VAO bound, so a later element buffer bind elsewhere cannot change one of ours.
  glBindVertexArray(0);
}

// [SECTION] read-back

void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // Reads the window rather than the scene's target, so the image includes scaling and overlays.
  // It should be read before the buffers are swapped, as the back buffer's contents are undefined
  // afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows run bottom up; images top down.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> swap(row);
  // Rows are swapped in pairs from the outside in: with 5 rows, 0 and 4 then 1 and 3 change
  // places, and the middle row stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
}

}  // namespace engine
