/*
 * Checks how a camera maps between world, viewport and screen, and which camera counts as the main
 * one. The fixture fixes the screen at 540 by 960 and makes cameras in its own scene; several
 * tests then run over a shared table of poses. Screen and viewport points start at the bottom left
 * and carry the distance along the camera's forward axis in z, which is what lets a screen point
 * be turned back into a world point. The later tests change the screen size, the view rectangle
 * and the aspect limits, and read the results through the same conversions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Compares by straight-line distance, so one tolerance covers all three components together. A NaN
// in either point makes the comparison false and so counts as a failure.
testing::AssertionResult Near(const Vec3& a, const Vec3& b, float tolerance) {
  if (glm::length(a - b) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                     << b.y << ", " << b.z << ")";
}

// Every test here sets the screen it needs and puts the default back.
class CameraTest : public testing::Test {
 protected:
  void SetUp() override { Screen::Set(540, 960, 160.0f); }
  void TearDown() override { Screen::Set(540, 960, 160.0f); }

  // Each call adds another object to the same scene, so cameras from earlier loop passes stay
  // alive beside the new one. The tests use the returned reference and do not look the camera up
  // again. The camera is left untagged, which the test of Camera::main() relies on.
  Camera& MakeCamera(const Vec3& position, const Vec3& euler, bool orthographic = false) {
    GameObject& go = _scene.CreateGameObject("camera");
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    Camera& camera = go.AddComponent<Camera>();
    camera.orthographic = orthographic;
    return camera;
  }

  Scene _scene;
};

struct Pose {
  const char* name;
  Vec3 position;
  Vec3 euler;
  bool orthographic;
};

// The identity pose leaves rotation out of the result, the rolled one turns about three axes at
// once so that a wrong rotation order would show, and the last covers the projection without
// perspective.
const Pose kPoses[] = {
    {"identity", Vec3(0.0f), Vec3(0.0f), false},
    {"game camera", Vec3(0.0f, 12.0f, -8.0f), Vec3(55.0f, 0.0f, 0.0f), false},
    {"turned and rolled", Vec3(3.0f, -1.0f, 2.0f), Vec3(-20.0f, 135.0f, 15.0f), false},
    {"orthographic", Vec3(1.0f, 5.0f, 0.0f), Vec3(90.0f, 30.0f, 0.0f), true},
};

}  // namespace

TEST_F(CameraTest, PointsAheadRightAndAboveLandWhereTheyShould) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    const Camera& camera = MakeCamera(pose.position, pose.euler, pose.orthographic);
    const Transform& t = camera.transform();
    // Ten units straight ahead must land on the middle of the 540 by 960 screen, at (270, 480),
    // whatever the pose.
    const Vec3 ahead = t.position() + t.forward() * 10.0f;

    const Vec3 centre = camera.WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);

    // One unit sideways may move the point only along x, and one unit up only along y. The margin
    // of a whole pixel makes sure that it really moved, and in the right direction.
    const Vec3 right = camera.WorldToScreenPoint(ahead + t.right());
    EXPECT_GT(right.x, centre.x + 1.0f);
    EXPECT_NEAR(right.y, centre.y, 1e-3f);
    const Vec3 above = camera.WorldToScreenPoint(ahead + t.up());
    EXPECT_GT(above.y, centre.y + 1.0f);
    EXPECT_NEAR(above.x, centre.x, 1e-3f);
    // A point behind the camera keeps a negative z, so callers can tell it from one in front.
    const Vec3 behind = camera.WorldToScreenPoint(t.position() - t.forward() * 2.0f);
    EXPECT_NEAR(behind.z, -2.0f, 1e-4f);
  }
}

TEST_F(CameraTest, TheViewEdgesFollowTheFieldOfViewAndTheAspect) {
  Camera& camera = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  camera.fieldOfView = 60.0f;
  // The field of view is the full vertical angle, so half of it, 30 degrees, gives the half
  // height: 10 * tan(30°), about 5.77. The aspect of 0.5625 makes the half width about 3.25. That
  // corner must land on the screen's top right, and its mirror image on the viewport's (0, 0).
  const float halfHeight = 10.0f * std::tan(30.0f * Math::Deg2Rad);
  const float halfWidth = halfHeight * 540.0f / 960.0f;
  EXPECT_TRUE(Near(camera.WorldToScreenPoint(Vec3(halfWidth, halfHeight, 10.0f)), Vec3(540.0f, 960.0f, 10.0f),
                   1e-2f));
  EXPECT_TRUE(Near(camera.WorldToViewportPoint(Vec3(-halfWidth, -halfHeight, 10.0f)), Vec3(0.0f, 0.0f, 10.0f),
                   1e-5f));

  camera.orthographic = true;
  // The orthographic size is half the view's height, so y = 4 lies on the top edge, at viewport y
  // = 1.
  camera.orthographicSize = 4.0f;
  for (const float distance : {1.0f, 50.0f})  // no perspective: the distance does not matter
    EXPECT_TRUE(
        Near(camera.WorldToViewportPoint(Vec3(0.0f, 4.0f, distance)), Vec3(0.5f, 1.0f, distance), 1e-5f));
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    const Camera& camera = MakeCamera(pose.position, pose.euler, pose.orthographic);
    // The last point lies behind the identity camera, so the way back must also work with a
    // negative z.
    const Vec3 worldPoints[] = {Vec3(0.0f, 0.0f, 5.0f), Vec3(4.0f, -2.0f, 20.0f), Vec3(-7.0f, 3.0f, -1.0f)};
    for (const Vec3& p : worldPoints) {
      const Vec3 screen = camera.WorldToScreenPoint(p);
      EXPECT_TRUE(Near(camera.ScreenToWorldPoint(screen), p, 1e-3f));
    }
    // Two of these are corners of the screen. This direction is compared in pixels, hence the
    // looser tolerance.
    const Vec3 screenPoints[] = {Vec3(0.0f, 0.0f, 1.0f), Vec3(540.0f, 960.0f, 30.0f),
                                 Vec3(100.0f, 700.0f, 7.5f)};
    for (const Vec3& s : screenPoints)
      EXPECT_TRUE(Near(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(s)), s, 1e-2f));
  }
}

TEST_F(CameraTest, RaysStartOnTheNearPlaneAndPassThroughTheirPixel) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    const Camera& camera = MakeCamera(pose.position, pose.euler, pose.orthographic);
    const Transform& t = camera.transform();

    const Ray centre = camera.ScreenPointToRay(Vec2(270.0f, 480.0f));
    EXPECT_TRUE(Near(centre.direction, t.forward(), 1e-5f));
    // The origin is on the near plane and not at the camera's position, so distances along the ray
    // are counted from there.
    EXPECT_TRUE(Near(centre.origin, t.position() + t.forward() * camera.nearClipPlane, 1e-4f));

    const Vec2 pixel(40.0f, 900.0f);
    const Ray ray = camera.ScreenPointToRay(pixel);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_GT(glm::dot(ray.direction, t.forward()), 0.0f);
    // Points at several distances along the ray must all project back to the pixel it was made
    // from, in perspective as well as orthographic.
    for (const float along : {0.0f, 5.0f, 40.0f}) {
      const Vec3 s = camera.WorldToScreenPoint(ray.GetPoint(along));
      EXPECT_NEAR(s.x, pixel.x, 1e-2f);
      EXPECT_NEAR(s.y, pixel.y, 1e-2f);
    }
    // Away from the centre the origin still has the near plane's depth along the forward axis, not
    // that distance along the slanted ray.
    EXPECT_NEAR(camera.WorldToScreenPoint(ray.origin).z, camera.nearClipPlane, 1e-4f);
  }
}

TEST_F(CameraTest, TheMatricesAgreeWithThePointConversions) {
  for (const Pose& pose : kPoses) {
    SCOPED_TRACE(pose.name);
    Camera& camera = MakeCamera(pose.position, pose.euler, pose.orthographic);
    // Depth is checked at exactly these two planes below, so they are set here and not left to the
    // defaults.
    camera.nearClipPlane = 0.5f;
    camera.farClipPlane = 100.0f;
    const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vec3 p(2.0f, 1.0f, 9.0f);
    const Vec4 clip = viewProjection * Vec4(p, 1.0f);
    const Vec3 viewport = camera.WorldToViewportPoint(p);
    // After the division by w, clip coordinates run from -1 to 1; halving and adding 0.5 brings
    // them to the viewport's 0 to 1.
    EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);

    // Depth runs from -1 at the near plane to +1 at the far plane, in front of the camera.
    const Transform& t = camera.transform();
    for (const auto& [distance, depth] : {std::pair{0.5f, -1.0f}, std::pair{100.0f, 1.0f}}) {
      const Vec4 c = viewProjection * Vec4(t.position() + t.forward() * distance, 1.0f);
      EXPECT_NEAR(c.z / c.w, depth, 1e-4f);
    }
    // The two matrices must be inverses of each other, so the point comes back unchanged.
    EXPECT_TRUE(
        Near(Vec3(camera.cameraToWorldMatrix() * camera.worldToCameraMatrix() * Vec4(p, 1.0f)), p, 1e-4f));
  }
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessOverridden) {
  Camera& camera = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
  Screen::Set(800, 600, 160.0f);
  EXPECT_FLOAT_EQ(camera.aspect(), 800.0f / 600.0f);
  EXPECT_EQ(camera.pixelWidth(), 800);

  camera.rect = Camera::ViewRect{0.5f, 0.0f, 0.5f, 1.0f};  // the right half of the window
  EXPECT_FLOAT_EQ(camera.aspect(), 400.0f / 600.0f);
  // The rectangle covers x from 400 to 800, so its middle is at 400 + 200 = 600: screen points
  // count from the window's edge, not from the rectangle's.
  EXPECT_NEAR(camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, 5.0f)).x, 600.0f, 1e-3f);

  // A set aspect must survive the change of screen that follows. After the reset, the half-width
  // rectangle counts again: 300 * 0.5 = 150 pixels over 900.
  camera.SetAspect(2.0f);
  Screen::Set(300, 900, 160.0f);
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
  camera.ResetAspect();
  EXPECT_FLOAT_EQ(camera.aspect(), 150.0f / 900.0f);
}

TEST_F(CameraTest, AspectLimitsKeepAPortraitViewOnWideAndTallScreens) {
  Camera& camera = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  camera.fieldOfView = 52.0f;
  camera.maxAspect = 0.75f;
  camera.minAspect = 0.5625f;
  // The right edge of the view ten units away at 9:16, worked out from half the field of view, 26
  // degrees, and the aspect.
  const Vec3 rightEdge(std::tan(26.0f * Math::Deg2Rad) * 0.5625f * 10.0f, 0.0f, 10.0f);
  struct Case {
    int width, height;
    float x, pixelWidth;  // the drawn column
    float fieldOfView;
  };
  // At 1920x1080 the limit of 0.75 gives a column 1080 * 0.75 = 810 wide, starting at (1920 - 810)
  // / 2 = 555. The -1 marks a field of view that is not compared with a number; the check of the
  // right edge covers it instead.
  const Case cases[] = {
      {540, 960, 0.0f, 540.0f, 52.0f},      // the reference: untouched
      {1920, 1080, 555.0f, 810.0f, 52.0f},  // landscape: a 3:4 column in the middle
      {900, 1200, 0.0f, 900.0f, 52.0f},     // 3:4 itself fills the window
      {540, 1170, 0.0f, 540.0f, -1.0f},     // 9:19.5: taller view, same width
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Screen::Set(c.width, c.height, 160.0f);
    EXPECT_FLOAT_EQ(camera.pixelRect().x, c.x);
    EXPECT_FLOAT_EQ(camera.pixelRect().width, c.pixelWidth);
    if (c.fieldOfView > 0.0f) {
      EXPECT_FLOAT_EQ(camera.EffectiveFieldOfView(), c.fieldOfView);
    }
    // The view is never narrower than at 9:16: a point on its right edge there is on screen.
    const Vec3 viewport = camera.WorldToViewportPoint(rightEdge);
    // At 9:16 or narrower the point sits exactly on the edge. In a 3:4 column it falls inside, at
    // about 0.5 + 0.5 * 0.5625 / 0.75 = 0.875. The small allowance keeps rounding from moving the
    // 540x960 case to the other branch.
    if (static_cast<float>(c.width) / static_cast<float>(c.height) <= 0.5625f + 1e-4f)
      EXPECT_NEAR(viewport.x, 1.0f, 1e-4f);
    else
      EXPECT_LT(viewport.x, 1.0f);
    // Screen and world still agree inside the column.
    const Vec3 back = camera.ScreenToWorldPoint(camera.WorldToScreenPoint(Vec3(0.7f, -0.4f, 6.0f)));
    EXPECT_TRUE(Near(back, Vec3(0.7f, -0.4f, 6.0f), 1e-3f));
  }
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  MakeCamera(Vec3(0.0f), Vec3(0.0f));  // untagged
  EXPECT_EQ(Camera::main(), nullptr);

  // The order of creation matters from here on: the disabled and the inactive camera come before
  // the two usable ones, so each becomes the main camera as soon as its own obstacle is removed.
  Camera& disabled = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  disabled.gameObject().tag = "MainCamera";
  disabled.SetEnabled(false);
  Camera& inactive = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  inactive.gameObject().tag = "MainCamera";
  inactive.gameObject().SetActive(false);
  Camera& first = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  first.gameObject().tag = "MainCamera";
  Camera& second = MakeCamera(Vec3(0.0f), Vec3(0.0f));
  second.gameObject().tag = "MainCamera";
  GameObject& templ = _scene.CreateTemplate("camera template");
  templ.tag = "MainCamera";
  templ.AddComponent<Camera>();

  EXPECT_EQ(Camera::main(), &first);
  disabled.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &disabled);
  // Disabled again first, since this camera is older than the inactive one and would still be
  // chosen.
  disabled.SetEnabled(false);
  inactive.gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), &inactive);

  _scene.DestroyImmediate(inactive.gameObject());
  // Destroy, unlike DestroyImmediate above, is followed by a check before any frame has run, so
  // the camera must be passed over from the moment it is marked.
  _scene.Destroy(first.gameObject());
  EXPECT_EQ(Camera::main(), &second);  // a camera on its way out is not the main one
  _scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(Camera::main(), &second);
}
