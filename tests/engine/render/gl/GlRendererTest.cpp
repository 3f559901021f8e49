// The one shader set also compiles as GLSL ES 3.00, the dialect of OpenGL ES 3.0 and WebGL2:
// a desktop-only construct in a shader breaks the browser build, and this catches it here.
#include "engine/render/gl/GlRenderer.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine {
namespace {

TEST(GlRendererTest, TheShaderSetCompilesAsGlslEs300) {
  SdlWindow window;
  WindowOptions options;
  options.offscreen = true;
  std::string error;
  ASSERT_TRUE(window.Open(options, error)) << "needs SDL's offscreen video driver: " << error;
  GlRenderer es;
  GlRenderer::Options o;
  o.glslHeader = GlShaderSources::EsHeader;
  EXPECT_TRUE(es.Initialise(o, error)) << error;
  // Left for after the first frame, the same programs still compile, as a call makes them.
  GlRenderer deferred;
  o.deferPrograms = true;
  EXPECT_TRUE(deferred.Initialise(o, error)) << error;
  EXPECT_TRUE(deferred.FinishPrograms(error)) << error;
  Screen::Set(540, 960, 160.0f);
}

}  // namespace
}  // namespace engine
