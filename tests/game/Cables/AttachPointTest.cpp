// Plugs and sockets: the claim by contact, the attach step, removal, and the order in which their
// callback lists fire.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CableTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Shader.h"

using namespace cabletest;
using engine::Vec3;

namespace {

// Records each callback with the plug's state at that moment.
struct EventLog {
  std::vector<std::string> lines;
  void Watch(AttachPoint& socket, CableEndPoint& plug) {
    socket.onAttached.Subscribe([this, &socket, &plug] {
      lines.push_back("onAttached volt=" + std::to_string(socket.cableEndPoint->volt) + " isAttached=" +
                      std::to_string(plug.isAttached) + " isEmpty=" + std::to_string(socket.isEmpty));
    });
    socket.onRemoved.Subscribe([this, &socket, &plug] {
      lines.push_back("onRemoved empty=" + std::to_string(!socket.cableEndPoint) + " isEmpty=" +
                      std::to_string(socket.isEmpty) + " isAttached=" + std::to_string(plug.isAttached));
    });
    socket.onVoltChanged.Subscribe(
        [this](int v) { lines.push_back("socket.onVoltChanged " + std::to_string(v)); });
    plug.onMoveStateChanged.Subscribe([this, &plug](bool moving) {
      lines.push_back("onMoveStateChanged " + std::to_string(moving) +
                      " canMove=" + std::to_string(plug.canMove) +
                      " t=" + engine::ToString(static_cast<float>(engine::Time::Seconds())));
    });
  }
};

class AttachPointTest : public ::testing::Test {
 protected:
  MemoryStore store;
  engine::Scene scene;
};

}  // namespace

TEST_F(AttachPointTest, ClaimAttachStepAndRemovalFireInOrderWithThePlugStateOfEachMoment) {
  AttachPoint& socket = MakeSocket(scene, "socket", {0.0f, 0.0f, 0.0f});
  CableEndPoint& plug = MakePlug(scene, "plug", {5.0f, 0.0f, 0.0f}, 6);
  EventLog log;
  log.Watch(socket, plug);
  Frames(scene, 1);
  EXPECT_EQ(plug.startPos, Vec3(5.0f, 0.0f, 0.0f));

  plug.transform().SetPosition({0.2f, 0.0f, 0.0f});  // into the trigger volume
  Frames(scene, 1);                                  // the physics pass of this frame sees the contact
  EXPECT_EQ(log.lines, (std::vector<std::string>{"onAttached volt=6 isAttached=0 isEmpty=0"}));
  EXPECT_TRUE(plug.isAttached);
  EXPECT_TRUE(plug.IsSettling());
  EXPECT_EQ(socket.cableEndPoint.Get(), &plug);

  Frames(scene, 17);  // 0.28 s after the claim: the attach step has not run
  EXPECT_FALSE(plug.attached);
  Frames(scene, 1);  // 0.3 s
  ASSERT_EQ(log.lines.size(), 2u);
  EXPECT_EQ(log.lines[1].rfind("onMoveStateChanged 0 canMove=0", 0), 0u) << log.lines[1];
  EXPECT_EQ(plug.attached.Get(), &socket);
  EXPECT_FALSE(plug.canMove);
  Frames(scene, 12);  // 0.5 s: the snap is done and the plug may move again
  EXPECT_TRUE(plug.canMove);
  const Vec3 seat = socket.connectPoint->position();
  EXPECT_NEAR(glm::distance(plug.transform().position(), seat), 0.0f, 1e-4f);
  EXPECT_NEAR(engine::Math::Angle(plug.transform().rotation(), socket.connectPoint->rotation()), 0.0f, 1e-2f);

  plug.UpdateVolt(9);  // relayed within the same call
  EXPECT_EQ(log.lines.back(), "socket.onVoltChanged 9");

  plug.RemoveAttachment();
  EXPECT_EQ(log.lines.back(), "onRemoved empty=1 isEmpty=1 isAttached=1");  // listeners see the socket empty
  EXPECT_FALSE(plug.isAttached);
  EXPECT_EQ(plug.attached.Get(), &socket);  // never cleared
  plug.UpdateVolt(4);
  EXPECT_EQ(log.lines.back().rfind("onRemoved", 0), 0u);  // no relay after removal
}

