// Dragging plugs with the finger: picking up, sliding over the ground, pulling seated plugs out,
// sockets claiming a held plug, and what presses are ignored.
#include "game/Cables/InteractionController.h"

#include <gtest/gtest.h>

#include "DragTestScene.h"
#include "engine/core/Time.h"

using namespace cabletest;
using engine::Vec2;
using engine::Vec3;

namespace {

class InteractionControllerTest : public DragTest {};

void ExpectAt(const CableEndPoint& plug, const Vec3& where, float tolerance = 1e-3f) {
  const Vec3 at = plug.transform().position();
  EXPECT_NEAR(glm::distance(at, where), 0.0f, tolerance)
      << plug.name() << " at (" << at.x << ", " << at.y << ", " << at.z << "), expected (" << where.x << ", "
      << where.y << ", " << where.z << ")";
}

// Counts a socket's onAttached and onRemoved.
struct SocketLog {
  int attached = 0;
  int removed = 0;
  explicit SocketLog(AttachPoint& socket) {
    socket.onAttached.Subscribe([this] { ++attached; });
    socket.onRemoved.Subscribe([this] { ++removed; });
  }
};

}  // namespace

TEST_F(InteractionControllerTest, HeldPlugFollowsTheGroundPointAndGoesHomeWhenLetGo) {
  CableEndPoint& plug = MakeDraggablePlug(scene, "plug", {-2.0f, kPlugHeight, 1.0f}, 3);
  Frames(scene, 1);
  PressOn(plug);
  ASSERT_TRUE(controller->HasObject());
  EXPECT_EQ(controller->cableEndPoint.Get(), &plug);
  ExpectAt(plug, {-2.0f, kPlugHeight, 1.0f});  // the press alone moves nothing
  SlidePlugTo(plug, {3.0f, kPlugHeight, 4.0f});
  ExpectAt(plug, {3.0f, kPlugHeight, 4.0f});
  Lift();
  EXPECT_FALSE(controller->HasObject());
  Frames(scene, 30);
  ExpectAt(plug, {-2.0f, kPlugHeight, 1.0f});
}

