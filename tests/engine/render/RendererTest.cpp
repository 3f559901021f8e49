#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Scene.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

TEST(Renderer, MaterialMakesOneOwnCopyAndLeavesTheSharedAssetAlone) {
  Scene scene;
  auto asset = std::make_shared<Material>("Cable");
  asset->SetFloat("_Cutoff", 0.2f);
  MeshRenderer& a = scene.CreateGameObject("a").AddComponent<MeshRenderer>();
  MeshRenderer& b = scene.CreateGameObject("b").AddComponent<MeshRenderer>();
  a.SetSharedMaterial(asset);
  b.SetSharedMaterial(asset);

  const std::shared_ptr<Material> own = a.material();
  ASSERT_TRUE(own);
  EXPECT_NE(own, asset);
  EXPECT_EQ(own->GetFloat("_Cutoff"), 0.2f);  // a copy of the asset's values
  EXPECT_EQ(a.sharedMaterial(), own);         // the copy took the asset's place on this renderer
  EXPECT_EQ(a.material(), own);               // and is returned again, not copied again
  own->SetFloat("_Cutoff", 0.9f);
  EXPECT_EQ(asset->GetFloat("_Cutoff"), 0.2f);
  EXPECT_EQ(b.sharedMaterial(), asset);

  // A newly assigned shared material is copied again on the next request.
  auto burned = std::make_shared<Material>("Burned");
  a.SetSharedMaterial(burned);
  EXPECT_EQ(a.sharedMaterial(), burned);
  const std::shared_ptr<Material> second = a.material();
  EXPECT_NE(second, burned);
  EXPECT_NE(second, own);
  EXPECT_EQ(second->shader, "Burned");

  // SetMaterial takes the given material as the renderer's own, as it is.
  auto active = std::make_shared<Material>(*asset);
  b.SetMaterial(active);
  EXPECT_EQ(b.material(), active);

  // No material at all: the renderer's own one is a fresh default.
  MeshRenderer& c = scene.CreateGameObject("c").AddComponent<MeshRenderer>();
  ASSERT_TRUE(c.material());
  EXPECT_EQ(c.sharedMaterial(), c.material());
}

TEST(Renderer, InstantiateKeepsTheSharedAssetButNotTheOwnCopy) {
  Scene scene;
  auto asset = std::make_shared<Material>("Body");
  GameObject& templ = scene.CreateTemplate("car");
  templ.AddComponent<MeshRenderer>().SetSharedMaterial(asset);

  GameObject& first = scene.Instantiate(templ);
  MeshRenderer& r1 = *first.GetComponent<MeshRenderer>();
  EXPECT_EQ(r1.sharedMaterial(), asset);

  // A clone of a live object that has its own copy shows that copy, but takes its own on request.
  const std::shared_ptr<Material> own1 = r1.material();
  MeshRenderer& r2 = *scene.Instantiate(first).GetComponent<MeshRenderer>();
  EXPECT_EQ(r2.sharedMaterial(), own1);
  EXPECT_NE(r2.material(), own1);
  EXPECT_EQ(r1.material(), own1);
}

