/*
 * Fills a scene in code with a camera, a sun, a yard of simple shapes, a rope, sparks, a
 * world-space label and a screen HUD, and returns handles to the parts a caller looks up again.
 * Small helpers create one object each, attach its components and return a reference, so the
 * builder can go on setting fields. Order matters in places: parents come before their children,
 * both cable ends before the cable, and the camera before the label that copies its rotation.
 * Colours that the caller also needs are stored in the result first and read from there.
 */
#include "engine/platform/sdl/RenderDemo.h"

// [SECTION] helpers
// [SECTION] world
// [SECTION] UI

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/rope/Rope.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// [SECTION] helpers

std::shared_ptr<Material> MakeMaterial(const char* shader, const Rgba& color) {
  // The shader name also goes into the material's name. The result may be handed to several
  // shapes, as the lot lines and wheels do, and a later change to it then shows on all of them.
  auto m = std::make_shared<Material>(shader);
  m->name = std::string(shader) + " demo";
  m->SetColor(color);
  return m;
}

// Position is local, so it is a world position when no parent is given. The size goes into the
// mesh filter and not the transform's scale, so children keep their own units: a child of a
// 1.4-wide box is not stretched by 1.4.
GameObject& Shape(Scene& scene, const char* name, MeshShape shape, const Vec3& position, const Vec3& size,
                  std::shared_ptr<Material> material, Transform* parent = nullptr) {
  GameObject& go = scene.CreateGameObject(name, parent);
  go.transform().SetLocalPosition(position);
  MeshFilter& filter = go.AddComponent<MeshFilter>();
  filter.shape = shape;
  filter.size = size;
  filter.cornerRadius = 0.18f;
  go.AddComponent<MeshRenderer>().SetSharedMaterial(std::move(material));
  return go;
}

// Both anchors sit on one point, so the rectangle does not stretch with its parent: the size delta
// is its full size and the position is an offset from that point.
RectTransform& UiRect(GameObject& go, const Vec2& anchor, const Vec2& position, const Vec2& size) {
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

Image& UiImage(Scene& scene, const char* name, Transform& parent, const Vec2& anchor, const Vec2& position,
               const Vec2& size, const char* sprite, const Rgba& color) {
  GameObject& go = scene.CreateGameObject(name, &parent);
  UiRect(go, anchor, position, size);
  Image& image = go.AddComponent<Image>();
  image.sprite = sprite;
  image.color = color;
  return image;
}

Text& UiText(Scene& scene, const char* name, Transform& parent, const Vec2& anchor, const Vec2& position,
             const Vec2& size, const char* value, float fontSize, const Rgba& color) {
  GameObject& go = scene.CreateGameObject(name, &parent);
  UiRect(go, anchor, position, size);
  Text& text = go.AddComponent<Text>();
  text.text = value;
  text.fontSize = fontSize;
  text.color = color;
  return text;
}

}  // namespace

