/*
 * Compiles a vertex and a fragment shader from joined source strings, links them and looks up the
 * renderer's uniforms once. The work is split so that it can be spread over time: Prepare stores
 * pointers, Start creates the GL objects and Finish reads the outcome, while Build does all of it
 * and Use finishes a prepared program on its first bind. A non-zero _id marks a started program,
 * _built a usable one and _failed one that Use no longer tries to build.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

using namespace gl;

// The order must match GlProgram::Uniform, since Finish stores the location of name u at index u:
// "uSquare" is entry 22, as is Square.
constexpr const char* kUniformNames[GlProgram::UniformCount] = {
    "uModel",     "uViewProj",   "uNormalMatrix", "uShadowMatrix", "uColor",     "uEmission",
    "uMainTexST", "uHasTexture", "uLightDir",     "uLightColor",   "uAmbient",   "uCameraPos",
    "uShadowMap", "uShadowOn",   "uShadowTexel",  "uTime",         "uStartTime", "uIsFast",
    "uCutoff",    "uEmptyColor", "uVClip",        "uFillRange",    "uSquare",    "uAtlas"};

GLuint StartShader(GLenum type, const char* header, const char* defines, const char* body) {
  const GLuint shader = glCreateShader(type);
  // GLSL wants a #version line ahead of other code, so the header goes first, and the defines
  // precede the body that tests them.
  const char* parts[3] = {header, defines, body};
  // Null in place of the lengths means that each string ends at its zero byte.
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  return shader;
}

// The compile error of `shader`, or empty when it compiled.
std::string CompileError(GLuint shader, GLenum type, const char* defines) {
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return {};
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the final zero. At least one zeroed byte is kept, so an absent log
  // still reads as an empty string.
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  return std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader (" + defines +
         ") did not compile: " + log.data();
}

}  // namespace

GlProgram::~GlProgram() {
  // The shader names are non-zero only when Start ran and Finish did not.
  if (_vs) glDeleteShader(_vs);
  if (_fs) glDeleteShader(_fs);
  if (_id) glDeleteProgram(_id);
}

bool GlProgram::Build(const char* header, const char* defines, const char* vertex, const char* fragment,
                      std::string& error) {
  Prepare(header, defines, vertex, fragment);
  return Finish(error);
}

void GlProgram::Prepare(const char* header, const char* defines, const char* vertex, const char* fragment) {
  _header = header;
  _defines = defines;
  _vertex = vertex;
  _fragment = fragment;
}

void GlProgram::Start() {
  // A second call changes nothing, so Finish can call this whether or not the program was started
  // early.
  if (_id || _built || !_vertex) return;
  _vs = StartShader(GL_VERTEX_SHADER, _header, _defines, _vertex);
  _fs = StartShader(GL_FRAGMENT_SHADER, _header, _defines, _fragment);
  // Linking before the compile status is read lets a parallel driver go on working; a shader
  // that failed makes the link fail, and Finish then reports the shader's own log.
  _id = glCreateProgram();
  glAttachShader(_id, _vs);
  glAttachShader(_id, _fs);
  glLinkProgram(_id);
}

bool GlProgram::Finish(std::string& error) {
  if (_built) return true;
  Start();
  if (!_id) {
    error = "program (" + std::string(_defines ? _defines : "") + ") has no sources";
    return false;
  }
  GLint ok = 0;
  glGetProgramiv(_id, GL_LINK_STATUS, &ok);
  std::string failure;
  if (!ok) {
    failure = CompileError(_vs, GL_VERTEX_SHADER, _defines);
    if (failure.empty()) failure = CompileError(_fs, GL_FRAGMENT_SHADER, _defines);
    if (failure.empty()) {
      GLint length = 0;
      glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
      std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
      glGetProgramInfoLog(_id, static_cast<GLsizei>(log.size()), nullptr, log.data());
      failure = std::string("program (") + _defines + ") did not link: " + log.data();
    }
  }
  // GL keeps an attached shader until its program is deleted, so this only drops our hold on it.
  // Zeroing the names keeps the destructor from deleting them again.
  glDeleteShader(_vs);
  glDeleteShader(_fs);
  _vs = _fs = 0;
  if (!ok) {
    glDeleteProgram(_id);
    _id = 0;
    _failed = true;
    // GL ignores writes to location -1, so callers may go on setting uniforms after a failure.
    // With _id back at 0, an explicit Finish would compile the kept sources again.
    for (GLint& location : _locations) location = -1;
    error = failure;
    return false;
  }
  for (int u = 0; u < UniformCount; ++u) _locations[u] = glGetUniformLocation(_id, kUniformNames[u]);
  _built = true;
  return true;
}

void GlProgram::Use() const {
  // Renderer code holds const programs, hence the cast for this late build. After a failure _id is
  // 0, and the call below unbinds any program.
  if (!_built && !_failed) const_cast<GlProgram*>(this)->BuildOnUse();
  gl::glUseProgram(_id);
}

void GlProgram::BuildOnUse() {
  std::string error;
  if (!Finish(error)) Log::Error("GlRenderer: " + error);
}

}  // namespace engine