TEST(Renderer, WorldBoundsEncloseTheRotatedScaledBox) {
  Scene scene;
  struct Case {
    MeshShape shape;
    Vec3 center;
    Vec3 size;
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
  };
  const Case cases[] = {
      {MeshShape::Box, Vec3(0.0f), Vec3(2.0f, 1.0f, 1.0f), Vec3(10.0f, 0.0f, 0.0f), Vec3(0.0f), Vec3(1.0f)},
      {MeshShape::Box, Vec3(0.0f), Vec3(2.0f, 1.0f, 1.0f), Vec3(10.0f, 0.0f, 0.0f), Vec3(0.0f, 90.0f, 0.0f),
       Vec3(1.0f, 2.0f, 3.0f)},
      {MeshShape::RoundedBox, Vec3(0.5f, 0.0f, -1.0f), Vec3(1.0f, 2.0f, 3.0f), Vec3(-2.0f, 1.0f, 4.0f),
       Vec3(30.0f, 45.0f, 10.0f), Vec3(2.0f, 0.5f, 1.0f)},
      {MeshShape::Cylinder, Vec3(0.0f, 1.0f, 0.0f), Vec3(1.0f, 2.0f, 1.0f), Vec3(0.0f),
       Vec3(0.0f, 0.0f, 90.0f), Vec3(1.0f)},
      {MeshShape::Plane, Vec3(0.0f), Vec3(4.0f, 9.0f, 2.0f), Vec3(0.0f, 3.0f, 0.0f), Vec3(0.0f, 45.0f, 0.0f),
       Vec3(1.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumToString(c.shape));
    GameObject& go = scene.CreateGameObject("box");
    MeshFilter& filter = go.AddComponent<MeshFilter>();
    filter.shape = c.shape;
    filter.center = c.center;
    filter.size = c.size;
    MeshRenderer& renderer = go.AddComponent<MeshRenderer>();
    go.transform().SetPosition(c.position);
    go.transform().SetEulerAngles(c.euler);
    go.transform().SetLocalScale(c.scale);

    // Reference: the eight corners of the local box through the transform.
    const Bounds local = renderer.localBounds();
    Bounds expected(go.transform().TransformPoint(local.min()), Vec3(0.0f));
    for (int i = 0; i < 8; ++i) {
      const Vec3 corner(i & 1 ? local.max().x : local.min().x, i & 2 ? local.max().y : local.min().y,
                        i & 4 ? local.max().z : local.min().z);
      expected.Encapsulate(go.transform().TransformPoint(corner));
    }
    const Bounds world = renderer.bounds();
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(world.min()[axis], expected.min()[axis], 1e-4f) << "axis " << axis;
      EXPECT_NEAR(world.max()[axis], expected.max()[axis], 1e-4f) << "axis " << axis;
    }
  }
  // The quarter turn case worked out by hand: +90 degrees about Y sends local X along world Z.
  GameObject& turned = scene.CreateGameObject("turned");
  turned.AddComponent<MeshFilter>().size = Vec3(2.0f, 1.0f, 1.0f);
  MeshRenderer& r = turned.AddComponent<MeshRenderer>();
  turned.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  turned.transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
  turned.transform().SetLocalScale(Vec3(1.0f, 2.0f, 3.0f));
  const Bounds b = r.bounds();
  EXPECT_NEAR(b.center.x, 10.0f, 1e-5f);
  EXPECT_NEAR(b.extents.x, 1.5f, 1e-5f);
  EXPECT_NEAR(b.extents.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f);
}

TEST(Renderer, LocalBoundsComeFromTheMeshWhenThereIsOne) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("custom");
  MeshFilter& filter = go.AddComponent<MeshFilter>();
  MeshRenderer& renderer = go.AddComponent<MeshRenderer>();
  filter.size = Vec3(5.0f);
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {Vec3(-1.0f, 0.0f, 0.0f), Vec3(3.0f, 2.0f, 0.0f), Vec3(0.0f, 0.0f, 4.0f)};
  mesh->triangles = {0, 1, 2};
  mesh->RecalculateBounds();
  filter.mesh = mesh;
  EXPECT_EQ(renderer.localBounds().min(), Vec3(-1.0f, 0.0f, 0.0f));
  EXPECT_EQ(renderer.localBounds().max(), Vec3(3.0f, 2.0f, 4.0f));

  // Without a MeshFilter there is nothing to draw: an empty box at the object.
  GameObject& bare = scene.CreateGameObject("bare");
  bare.transform().SetPosition(Vec3(1.0f, 2.0f, 3.0f));
  const Bounds empty = bare.AddComponent<MeshRenderer>().bounds();
  EXPECT_EQ(empty.center, Vec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(empty.extents, Vec3(0.0f));
}