TEST_F(AttachPointTest, OccupiedSocketsAndSeatedPlugsClaimNothing) {
  AttachPoint& socket = MakeSocket(scene, "socket", {0.0f, 0.0f, 0.0f});
  // Its volume reaches down to the first socket's seat, where a seated plug touches it.
  AttachPoint& other = MakeSocket(scene, "other", {0.0f, 1.2f, 0.0f});
  CableEndPoint& first = MakePlug(scene, "first", {5.0f, 0.0f, 0.0f}, 3);
  CableEndPoint& second = MakePlug(scene, "second", {-5.0f, 0.0f, 0.0f}, 4);
  Frames(scene, 1);
  first.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Frames(scene, 40);
  ASSERT_EQ(socket.cableEndPoint.Get(), &first);
  EXPECT_FALSE(other.cableEndPoint);  // the plug was already claimed when it reached the other volume

  second.transform().SetPosition({0.0f, 0.0f, 0.0f});  // a second plug on the occupied socket
  Frames(scene, 2);
  EXPECT_FALSE(second.isAttached);
  second.ReleaseCable();
  Frames(scene, 31);
  EXPECT_NEAR(glm::distance(second.transform().position(), Vec3(-5.0f, 0.0f, 0.0f)), 0.0f, 1e-4f);
}

TEST_F(AttachPointTest, RemovedPlugCannotBeClaimedForHalfASecondThenIsClaimedAgain) {
  AttachPoint& socket = MakeSocket(scene, "socket", {0.0f, 0.0f, 0.0f});
  CableEndPoint& plug = MakePlug(scene, "plug", {5.0f, 0.0f, 0.0f}, 3);
  Frames(scene, 1);
  plug.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Frames(scene, 40);
  ASSERT_EQ(plug.attached.Get(), &socket);
  plug.RemoveAttachment();  // it stays inside the trigger volume
  EXPECT_FALSE(plug.collider->enabled());
  Frames(scene, 29);
  EXPECT_TRUE(socket.isEmpty);
  EXPECT_FALSE(plug.collider->enabled());
  Frames(scene, 1);  // 0.5 s: the collider is back
  EXPECT_TRUE(plug.collider->enabled());
  Frames(scene, 1);  // its contact begins anew
  EXPECT_EQ(socket.cableEndPoint.Get(), &plug);
}

// The claim marks the plug attached 0.3 s before the plug records its socket. Taking it out in
// that window must still empty the socket that claimed it, and the attach step must not run.
TEST_F(AttachPointTest, PlugTakenOutBeforeItSettledLeavesTheClaimingSocketEmptyAndThePlugFree) {
  AttachPoint& first = MakeSocket(scene, "first", {0.0f, 0.0f, 0.0f});
  AttachPoint& second = MakeSocket(scene, "second", {10.0f, 0.0f, 0.0f});
  CableEndPoint& plug = MakePlug(scene, "plug", {5.0f, 0.0f, 0.0f}, 3);
  Frames(scene, 1);
  plug.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Frames(scene, 40);
  ASSERT_EQ(plug.attached.Get(), &first);
  plug.RemoveAttachment();
  plug.transform().SetPosition({5.0f, 0.0f, 0.0f});
  Frames(scene, 31);  // collider back
  plug.transform().SetPosition({10.0f, 0.0f, 0.0f});
  Frames(scene, 5);  // claimed by the second socket, not settled
  ASSERT_EQ(second.cableEndPoint.Get(), &plug);
  ASSERT_TRUE(plug.IsSettling());
  EXPECT_EQ(plug.attached.Get(), &first);  // the old record

  plug.RemoveAttachment();
  EXPECT_TRUE(second.isEmpty);
  EXPECT_FALSE(second.cableEndPoint);
  EXPECT_TRUE(first.isEmpty);
  EXPECT_FALSE(plug.isAttached);
  EXPECT_TRUE(plug.canMove);
  plug.transform().SetPosition({5.0f, 0.0f, 0.0f});
  Frames(scene, 30);  // past the old attach step's time
  EXPECT_FALSE(plug.isAttached);
  EXPECT_EQ(plug.attached.Get(), &first);
}