TEST_F(InteractionControllerTest, PressesThatFindNoMovablePlugMoveNothing) {
  CableEndPoint& plug = MakeDraggablePlug(scene, "plug", {0.0f, kPlugHeight, 0.0f}, 3);
  CableEndPoint& otherLayer = MakePlug(scene, "plug on another layer", {-3.0f, kPlugHeight, 2.0f}, 3);
  engine::GameObject& crate = scene.CreateGameObject("crate");
  crate.layer = kPlugLayer;
  crate.transform().SetPosition({3.0f, 0.5f, 2.0f});
  crate.AddComponent<engine::BoxCollider>();
  Frames(scene, 1);

  const struct {
    const char* what;
    Vec3 pressAt;
  } cases[] = {
      {"empty ground", {1.5f, 0.0f, -2.0f}},
      {"a collider that is not a plug", {3.0f, 1.0f, 2.0f}},
      {"a plug outside the pick-up layers", otherLayer.transform().position()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Press(ScreenOf(c.pressAt));
    EXPECT_FALSE(controller->HasObject());
    Slide(ScreenOf({-4.0f, 0.0f, 5.0f}));
    Lift();
    ExpectAt(plug, {0.0f, kPlugHeight, 0.0f});
    ExpectAt(otherLayer, {-3.0f, kPlugHeight, 2.0f});
    EXPECT_NEAR(glm::distance(crate.transform().position(), Vec3(3.0f, 0.5f, 2.0f)), 0.0f, 1e-5f);
  }
}

TEST_F(InteractionControllerTest, HeldPlugTouchingAnEmptySocketIsClaimedAndTheHoldEndsWhenItSettles) {
  AttachPoint& socket = MakeSocket(scene, "socket", {2.0f, 0.0f, 3.0f});
  CableEndPoint& plug = MakeDraggablePlug(scene, "plug", {-2.0f, kPlugHeight, 0.0f}, 6);
  Frames(scene, 1);
  PressOn(plug);
  SlidePlugTo(plug, {2.0f, kPlugHeight, 3.0f});
  Frames(scene, 1);  // the contact begins
  ASSERT_EQ(socket.cableEndPoint.Get(), &plug);
  Frames(scene, 17);
  EXPECT_TRUE(controller->HasObject()) << "still held during the first 0.3 s";
  Frames(scene, 1);  // 0.3 s: the plug settles
  EXPECT_FALSE(controller->HasObject());
  EXPECT_FALSE(controller->cableEndPoint);

  Slide(ScreenOf({-5.0f, 0.0f, -3.0f}));  // the finger no longer carries it
  Lift();
  Frames(scene, 40);
  EXPECT_TRUE(plug.isAttached);
  EXPECT_EQ(socket.cableEndPoint.Get(), &plug);
  ExpectAt(plug, socket.connectPoint->position());
}

TEST_F(InteractionControllerTest, PressOnASeatedPlugPullsItOutAtOnceAndItGoesHome) {
  AttachPoint& socket = MakeSocket(scene, "socket", {2.0f, 0.0f, 3.0f});
  CableEndPoint& plug = MakeDraggablePlug(scene, "plug", {-2.0f, kPlugHeight, 0.0f}, 6);
  SocketLog log(socket);
  Frames(scene, 1);
  DragPlugTo(plug, {2.0f, kPlugHeight, 3.0f});
  Frames(scene, 60);
  ASSERT_EQ(socket.cableEndPoint.Get(), &plug);
  ASSERT_EQ(log.removed, 0);

  PressOn(plug);
  EXPECT_EQ(log.removed, 1) << "the socket's listeners are told in the frame of the touch";
  EXPECT_TRUE(socket.isEmpty);
  EXPECT_FALSE(plug.isAttached);
  EXPECT_TRUE(controller->HasObject());
  Lift();  // without moving
  Frames(scene, 30);
  ExpectAt(plug, {-2.0f, kPlugHeight, 0.0f});
  EXPECT_EQ(log.removed, 1);
  EXPECT_EQ(log.attached, 1);
}

// Between the claim and the end of the snap the plug cannot be taken: before 0.3 s it has not
// recorded its socket yet, from 0.3 s to 0.5 s it is locked. The parameter is the press's time
// after the contact, in seconds.
class PressWhileSettlingTest : public DragTest, public ::testing::WithParamInterface<double> {};

TEST_P(PressWhileSettlingTest, IsIgnored) {
  AttachPoint& socket = MakeSocket(scene, "socket", {2.0f, 0.0f, 3.0f});
  CableEndPoint& plug = MakeDraggablePlug(scene, "plug", {-2.0f, kPlugHeight, 0.0f}, 6);
  SocketLog log(socket);
  Frames(scene, 1);
  DragPlugTo(plug, {2.0f, kPlugHeight, 3.0f});  // lifted in the frame of the contact
  ASSERT_EQ(socket.cableEndPoint.Get(), &plug);
  const double contact = engine::Time::Seconds();
  while (engine::Time::Seconds() - contact + 1e-6 < GetParam() - 1.0 / 60.0) Frames(scene, 1);

  PressOn(plug);  // this frame is GetParam() seconds after the contact
  ASSERT_NEAR(engine::Time::Seconds() - contact, GetParam(), 1e-4);
  EXPECT_FALSE(controller->HasObject());
  EXPECT_EQ(controller->cableEndPoint.Get(), &plug) << "found under the finger all the same";
  EXPECT_EQ(socket.cableEndPoint.Get(), &plug);
  EXPECT_EQ(log.removed, 0);
  Slide(ScreenOf({-5.0f, 0.0f, -3.0f}));
  Lift();
  Frames(scene, 60);
  EXPECT_EQ(plug.attached.Get(), &socket);
  EXPECT_TRUE(plug.isAttached);
  ExpectAt(plug, socket.connectPoint->position());
}

INSTANTIATE_TEST_SUITE_P(ClaimedAndLocked, PressWhileSettlingTest, ::testing::Values(0.1, 0.4));

TEST_F(InteractionControllerTest, SecondFingerNeitherStartsNorEndsADrag) {
  CableEndPoint& plug = MakeDraggablePlug(scene, "plug", {-2.0f, kPlugHeight, 0.0f}, 3);
  Frames(scene, 1);

  // A second finger lands on the plug while the first is on the ground.
  Press(ScreenOf({3.0f, 0.0f, 3.0f}), 1);
  PressOn(plug, 2);
  EXPECT_FALSE(controller->HasObject());
  Lift(1);
  Slide(ScreenOf({0.0f, 0.0f, 4.0f}), 2);  // now the only finger, but it did not begin as the first
  EXPECT_FALSE(controller->HasObject());
  Lift(2);
  ExpectAt(plug, {-2.0f, kPlugHeight, 0.0f});

  // A second finger comes and goes while the first holds the plug.
  PressOn(plug, 1);
  ASSERT_TRUE(controller->HasObject());
  Press(ScreenOf({3.0f, 0.0f, 3.0f}), 2);
  Lift(2);
  EXPECT_TRUE(controller->HasObject());
  SlidePlugTo(plug, {1.0f, kPlugHeight, 2.0f}, 6, 1);
  ExpectAt(plug, {1.0f, kPlugHeight, 2.0f});
  Lift(1);
  EXPECT_FALSE(controller->HasObject());
  Frames(scene, 30);
  ExpectAt(plug, {-2.0f, kPlugHeight, 0.0f});
}

// Off the ground the ground point is the world origin, and the plug moves by the difference
// between the origin and the next ground point.
TEST_F(InteractionControllerTest, GroundMissCountsAsTheWorldOrigin) {
  ground->transform().SetPosition({0.0f, -0.5f, 4.0f});
  ground->size = {6.0f, 1.0f, 6.0f};  // x in -3..3, z in 1..7
  CableEndPoint& plug = MakeDraggablePlug(scene, "plug over the edge", {-4.0f, kPlugHeight, -2.0f}, 3);
  Frames(scene, 1);
  PressOn(plug);
  ASSERT_TRUE(controller->HasObject());
  ExpectAt(plug, {-4.0f, kPlugHeight, -2.0f});
  Slide(ScreenOf({1.0f, 0.0f, 3.0f}));
  ExpectAt(plug, {-3.0f, kPlugHeight, 1.0f});
  Slide(ScreenOf({2.0f, 0.0f, 4.0f}));
  ExpectAt(plug, {-2.0f, kPlugHeight, 2.0f});
  Slide(ScreenOf({-6.0f, 0.0f, 0.0f}));  // off the ground again: back by the last ground point
  ExpectAt(plug, {-4.0f, kPlugHeight, -2.0f});
}

TEST_F(InteractionControllerTest, PlugCaughtOnItsWayHomeStaysWithTheFinger) {
  CableEndPoint& plug = MakeDraggablePlug(scene, "plug", {-2.0f, kPlugHeight, 0.0f}, 3);
  Frames(scene, 1);
  DragPlugTo(plug, {2.0f, kPlugHeight, 4.0f});
  Frames(scene, 10);  // a third of the way home
  PressOn(plug);
  ASSERT_TRUE(controller->HasObject());
  SlidePlugTo(plug, {3.0f, kPlugHeight, 1.0f});
  Frames(scene, 30);
  ExpectAt(plug, {3.0f, kPlugHeight, 1.0f});
}

// Every plug the controller held keeps reporting to it. A plug that a socket catches on its way
// home settles there while another plug is held: the held one stays in the finger.
TEST_F(InteractionControllerTest, AnotherPlugSettlingDoesNotDropTheHeldOne) {
  AttachPoint& socket = MakeSocket(scene, "socket on the way home", {0.0f, 0.0f, 2.0f});
  CableEndPoint& wanderer = MakeDraggablePlug(scene, "wanderer", {-2.0f, kPlugHeight, 0.0f}, 3);
  CableEndPoint& held = MakeDraggablePlug(scene, "held", {3.0f, kPlugHeight, -2.0f}, 4);
  Frames(scene, 1);
  PressOn(wanderer);  // round the socket, to a place whose way home lies through it
  SlidePlugTo(wanderer, {-2.0f, kPlugHeight, 4.0f});
  SlidePlugTo(wanderer, {2.0f, kPlugHeight, 4.0f});
  Lift();
  ASSERT_FALSE(wanderer.isAttached);
  PressOn(held);
  Frames(scene, 40);
  ASSERT_EQ(wanderer.attached.Get(), &socket);
  EXPECT_TRUE(controller->HasObject());
  SlidePlugTo(held, {-3.0f, kPlugHeight, 3.0f});
  ExpectAt(held, {-3.0f, kPlugHeight, 3.0f});
  Lift();
  Frames(scene, 30);
  ExpectAt(held, {3.0f, kPlugHeight, -2.0f});
}

TEST_F(InteractionControllerTest, APressBesideAPlugTakesItAndOfTwoPlugsTheNearerWins) {
  // On this 540 x 960 screen at 160 dpi a dp is a pixel: a plug is taken up to 32 px from its
  // head. Two plugs sit 60 px apart on screen.
  CableEndPoint& left = MakeDraggablePlug(scene, "left", {-0.5f, kPlugHeight, 0.0f}, 3);
  const Vec2 leftAt = ScreenOf(left.transform().position());
  const Vec2 across(1.0f, 0.0f);
  const Vec3 rightWorld = GroundUnder(leftAt + across * 60.0f) + Vec3(0.0f, kPlugHeight, 0.0f);
  CableEndPoint& right = MakeDraggablePlug(scene, "right", rightWorld, 5);
  Frames(scene, 1);
  const Vec2 rightAt = ScreenOf(right.transform().position());
  ASSERT_NEAR(glm::distance(leftAt, rightAt), 60.0f, 1.5f);
  const struct {
    const char* what;
    Vec2 press;
    const CableEndPoint* taken;
  } cases[] = {
      {"on the left head", leftAt, &left},
      {"28 px below the left head", leftAt + Vec2(0.0f, -28.0f), &left},
      {"28 px left of the left head", leftAt - across * 28.0f, &left},
      {"40 px left of the left head: too far", leftAt - across * 40.0f, nullptr},
      {"25 px right of the left head (35 from the right)", leftAt + across * 25.0f, &left},
      {"35 px right of the left head (25 from the right)", leftAt + across * 35.0f, &right},
      {"above the right head", rightAt + Vec2(0.0f, 20.0f), &right},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Press(c.press);
    EXPECT_EQ(controller->HasObject(), c.taken != nullptr);
    if (c.taken) {
      EXPECT_EQ(controller->cableEndPoint.Get(), c.taken);
    }
    Lift();
    Frames(scene, 40);  // home again
  }
}
