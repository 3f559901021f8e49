#pragma once
// A linked GL program and the locations of the uniforms the renderer sets.

#include <string>

#include "engine/render/gl/GlApi.h"

namespace engine {

class GlProgram {
 public:
  /// The uniforms any of the renderer's programs may have; a program lacks most of them (-1).
  enum Uniform {
    Model,
    ViewProj,
    NormalMatrix,
    ShadowMatrix,
    Color,
    Emission,
    MainTexST,
    HasTexture,
    LightDir,
    LightColor,
    Ambient,
    CameraPos,
    ShadowMap,
    ShadowOn,
    ShadowTexel,
    Time,
    StartTime,
    IsFast,
    Cutoff,
    EmptyColor,
    VClip,
    FillRange,
    Square,
    Atlas,
    UniformCount
  };

  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  /// Compiles `header` + `defines` + each source and links them. On failure `error` says which
  /// stage failed with the driver's log. Needs a current context.
  bool Build(const char* header, const char* defines, const char* vertex, const char* fragment,
             std::string& error);
  void Use() const { gl::glUseProgram(_id); }
  /// The location of a uniform, -1 when the program has none (setting -1 is a no-op in GL).
  GLint operator[](Uniform u) const { return _locations[u]; }
  GLuint id() const { return _id; }

 private:
  GLuint _id = 0;
  GLint _locations[UniformCount] = {};
};

}  // namespace engine