// Nothing in the scene is cleared first, so a second call on the same scene adds a second set of
// objects.
RenderDemo BuildRenderDemo(Scene& scene) {
  RenderDemo demo;
  demo.background = Rgba(0.56f, 0.80f, 0.96f, 1.0f);
  demo.buttonColor = Rgba(0.27f, 0.80f, 0.42f, 1.0f);
  demo.ropeColor = Rgba(0.93f, 0.24f, 0.22f, 1.0f);

  // [SECTION] world

  GameObject& cameraObject = scene.CreateGameObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetPosition(Vec3(0.0f, 12.0f, -8.5f));
  // LookAt works from the current position, so the camera has to be placed first.
  cameraObject.transform().LookAt(Vec3(0.0f, 0.0f, 1.2f));
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.fieldOfView = 50.0f;
  camera.backgroundColor = demo.background;
  demo.camera = Ref<Camera>(camera);

  GameObject& sun = scene.CreateGameObject("Sun");
  sun.transform().SetEulerAngles(Vec3(58.0f, 35.0f, 0.0f));
  Light& light = sun.AddComponent<Light>();
  light.color = Rgba(1.0f, 0.97f, 0.9f, 1.0f);
  light.intensity = 0.8f;

  Shape(scene, "Ground", MeshShape::Plane, Vec3(0.0f), Vec3(14.0f, 0.0f, 22.0f),
        MakeMaterial("Standard", Rgba(0.66f, 0.72f, 0.80f, 1.0f)));
  // Painted lot lines.
  auto paint = MakeMaterial("Standard", Rgba(1.0f, 1.0f, 1.0f, 1.0f));
  // The lines stand at x = -0.2, 2.2 and 4.6. Centred at y 0.01 and 0.02 high, they rise just
  // above the ground plane at y 0, so their tops do not fight with it for depth.
  for (int i = 0; i < 3; ++i)
    Shape(scene, "Lot line", MeshShape::Box, Vec3(-0.2f + 2.4f * static_cast<float>(i), 0.01f, 4.4f),
          Vec3(0.12f, 0.02f, 3.4f), paint);

  // A power source with its voltage box and a cable to a plug.
  GameObject& source =
      Shape(scene, "Source", MeshShape::RoundedBox, Vec3(-3.0f, 0.6f, 1.5f), Vec3(1.4f, 1.2f, 1.4f),
            MakeMaterial("Standard", Rgba(1.0f, 0.76f, 0.18f, 1.0f)));
  // The cap is a child of the source: 0.7 is half the source's height (0.6) plus half its own
  // (0.1), which rests it on the top face, at world y 1.3.
  Shape(scene, "Source cap", MeshShape::Cylinder, Vec3(0.0f, 0.7f, 0.0f), Vec3(0.5f, 0.2f, 0.5f),
        MakeMaterial("Standard", Rgba(0.25f, 0.27f, 0.33f, 1.0f)), &source.transform());
  GameObject& plug = Shape(scene, "Plug", MeshShape::Capsule, Vec3(-0.4f, 0.5f, -1.4f),
                           Vec3(0.45f, 1.0f, 0.45f), MakeMaterial("Standard", demo.ropeColor));

  GameObject& cable = scene.CreateGameObject("Cable");
  auto cableMaterial = MakeMaterial("Cable", demo.ropeColor);
  cableMaterial->SetColor("_EmissionColor", Rgba(0.35f, 0.08f, 0.05f, 1.0f));
  cableMaterial->SetVector("_StartTime", Vec4(0.0f));
  cableMaterial->SetInt("isFast", 1);
  cable.AddComponent<MeshRenderer>().SetSharedMaterial(cableMaterial);
  Rope& rope = cable.AddComponent<Rope>();
  rope.particleCount = 20;
  rope.radius = 0.1f;
  // Child 0 is the cap, the only child the source has at this point. A child added to the source
  // before the cap would move the cable's start.
  rope.startAttachment = Ref<Transform>(source.transform().GetChild(0));
  rope.endAttachment = Ref<Transform>(plug.transform());
  // The cap is at (-3.0, 1.3, 1.5) and the plug at (-0.4, 0.5, -1.4), about 3.98 apart. The factor
  // makes the rope about 4.14 long, so it has slack to sag instead of being pulled straight. Both
  // ends must be in their final place before this is measured.
  rope.SetRestLength(glm::length(plug.transform().position() - source.transform().GetChild(0)->position()) *
                     1.04f);
  demo.rope = Ref<Rope>(rope);

  // A combiner box with a tiled texture, a cone and a ball.
  auto tiled = MakeMaterial("Standard", Rgba(0.62f, 0.46f, 0.95f, 1.0f));
  tiled->SetTexture("_MainTex", "");
  tiled->SetTextureScale("_MainTex", Vec2(2.0f, 1.0f));
  // Shapes that stand on the ground have y at half their height: 0.45 for this 0.9 box, 0.55 for
  // the 1.1 cone, 0.45 for the 0.9 ball. Change the two together.
  Shape(scene, "Combiner", MeshShape::RoundedBox, Vec3(-0.6f, 0.45f, 3.4f), Vec3(1.6f, 0.9f, 1.1f), tiled);
  Shape(scene, "Cone", MeshShape::Cone, Vec3(2.6f, 0.55f, 0.6f), Vec3(0.8f, 1.1f, 0.8f),
        MakeMaterial("Standard", Rgba(1.0f, 0.5f, 0.2f, 1.0f)));
  Shape(scene, "Ball", MeshShape::Sphere, Vec3(1.6f, 0.45f, -1.0f), Vec3(0.9f),
        MakeMaterial("Standard", Rgba(1.0f, 0.45f, 0.62f, 1.0f)));

  // A car in its lot: a body filling with colour, wheels, and a charge indicator.
  GameObject& car = scene.CreateGameObject("Car");
  // The car itself has no mesh. It is an origin at ground level, and the parts below are placed
  // relative to it.
  car.transform().SetPosition(Vec3(2.2f, 0.0f, 4.4f));
  auto fill = MakeMaterial("ColorFill", Rgba(0.20f, 0.55f, 1.0f, 1.0f));
  fill->SetFloat("_Cutoff", 0.55f);
  Shape(scene, "Body", MeshShape::RoundedBox, Vec3(0.0f, 0.62f, 0.0f), Vec3(1.6f, 0.8f, 2.8f), fill,
        &car.transform());
  Shape(scene, "Cabin", MeshShape::RoundedBox, Vec3(0.0f, 1.25f, -0.2f), Vec3(1.3f, 0.55f, 1.4f),
        MakeMaterial("Standard", Rgba(0.92f, 0.95f, 1.0f, 1.0f)), &car.transform());
  auto tyre = MakeMaterial("Standard", Rgba(0.16f, 0.17f, 0.2f, 1.0f));
  for (int i = 0; i < 4; ++i) {
    // Bit 0 of the index picks the side and bit 1 the end: 0 gives (-0.8, -0.9), 1 gives (0.8,
    // -0.9), 2 gives (-0.8, 0.9) and 3 gives (0.8, 0.9).
    const float x = (i & 1) ? 0.8f : -0.8f;
    const float z = (i & 2) ? 0.9f : -0.9f;
    GameObject& wheel = Shape(scene, "Wheel", MeshShape::Cylinder, Vec3(x, 0.32f, z),
                              Vec3(0.64f, 0.3f, 0.64f), tyre, &car.transform());
    // A quarter turn about Z lays the cylinder's axis along X, like an axle. Its 0.64 diameter
    // then stands upright, and the centre height of 0.32 puts the tread on the ground.
    wheel.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));
  }
  auto indicator = MakeMaterial("ChargeIndicator", Rgba(0.3f, 1.0f, 0.45f, 1.0f));
  indicator->SetFloat("_VClip", 0.35f);
  // The bar's inner face is at x = -1.03, clear of the wheels, which reach out to -0.95.
  Shape(scene, "Charge", MeshShape::Box, Vec3(-1.1f, 0.9f, 0.0f), Vec3(0.14f, 1.2f, 0.14f), indicator,
        &car.transform());

  // Sparks over the car.
  GameObject& sparksObject = scene.CreateGameObject("Sparks");
  // Sparks and label are not children of the car; they repeat its x and z in world space. Moving
  // the car means moving them too.
  sparksObject.transform().SetPosition(Vec3(2.2f, 1.7f, 4.4f));
  // This turns the object's +Z axis to point straight up.
  sparksObject.transform().SetEulerAngles(Vec3(-90.0f, 0.0f, 0.0f));
  ParticleSystem& sparks = sparksObject.AddComponent<ParticleSystem>();
  sparks.startColor = Rgba(1.0f, 0.9f, 0.3f, 1.0f);
  sparks.startSize = {0.15f, 0.3f};
  sparks.startSpeed = {1.5f, 3.0f};
  sparks.startLifetime = {0.6f, 1.2f};
  sparks.rateOverTime = 40.0f;
  sparks.gravityModifier = 0.4f;
  sparks.shape.angle = 30.0f;
  sparks.shape.radius = 0.2f;
  // The fixed seed and the switched-off automatic one go together, and both have to be set before
  // the restart below for it to use them.
  sparks.randomSeed = 7;
  sparks.autoRandomSeed = false;
  // It started playing when it woke up, seeded from engine::Random; restart it on its own seed
  // so the demo looks the same whatever ran before it.
  sparks.Stop(true);
  sparks.Play();
  demo.sparks = Ref<ParticleSystem>(sparks);

  // A label above the car on a world-space canvas.
  GameObject& labelCanvas = scene.CreateGameObject("Car label");
  RectTransform& labelRect = labelCanvas.AddComponent<RectTransform>();
  labelRect.SetSizeDelta(Vec2(160.0f, 80.0f));
  labelCanvas.transform().SetPosition(Vec3(2.2f, 2.6f, 4.4f));
  // The rotation is copied once, so the label is parallel to the camera's view as built and does
  // not follow later camera turns.
  labelCanvas.transform().SetRotation(cameraObject.transform().rotation());
  // The canvas is laid out in UI units and shrunk to world size: 160 x 80 at 0.012 is 1.92 x 0.96
  // world units.
  labelCanvas.transform().SetLocalScale(Vec3(0.012f));
  Canvas& world = labelCanvas.AddComponent<Canvas>();
  world.renderMode = Canvas::RenderMode::WorldSpace;
  world.worldCamera.transform = Ref<Transform>(cameraObject.transform());
  UiImage(scene, "Volt badge", labelCanvas.transform(), Vec2(0.5f), Vec2(0.0f), Vec2(160.0f, 80.0f),
          "rounded", Rgba(1.0f, 1.0f, 1.0f, 0.95f));
  UiText(scene, "Volt", labelCanvas.transform(), Vec2(0.5f), Vec2(0.0f), Vec2(160.0f, 80.0f), "12V", 56.0f,
         Rgba(0.15f, 0.2f, 0.35f, 1.0f));

  // [SECTION] UI

  GameObject& hud = scene.CreateGameObject("HUD");
  hud.AddComponent<RectTransform>();
  hud.AddComponent<Canvas>().sortingOrder = 1;
  CanvasScaler& scaler = hud.AddComponent<CanvasScaler>();
  // HUD sizes and offsets below are in these reference units. On a 540 x 960 screen both axes give
  // a scale of 0.5, so a 560-wide panel covers 280 pixels.
  scaler.referenceResolution = Vec2(1080.0f, 1920.0f);
  scaler.matchWidthOrHeight = 0.5f;
  Transform& root = hud.transform();

  // Y runs upwards, so offsets from the top anchors are negative to come down into the screen, and
  // x offsets from the right edge are negative too.
  const Vec2 top(0.5f, 1.0f), bottom(0.5f, 0.0f), topRight(1.0f, 1.0f), topLeft(0.0f, 1.0f);
  // Panels are created before the text or icon they carry, because later siblings lie on top.
  UiImage(scene, "Level panel", root, top, Vec2(0.0f, -150.0f), Vec2(560.0f, 150.0f), "rounded",
          Rgba(0.13f, 0.18f, 0.33f, 0.9f));
  demo.levelLabel = Ref<Text>(UiText(scene, "Level", root, top, Vec2(0.0f, -150.0f), Vec2(540.0f, 140.0f),
                                     "LEVEL 7", 88.0f, Rgba(1.0f, 1.0f, 1.0f, 1.0f)));

  UiImage(scene, "Coins panel", root, topRight, Vec2(-170.0f, -300.0f), Vec2(260.0f, 96.0f), "rounded",
          Rgba(1.0f, 1.0f, 1.0f, 0.9f));
  UiImage(scene, "Coin", root, topRight, Vec2(-250.0f, -300.0f), Vec2(76.0f, 76.0f), "coin",
          Rgba(1.0f, 0.78f, 0.15f, 1.0f));
  Text& coins = UiText(scene, "Coins", root, topRight, Vec2(-140.0f, -300.0f), Vec2(150.0f, 90.0f), "250",
                       60.0f, Rgba(0.15f, 0.2f, 0.35f, 1.0f));
  // Left alignment starts the number beside the coin, and more digits extend it to the right, away
  // from the icon.
  coins.alignment = Text::Alignment::MiddleLeft;
  UiImage(scene, "Settings", root, topLeft, Vec2(110.0f, -300.0f), Vec2(96.0f, 96.0f), "gear",
          Rgba(1.0f, 1.0f, 1.0f, 0.95f));

  // The countdown ring: a faint track and the radial fill over it, a bolt inside.
  UiImage(scene, "Ring track", root, Vec2(0.0f, 0.0f), Vec2(170.0f, 520.0f), Vec2(170.0f, 170.0f), "ring",
          Rgba(1.0f, 1.0f, 1.0f, 0.45f));
  Image& radial = UiImage(scene, "Ring", root, Vec2(0.0f, 0.0f), Vec2(170.0f, 520.0f), Vec2(170.0f, 170.0f),
                          "ring", Rgba(1.0f, 0.55f, 0.15f, 1.0f));
  // The fill settings below take effect with the Filled type. An amount of 0.65 shows 234 of the
  // 360 degrees, and the track, which has the same rectangle, shows through in the rest.
  radial.type = Image::Type::Filled;
  radial.fillMethod = Image::FillMethod::Radial360;
  radial.fillOrigin = 2;
  radial.fillAmount = 0.65f;
  demo.radial = Ref<Image>(radial);
  UiImage(scene, "Bolt", root, Vec2(0.0f, 0.0f), Vec2(170.0f, 520.0f), Vec2(90.0f, 90.0f), "bolt",
          Rgba(1.0f, 0.85f, 0.2f, 1.0f));

  // A few icons in a row.
  const char* icons[] = {"hand", "check", "cross", "circle"};
  // Colours pair with the icon names by index, so both arrays need as many entries as the loop
  // below has steps. The positions come out at -390, -295, -200 and -105 from the right edge,
  // leaving 15 units between icons 80 wide.
  const Rgba iconColors[] = {Rgba(1.0f, 0.88f, 0.74f, 1.0f), Rgba(0.27f, 0.8f, 0.42f, 1.0f),
                             Rgba(0.95f, 0.3f, 0.3f, 1.0f), Rgba(0.3f, 0.55f, 1.0f, 1.0f)};
  for (int i = 0; i < 4; ++i)
    UiImage(scene, icons[i], root, Vec2(1.0f, 0.0f), Vec2(-390.0f + 95.0f * static_cast<float>(i), 520.0f),
            Vec2(80.0f, 80.0f), icons[i], iconColors[i]);

  Image& button = UiImage(scene, "Play button", root, bottom, Vec2(0.0f, 230.0f), Vec2(600.0f, 180.0f),
                          "rounded", demo.buttonColor);
  Button& b = button.gameObject().AddComponent<Button>();
  b.targetGraphic = Ref<Graphic>(button);
  // The handle is to the image, not to the Button component on the same object.
  demo.button = Ref<Image>(button);
  // The label is a child of the button's image and centred in it, so it moves along with the
  // button.
  UiText(scene, "Play label", button.transform(), Vec2(0.5f), Vec2(0.0f), Vec2(600.0f, 180.0f), "PLAY", 84.0f,
         Rgba(1.0f, 1.0f, 1.0f, 1.0f));
  return demo;
}

}  // namespace engine
