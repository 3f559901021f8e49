#pragma once
// The GL renderer: draws a scene as engine/render and engine/ui describe it, through the
// RenderSystem's lists (cameras, renderers, lights, particle systems), the scene's ropes and
// the UI draw list. It never knows a game class.
//
// One frame, ending in the window's framebuffer (0):
//   1. clear the scene's target to the main camera's background colour: the window itself at
//      full resolution without MSAA, else the renderer's own target (multisampled colour and
//      depth, at the quality's resolution scale);
//   2. shadow map of the first directional light, fitted round every shadow caster;
//   3. opaque meshes, rope tubes, then transparent meshes back to front;
//   4. particles as camera-facing quads with alpha;
//   5. camera and world canvases through the camera (depth-tested), then overlay canvases in
//      screen pixels, bottom first;
//   6. the own target resolved and scaled into the window. At a scale below 1 the overlay
//      canvases are drawn after it, into the window at its full resolution, so text stays sharp.
// The quality (MSAA, shadow map, scale) is pinned, or picked by a QualityController from the
// frame times the host reports (AddFrameTime); a change takes effect at the next Render.
// docs/rendering.md lists the shader names and the material properties each one reads.
// GlRenderer.cpp holds set-up, the mesh caches and Render; each pass has its own file:
// GlShadowPass.cpp (2), GlScenePass.cpp (3, and collecting the draws), GlParticlePass.cpp (4),
// GlUiPass.cpp (5).
//
// Needs a current GL 3.3 core (or ES 3.0 / WebGL2) context with gl::LoadGlApi done. After
// warm-up a frame allocates nothing: every buffer, CPU or GPU, grows and is reused.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/QualityController.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/gl/Font.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/MeshData.h"
#include "engine/ui/UIEventSystem.h"

namespace engine {

class Camera;
class Material;
class Mesh;
class Rope;
class Scene;

class GlRenderer {
 public:
  struct Options {
    /// The GLSL version line: GlShaderSources::DesktopHeader or EsHeader.
    const char* glslHeader = nullptr;
    /// Font files tried before the defaults (content/fonts, then the system's DejaVu Sans Bold).
    std::vector<std::string> fontPaths;
    /// Side of the shadow map in texels; 0 turns shadows off.
    int shadowMapSize = 1024;
    /// Multisample anti-aliasing samples of the scene (the renderer's own target); 0 for none.
    int msaaSamples = 0;
    /// The scene's resolution as a fraction of the window's, 0.25 to 1.
    float resolutionScale = 1.0f;
    /// Pick the quality from the reported frame times, starting from the values above.
    bool autoQuality = false;
    /// The window is multisampled itself: the scene is drawn straight into it at full
    /// resolution whatever the quality asks (a blit cannot write a multisampled target).
    bool windowMultisampled = false;
    /// The window's colour format can match the own target's, so a multisampled scene may be
    /// resolved straight into it (tried once; a refusal falls back to two steps). False where it
    /// never can, as for WebGL's canvas without alpha, so that no refused blit is even tried.
    bool windowMayTakeResolve = true;
    /// Compile only the UI program in Initialise and the others after the first frame (or when
    /// first used), so that a first frame of UI alone (a loading screen) waits for no other
    /// shader. A driver with GL_KHR_parallel_shader_compile starts on them at once, on its own
    /// threads. A failure to compile one of them is then logged instead of failing Initialise.
    bool deferPrograms = false;
  };

  /// Counters of the last frame.
  struct Stats {
    int drawCalls = 0;
    int triangles = 0;
    int uiQuads = 0;
  };

  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  /// Compiles the shaders and makes the GL objects. False with `error` set when the context
  /// cannot run them. A missing font is not an error: text is then not drawn (logged once).
  bool Initialise(const Options& options, std::string& error);
  /// Draws the scene into the bound framebuffer of `width` x `height` pixels (the screen size
  /// Screen::Set was given).
  void Render(Scene& scene, int width, int height);
  /// Reads the window framebuffer's colour: RGBA, 8 bits each, top row first.
  void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;