TEST_F(AttachPointTest, ActiveMaterialIsCopiedPerAttachmentWithTheTimeAndTurnsFast) {
  AttachPoint& socket = MakeSocket(scene, "socket", {0.0f, 0.0f, 0.0f});
  CableEndPoint& plug = MakePlug(scene, "plug", {5.0f, 0.0f, 0.0f}, 3);
  const auto authored = plug._activeMat;
  const auto idle = plug._renderer->sharedMaterial();
  Frames(scene, 1);
  plug.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Frames(scene, 19);  // the claim, then 0.3 s: the attach step runs in this frame
  ASSERT_EQ(plug.attached.Get(), &socket);
  const auto firstCopy = plug._activeMat;
  EXPECT_NE(firstCopy, authored);
  EXPECT_EQ(plug._renderer->sharedMaterial(), firstCopy);
  EXPECT_EQ(firstCopy->GetVector("_StartTime"), engine::Shader::GetGlobalVector("_Time"));
  EXPECT_EQ(firstCopy->GetInt("isFast"), 0);
  Frames(scene, 62);  // 1.03 s later
  EXPECT_EQ(firstCopy->GetInt("isFast"), 0);
  Frames(scene, 2);  // 1.05 s
  EXPECT_EQ(firstCopy->GetInt("isFast"), 1);

  plug.SetColor({1.0f, 0.5f, 0.0f, 0.2f});
  plug.SetColor({1.0f, 0.5f, 0.0f, 0.2f});  // rgb fresh from the argument, alpha multiplied twice
  const engine::Rgba glow = firstCopy->GetColor("_EmissionColor");
  EXPECT_FLOAT_EQ(glow.r, 3.0f);
  EXPECT_FLOAT_EQ(glow.g, 1.5f);
  EXPECT_FLOAT_EQ(glow.a, 0.5f * 9.0f);

  plug.RemoveAttachment();
  EXPECT_EQ(plug._renderer->sharedMaterial(), idle);
  Frames(scene, 31);
  Frames(scene, 19);  // claimed again (it never left the volume) and attached
  ASSERT_NE(plug._activeMat, firstCopy);
  EXPECT_EQ(plug._activeMat->GetInt("isFast"), 1);  // carried over from the previous copy
}

