#pragma once
// A linked GL program and the locations of the uniforms the renderer sets.
//
// A program can be built at once (Build), or prepared and built later (Prepare, then Start and
// Finish): the renderer compiles what the first frame draws before it and the rest after it.
// Start hands the sources to the driver without asking for any result, so a driver with
// GL_KHR_parallel_shader_compile works on them on its own threads; Finish waits for them and
// reads the result. A prepared program not built yet is built when it is first used.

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
  /// Keeps the sources for a later Start (they must outlive the program); compiles nothing.
  void Prepare(const char* header, const char* defines, const char* vertex, const char* fragment);
  /// Hands the prepared sources to the driver: compile and link, asking for no result yet.
  void Start();
  /// Waits for the driver and reads the result (Start first when it has not run). False with
  /// `error` as for Build; true at once when the program is built already.
  bool Finish(std::string& error);
  /// True once Finish has succeeded.
  bool built() const { return _built; }

  /// Binds the program; one that is prepared but not built yet is built first (a failure is
  /// logged once, and the program then draws nothing).
  void Use() const;
  /// The location of a uniform, -1 when the program has none (setting -1 is a no-op in GL).
  /// Valid once the program is built (after Use, for a prepared one).
  GLint operator[](Uniform u) const { return _locations[u]; }
  GLuint id() const { return _id; }

 private:
  void BuildOnUse();

  const char* _header = nullptr;
  const char* _defines = nullptr;
  const char* _vertex = nullptr;
  const char* _fragment = nullptr;
  GLuint _id = 0;
  GLuint _vs = 0, _fs = 0;  // between Start and Finish
  bool _built = false;
  bool _failed = false;
  GLint _locations[UniformCount] = {};
};

}  // namespace engine