  /// Pins the quality of the frames from the next Render on (auto picking off).
  void SetQuality(const RenderQuality& quality);
  /// Picks the quality from the frame times reported from now on, starting at the ladder's step
  /// nearest below the current quality; off keeps the current one.
  void SetAutoQuality(bool on);
  bool autoQuality() const { return _auto; }
  /// One whole frame's time (update, draw, present), milliseconds; the host reports it after
  /// each present. Only auto picking reads it.
  void AddFrameTime(double frameMs);
  /// The quality the last (or, before any, the next) frame was drawn at.
  const RenderQuality& quality() const { return _quality; }
  /// Quality changes made by auto picking so far.
  int qualityChanges() const { return _controller.changes(); }

  /// Builds every program Initialise left for later (see Options::deferPrograms); Render does
  /// so itself from its second frame. False with `error` set when one does not build.
  bool FinishPrograms(std::string& error);
  const Stats& stats() const { return _stats; }
  /// The font file in use, empty when none was found.
  const std::string& fontPath() const { return _font.path(); }
  /// The first of `extra`, then content/fonts/DejaVuSans-Bold.ttf, then the system font, that exists.
  static std::string FindFont(const std::vector<std::string>& extra);

 private:
  struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    size_t vboBytes = 0;
    size_t iboBytes = 0;
    Vec2 yRange{0.0f};     // local y of the lowest and highest vertex
    Vec3 boundsMin{0.0f};  // local box round the vertices
    Vec3 boundsMax{0.0f};
  };
  struct ShapeKey {
    MeshShape shape = MeshShape::Box;
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    float cornerRadius = 0.0f;
    int segments = 0;
    bool operator==(const ShapeKey& o) const {
      return shape == o.shape && center == o.center && size == o.size && cornerRadius == o.cornerRadius &&
             segments == o.segments;
    }
  };
  struct ShapeKeyHash {
    size_t operator()(const ShapeKey& k) const;
  };
  struct MeshEntry {
    std::weak_ptr<Mesh> asset;
    size_t vertexCount = 0;
    size_t triangleCount = 0;
    GpuMesh gpu;
  };
  /// One mesh or rope to draw.
  struct Draw {
    const GpuMesh* mesh = nullptr;
    GLint firstIndex = 0;
    GLsizei indexCount = 0;
    Mat4 model{1.0f};
    const Material* material = nullptr;
    const GlProgram* program = nullptr;
    bool transparent = false;
    bool castsShadow = true;
    bool doubleSided = false;
    float distance = 0.0f;  // from the camera, for sorting transparent draws
  };
  struct ParticleVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
  };
  struct ParticleBatch {
    int firstQuad = 0;
    int quadCount = 0;
    bool square = false;
  };
  struct UiVertex {
    Vec3 position{0.0f};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
    Vec2 size{0.0f};
    Vec4 shape{0.0f};
  };
  /// The draw-list items of one camera or world root canvas, and how far it stands from the
  /// camera: such canvases draw with the world, farthest first, before any overlay.
  struct WorldCanvasSpan {
    size_t first = 0;
    size_t end = 0;
    int sortingOrder = 0;
    float distance = 0.0f;
  };
  struct UiBatch {
    bool overlay = true;
    GLuint texture = 0;
    int firstQuad = 0;
    int quadCount = 0;
  };

  void Upload(GpuMesh& mesh, const MeshData& data, bool dynamic);
  void Release(GpuMesh& mesh);
  const GpuMesh* ShapeMesh(const MeshFilter& filter);
  const GpuMesh* AssetMesh(const std::shared_ptr<Mesh>& mesh);
  const GlProgram* ProgramFor(const Material& material) const;
  void EnsureQuadIndices(int quads);

  void CollectDraws(Scene& scene, const Camera* camera, const Vec3& cameraPos);
  void CollectRopes(Scene& scene, const Camera* camera);
  bool RenderShadowMap(const Vec3& lightDir);
  void DrawMeshes(const Mat4& viewProj, const Vec3& cameraPos, bool transparent);
  void SetMaterialUniforms(const GlProgram& program, const Material& material, const Vec2& yRange);
  void DrawParticles(Scene& scene, const Camera& camera, const Mat4& viewProj);
  void BuildUi(Scene& scene, const Camera* camera, const Mat4& viewProj, const Vec4& viewport);
  void AddUiQuad(const std::array<Vec3, 4>& corners, const std::array<Vec2, 4>& uvs, const Rgba& color,
                 const Vec2& size, const Vec4& shape, bool overlay, GLuint texture);
  void AddUiItem(const UIEventSystem::DrawItem& item, bool overlay, const Mat4& viewProj,
                 const Vec4& viewport);
  /// The font's atlas of a bucketed size with the glyphs of `text`, baked and uploaded as needed.
  Font::Atlas& UploadedAtlas(int pixelSize, std::string_view text);
  void AddText(const UIEventSystem::DrawItem& item, const class Text& text, bool overlay,
               const Mat4& viewProj, const Vec4& viewport);
  /// Which of the UI's batches DrawUi draws: all of them, or the world canvases (first, with
  /// the scene) and the overlays (after the scene's target is in the window).
  enum class UiPart { All, World, Overlays };
  void DrawUi(const Mat4& viewProj, int width, int height, const Vec4& viewport, UiPart part);
  void ApplyQuality(const RenderQuality& quality);
  /// Resizes the shadow map; 0 turns shadows off.
  void SetShadowMapSize(int size);
  /// The scene's own target at `width` x `height` with `samples`; false when GL refuses it.
  bool EnsureSceneTarget(int width, int height, int samples);
  void ReleaseSceneTarget();

  bool _ready = false;
  bool _programsPending = false;  // programs left for after the first frame
  int _framesRendered = 0;
  std::string _header;
  GlProgram _standard, _cable, _colorFill, _chargeIndicator, _unlit, _depth, _particle, _ui;
  std::shared_ptr<Material> _defaultMaterial;
  std::shared_ptr<Material> _defaultRopeMaterial;
  std::unordered_map<ShapeKey, GpuMesh, ShapeKeyHash> _shapes;
  std::unordered_map<const Mesh*, MeshEntry> _meshes;
  MeshData _scratch;

  std::vector<Draw> _draws;
  std::vector<const Draw*> _sorted;
  std::vector<Rope*> _ropes;
  MeshData _ropeData;
  GpuMesh _ropeMesh;

  // Quality and the scene's own target: a colour and a depth renderbuffer (multisampled with
  // MSAA), plus a single-sampled colour buffer the multisampled one is resolved into.
  RenderQuality _quality;
  bool _auto = false;
  QualityController _controller;
  int _maxSamples = 0;
  GLuint _sceneFbo = 0, _sceneColor = 0, _sceneDepth = 0;
  GLuint _resolveFbo = 0, _resolveColor = 0;
  int _targetWidth = 0, _targetHeight = 0, _targetSamples = -1;
  bool _targetFailed = false;
  bool _windowMultisampled = false;
  // A resolve straight into the window: tried once (its error checked that frame only), then
  // kept or given up for good.
  enum class DirectResolve { Untried, Works, Refused };
  DirectResolve _directResolve = DirectResolve::Untried;

  // Shadows.
  int _shadowSize = 0;
  GLuint _shadowFbo = 0;
  GLuint _shadowTexture = 0;
  bool _shadowOn = false;
  Mat4 _shadowMatrix{1.0f};
  Vec3 _lightDir{0.0f, -1.0f, 0.0f};
  Vec3 _lightColor{0.0f};

  // Particles and UI share one index buffer of quads.
  GLuint _quadIbo = 0;
  int _quadCapacity = 0;
  GLuint _particleVao = 0, _particleVbo = 0;
  size_t _particleBytes = 0;
  std::vector<ParticleVertex> _particleVertices;
  std::vector<ParticleBatch> _particleBatches;
  GLuint _uiVao = 0, _uiVbo = 0;
  size_t _uiBytes = 0;
  std::vector<UiVertex> _uiVertices;
  std::vector<UiBatch> _uiBatches;
  std::vector<UIEventSystem::DrawItem> _uiItems;
  std::vector<WorldCanvasSpan> _worldCanvases;
  std::vector<Font::Quad> _glyphs;
  GLuint _whiteTexture = 0;

  Font _font;
  bool _fontWarned = false;
  Stats _stats;
};

}  // namespace engine