TEST_F(AttachPointTest, AGlowBeforeTheFirstAttachmentLeavesTheTemplatesMaterialAlone) {
  engine::GameObject& level = scene.CreateTemplate("level");
  CableEndPoint& authored = MakePlug(scene, "output", {0.0f, 0.0f, 0.0f}, 3, ColorType::Red, &level.transform());
  const auto asset = authored._activeMat;
  engine::GameObject& first = scene.Instantiate(level);
  engine::GameObject& second = scene.Instantiate(level);
  CableEndPoint* a = first.GetComponentInChildren<CableEndPoint>();
  CableEndPoint* b = second.GetComponentInChildren<CableEndPoint>();
  a->SetColor({1.0f, 0.0f, 0.0f, 1.0f});
  EXPECT_EQ(asset->GetColor("_EmissionColor"), engine::Rgba(0.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_EQ(b->_activeMat->GetColor("_EmissionColor"), engine::Rgba(0.0f, 0.0f, 0.0f, 0.5f));
  EXPECT_FLOAT_EQ(a->_activeMat->GetColor("_EmissionColor").a, 1.5f);
}

TEST_F(AttachPointTest, ASocketWhosePlugWasDestroyedTakesTheNextOne) {
  AttachPoint& socket = MakeSocket(scene, "socket", {0.0f, 0.0f, 0.0f});
  CableEndPoint& doomed = MakePlug(scene, "doomed", {5.0f, 0.0f, 0.0f}, 3);
  CableEndPoint& next = MakePlug(scene, "next", {-5.0f, 0.0f, 0.0f}, 4);
  Frames(scene, 1);
  doomed.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Frames(scene, 40);
  ASSERT_EQ(socket.cableEndPoint.Get(), &doomed);
  scene.Destroy(doomed.gameObject());
  Frames(scene, 1);
  next.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Frames(scene, 2);
  EXPECT_EQ(socket.cableEndPoint.Get(), &next);
  // A socket authored full, that never held a plug, stays full.
  AttachPoint& full = MakeSocket(scene, "full", {10.0f, 0.0f, 0.0f}, false);
  next.RemoveAttachment();
  Frames(scene, 31);
  next.transform().SetPosition({10.0f, 0.0f, 0.0f});
  Frames(scene, 2);
  EXPECT_FALSE(full.cableEndPoint);
}

// A car whose countdown runs out as the plug arrives hands it back during the snap. The snap
// ends there: left running it would carry the plug on to the seat of the socket it left, where
// the socket claims it again once its collider is back. The snap's end no longer comes to let
// the plug move, so the removal does.
TEST_F(AttachPointTest, ARemovalDuringTheSnapEndsItAndLeavesThePlugMovable) {
  struct Case {
    const char* label;
    int framesAfterClaim;
  };
  const Case cases[] = {{"before the attach step", 6}, {"after the attach step, locked", 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    engine::Scene scene;
    AttachPoint& socket = MakeSocket(scene, "socket", {0.0f, 0.0f, 0.0f});
    CableEndPoint& plug = MakePlug(scene, "plug", {5.0f, 0.0f, 0.0f}, 3);
    Frames(scene, 1);
    plug.transform().SetPosition({0.6f, -0.3f, 0.0f});  // at the edge of the volume, off the seat
    Frames(scene, 1);
    ASSERT_EQ(socket.cableEndPoint.Get(), &plug);
    Frames(scene, c.framesAfterClaim);
    plug.RemoveAttachment();
    const Vec3 where = plug.transform().position();
    EXPECT_TRUE(plug.canMove);
    Frames(scene, 29);  // until its collider is back (it may then be claimed anew where it lies)
    EXPECT_EQ(plug.transform().position(), where);
    EXPECT_TRUE(socket.isEmpty);
    EXPECT_FALSE(plug.isAttached);
    EXPECT_TRUE(plug.canMove);
  }
}

// The plug's record of its socket is never cleared, and a claim comes 0.3 s before the plug
// records its new socket. A removal must empty only the socket that holds this plug now: the
// one it recorded may hold another plug by then, whose socket, box or car would lose it.
TEST_F(AttachPointTest, ARemovalLeavesAnotherPlugInTheSocketThePlugOnceRecorded) {
  AttachPoint& first = MakeSocket(scene, "first", {0.0f, 0.0f, 0.0f});
  AttachPoint& second = MakeSocket(scene, "second", {10.0f, 0.0f, 0.0f});
  CableEndPoint& plug = MakePlug(scene, "plug", {5.0f, 0.0f, 0.0f}, 3);
  CableEndPoint& other = MakePlug(scene, "other", {-5.0f, 0.0f, 0.0f}, 8);
  std::vector<int> relayed;
  first.onVoltChanged.Subscribe([&relayed](int v) { relayed.push_back(v); });
  Frames(scene, 1);
  PlugInto(scene, plug, first);
  Frames(scene, 40);
  plug.RemoveAttachment();
  plug.transform().SetPosition({5.0f, 0.0f, 0.0f});
  PlugInto(scene, other, first);
  Frames(scene, 40);
  ASSERT_EQ(first.cableEndPoint.Get(), &other);
  ASSERT_EQ(plug.attached.Get(), &first);  // the old record

  plug.RemoveAttachment();  // taken out again while free
  Frames(scene, 31);
  PlugInto(scene, plug, second);  // claimed, not yet settled: the record still names the first
  ASSERT_TRUE(plug.IsSettling());
  plug.RemoveAttachment();
  EXPECT_TRUE(second.isEmpty);
  EXPECT_EQ(first.cableEndPoint.Get(), &other);
  EXPECT_FALSE(first.isEmpty);
  other.UpdateVolt(9);
  EXPECT_EQ(relayed, std::vector<int>{9});
}
