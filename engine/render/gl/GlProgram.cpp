#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine {
namespace {

using namespace gl;

constexpr const char* kUniformNames[GlProgram::UniformCount] = {
    "uModel",     "uViewProj",   "uNormalMatrix", "uShadowMatrix", "uColor",     "uEmission",
    "uMainTexST", "uHasTexture", "uLightDir",     "uLightColor",   "uAmbient",   "uCameraPos",
    "uShadowMap", "uShadowOn",   "uShadowTexel",  "uTime",         "uStartTime", "uIsFast",
    "uCutoff",    "uEmptyColor", "uVClip",        "uFillRange",    "uSquare",    "uAtlas"};

GLuint Compile(GLenum type, const char* header, const char* defines, const char* body, std::string& error) {
  const GLuint shader = glCreateShader(type);
  const char* parts[3] = {header, defines, body};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
  glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
  error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader (" + defines +
          ") did not compile: " + log.data();
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GlProgram::~GlProgram() {
  if (_id) glDeleteProgram(_id);
}

bool GlProgram::Build(const char* header, const char* defines, const char* vertex, const char* fragment,
                      std::string& error) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, header, defines, vertex, error);
  if (!vs) return false;
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, header, defines, fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  _id = glCreateProgram();
  glAttachShader(_id, vs);
  glAttachShader(_id, fs);
  glLinkProgram(_id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(_id, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint length = 0;
    glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(_id, static_cast<GLsizei>(log.size()), nullptr, log.data());
    error = std::string("program (") + defines + ") did not link: " + log.data();
    glDeleteProgram(_id);
    _id = 0;
    return false;
  }
  for (int u = 0; u < UniformCount; ++u) _locations[u] = glGetUniformLocation(_id, kUniformNames[u]);
  return true;
}

}  // namespace engine
