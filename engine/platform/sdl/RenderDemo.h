#pragma once
// A scene built in code that shows what the renderer draws: a lit low-poly yard with shapes,
// materials of every shader, a cable rope, sparks, and a screen UI with a rounded button, a
// radial fill, icons and text. For trying the window and the renderer, and for their tests.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class Image;
class ParticleSystem;
class Rope;
class Scene;
class Text;

/// Handles to the parts of the demo that tests look for.
struct RenderDemo {
  Ref<Camera> camera;
  Ref<Image> button;     // the rounded "PLAY" button on the overlay canvas
  Ref<Image> radial;     // the radial fill
  Ref<Text> levelLabel;  // "LEVEL 7"
  Ref<Rope> rope;        // the cable
  Ref<ParticleSystem> sparks;
  Rgba background;  // the camera's clear colour
  Rgba buttonColor;
  Rgba ropeColor;
};

/// Builds the demo into `scene` (a camera tagged MainCamera, a sun, objects and UI).
RenderDemo BuildRenderDemo(Scene& scene);

}  // namespace engine
