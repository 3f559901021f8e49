/*
 * Covers how render components are found and copied. The registry must give the right type for
 * each name, and a template's authored values must reach the object instantiated from it. The copy
 * is then followed through the scene's render system, whose lists hold its components while it
 * lives and are empty once it is destroyed.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

using namespace engine;

TEST(RenderComponents, AreRegisteredUnderTheirNames) {
  const std::pair<const char*, std::type_index> types[] = {{"MeshFilter", typeid(MeshFilter)},
                                                           {"MeshRenderer", typeid(MeshRenderer)},
                                                           {"Camera", typeid(Camera)},
                                                           {"Light", typeid(Light)},
                                                           {"ParticleSystem", typeid(ParticleSystem)}};
  for (const auto& [name, type] : types) {
    const ComponentType* byName = ComponentRegistry::Find(name);
    // An unknown name must stop the test here, since the next lines read through the pointer.
    ASSERT_NE(byName, nullptr) << name;
    EXPECT_EQ(byName->type, type) << name;
    // An entry with the right type but no factory to call would still fail.
    EXPECT_TRUE(byName->create) << name;
  }
}

TEST(RenderComponents, InstantiateCopiesTheAuthoredFields) {
  Scene scene;
  GameObject& templ = scene.CreateTemplate("effect");
  MeshFilter& filter = templ.AddComponent<MeshFilter>();
  filter.shape = MeshShape::Capsule;
  filter.size = Vec3(1.0f, 3.0f, 1.0f);
  Camera& camera = templ.AddComponent<Camera>();
  camera.fieldOfView = 35.0f;
  camera.rect.width = 0.5f;
  camera.clearFlags = CameraClearFlags::Depth;
  Light& light = templ.AddComponent<Light>();
  light.intensity = 0.7f;
  light.color = Rgba(1.0f, 0.9f, 0.8f);
  ParticleSystem& particles = templ.AddComponent<ParticleSystem>();
  // The 40 and the 2 come back below as the burst's count and cycles.
  particles.bursts = {{0.0f, 40, 2, 0.2f}};
  particles.shape.angle = 10.0f;
  particles.material = std::make_shared<Material>("Particle");
  particles.sizeOverLifetime = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);

  GameObject& copy = scene.Instantiate(templ);
  const MeshFilter& f = *copy.GetComponent<MeshFilter>();
  // Exact comparison works for the floats too: they are copied, not recomputed, so no rounding
  // comes in.
  EXPECT_EQ(f.shape, MeshShape::Capsule);
  EXPECT_EQ(f.size, Vec3(1.0f, 3.0f, 1.0f));
  const Camera& c = *copy.GetComponent<Camera>();
  EXPECT_EQ(c.fieldOfView, 35.0f);
  EXPECT_EQ(c.rect.width, 0.5f);
  EXPECT_EQ(c.clearFlags, CameraClearFlags::Depth);
  const Light& l = *copy.GetComponent<Light>();
  EXPECT_EQ(l.intensity, 0.7f);
  EXPECT_EQ(l.color, Rgba(1.0f, 0.9f, 0.8f));
  const ParticleSystem& p = *copy.GetComponent<ParticleSystem>();
  ASSERT_EQ(p.bursts.size(), 1u);
  EXPECT_EQ(p.bursts[0].count, 40);
  EXPECT_EQ(p.bursts[0].cycles, 2);
  EXPECT_EQ(p.shape.angle, 10.0f);
  EXPECT_EQ(p.material, particles.material);  // the shared asset, not a copy
  EXPECT_EQ(p.sizeOverLifetime, particles.sizeOverLifetime);

  // Only the live copy woke up and joined the render system's lists; the template never runs.
  const RenderSystem& system = *scene.FindSystem<RenderSystem>();
  // The template has a camera as well, so a size of 2 would mean it had joined. The assert also
  // guards the index below.
  ASSERT_EQ(system.cameras().size(), 1u);
  // Compared by address: the entry must be the copy's own camera, not one with equal values.
  EXPECT_EQ(system.cameras()[0], &c);
  EXPECT_EQ(system.lights().size(), 1u);
  EXPECT_EQ(system.particleSystems().size(), 1u);
  // The references f, c, l and p must not be used after this; the system outlives the copy, so its
  // lists can still be read.
  scene.DestroyImmediate(copy);
  EXPECT_TRUE(system.cameras().empty());
  EXPECT_TRUE(system.lights().empty());
  EXPECT_TRUE(system.particleSystems().empty());
}
