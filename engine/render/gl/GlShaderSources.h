#pragma once
// The one shader set of the renderer, in the GLSL subset shared by OpenGL ES 3.0 / WebGL2 and
// desktop GL 3.3 core. Each program is compiled with a version line first ("#version 330 core"
// on the desktop, "#version 300 es" plus precision lines on the web), then its #defines, then
// the body below. docs/rendering.md lists the material shader names and their properties.

namespace engine::GlShaderSources {

/// The version line (and precision statements) for desktop GL 3.3 core.
inline constexpr const char* DesktopHeader = "#version 330 core\n";
/// The version line and precision statements for OpenGL ES 3.0 and WebGL2.
inline constexpr const char* EsHeader =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";

/// Lit meshes and rope tubes. Defines: none (Standard), CABLE, COLOR_FILL, CHARGE_INDICATOR,
/// UNLIT. Attributes: 0 position, 1 normal, 2 uv, 3 colour.
extern const char* const MeshVertex;
extern const char* const MeshFragment;
/// Depth only, for the shadow map (attribute 0 position).
extern const char* const DepthVertex;
extern const char* const DepthFragment;
/// Camera-facing particle quads: 0 world position, 1 corner uv, 2 colour.
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;
/// UI quads (shapes, icons, fills, text): 0 position, 1 uv, 2 colour, 3 rect size, 4 shape.
extern const char* const UiVertex;
extern const char* const UiFragment;

}  // namespace engine::GlShaderSources
