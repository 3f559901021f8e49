// Trigger contacts of the physics pass: when they begin, persist and end, who hears them, in
// which order, and what a hook may do while they are reported.

#include <gtest/gtest.h>

#include <string>
#include <vector>


#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/engine/support/HeapCounter.h"

using namespace engine;
using namespace physics_test;

namespace {

using Log = std::vector<std::string>;

struct Sweep {
  Scene scene;
  Log log;
  BoxCollider* box = nullptr;
  SphereCollider* ball = nullptr;

  // A static 1x1x1 trigger at the origin, and a ball of radius 0.25 with a kinematic body at x.
  explicit Sweep(float x) {
    box = &AddBox(scene, "box", Vec3(0.0f), Vec3(1.0f), true);
    box->gameObject().AddComponent<Recorder>().log = &log;
    ball = &AddSphere(scene, "ball", Vec3(x, 0.0f, 0.0f), 0.25f, false);
    AddKinematicBody(ball->gameObject());
    ball->gameObject().AddComponent<Recorder>().log = &log;
  }
  Log Frame() {
    log.clear();
    scene.RunFrame(kFrame);
    return log;
  }
};

TEST(TriggerContacts, SphereSweptThroughBoxEntersStaysAndExits) {
  Sweep s(-2.0f);
  int enters = 0;
  int stays = 0;
  int exits = 0;
  bool wasInside = false;
  for (int k = 0; k <= 16; ++k) {
    const float x = -2.0f + 0.25f * static_cast<float>(k);
    s.ball->transform().SetPosition(Vec3(x, 0.0f, 0.0f));
    const bool inside = std::fabs(x) <= 0.5f + 0.25f;  // touching counts
    const Log got = s.Frame();
    Log want;
    if (inside && !wasInside) want = {"box enter ball", "ball enter box"};
    if (inside && wasInside) want = {"box stay ball", "ball stay box"};
    if (!inside && wasInside) want = {"box exit ball", "ball exit box"};
    EXPECT_EQ(got, want) << "x = " << x;
    enters += inside && !wasInside;
    stays += inside && wasInside;
    exits += !inside && wasInside;
    wasInside = inside;
  }
  EXPECT_EQ(enters, 1);
  EXPECT_EQ(stays, 6);
  EXPECT_EQ(exits, 1);
  const auto& stats = s.scene.System<PhysicsWorld>().statistics();
  EXPECT_EQ(stats.enters, 1u);
  EXPECT_EQ(stats.stays, 6u);
  EXPECT_EQ(stats.exits, 1u);
}

// Moves its object to `target` in the Update of frame `onFrame`, like a tween would.
class MoveInUpdate final : public Component {
 public:
  Log* log = nullptr;
  int onFrame = 1;
  Vec3 target{0.0f};

 protected:
  void Update() override {
    ++_frame;
    log->push_back("update " + std::to_string(_frame));
    if (_frame == onFrame) transform().SetPosition(target);
  }

 private:
  int _frame = 0;
};

TEST(TriggerContacts, MoveMadeDuringAFrameIsSeenByTheNextFramesPass) {
  Sweep s(-3.0f);
  auto& mover = s.ball->gameObject().AddComponent<MoveInUpdate>();
  mover.log = &s.log;
  mover.onFrame = 1;
  EXPECT_EQ(s.Frame(), (Log{"update 1"}));
  EXPECT_EQ(s.Frame(), (Log{"box enter ball", "ball enter box", "update 2"}));
}

struct Pairing {
  const char* name;
  bool triggerA;
  bool bodyA;
  bool triggerB;
  bool bodyB;
  bool contact;
};

TEST(TriggerContacts, PairQualifiesOnlyWithATriggerAndABody) {
  const Pairing table[] = {
      {"trigger and static solid", true, false, false, false, false},
      {"trigger and body", true, false, false, true, true},
      {"trigger body and static solid", true, true, false, false, true},
      {"two static triggers", true, false, true, false, false},
      {"trigger and trigger body", true, false, true, true, true},
      {"two solid bodies", false, true, false, true, false},
  };
  for (const Pairing& p : table) {
    Scene scene;
    Log log;
    SphereCollider& a = AddSphere(scene, "a", Vec3(0.0f), 0.5f, p.triggerA);
    SphereCollider& b = AddSphere(scene, "b", Vec3(0.5f, 0.0f, 0.0f), 0.5f, p.triggerB);
    if (p.bodyA) AddKinematicBody(a.gameObject());
    if (p.bodyB) AddKinematicBody(b.gameObject());
    a.gameObject().AddComponent<Recorder>().log = &log;
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, p.contact ? Log{"a enter b"} : Log{}) << p.name;
  }
}

// What the pass keeps from one frame to the next (shapes, attached bodies, the sorted candidates)
// follows every change it is made from: a trigger moved by its parent, resized in place, a body
// added later, a ground-sized trigger among small ones, many movers in a row.
TEST(TriggerContacts, KeptShapesAndBodiesFollowMovesResizesAndNewBodies) {
  Scene scene;
  Log log;
  GameObject& carrier = scene.CreateGameObject("carrier");
  BoxCollider& socket = AddBox(scene, "socket", Vec3(5.0f, 0.0f, 0.0f), Vec3(1.0f), true);
  socket.transform().SetParent(&carrier.transform());
  socket.gameObject().AddComponent<Recorder>().log = &log;
  BoxCollider& ground = AddBox(scene, "ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(400.0f, 0.2f, 400.0f), true);
  ground.gameObject().AddComponent<Recorder>().log = &log;
  SphereCollider& plug = AddSphere(scene, "plug", Vec3(0.0f), 0.25f, false);
  AddKinematicBody(plug.gameObject());
  // A row of other movers far away, so that the ground is far longer than a mover.
  for (int i = 0; i < 20; ++i) {
    SphereCollider& other = AddSphere(scene, "other", Vec3(100.0f + static_cast<float>(i), 5.0f, 0.0f), 0.25f, false);
    AddKinematicBody(other.gameObject());
  }
  scene.RunFrame(kFrame);
  EXPECT_EQ(log, Log{}) << "the plug lies between the ground and the socket";

  // The parent moves the socket onto the plug.
  carrier.transform().SetPosition(Vec3(-5.0f, 0.0f, 0.0f));
  log.clear();
  scene.RunFrame(kFrame);
  EXPECT_EQ(log, Log{"socket enter plug"});

  // The ground grows in place until it reaches the plug.
  ground.size = Vec3(400.0f, 1.0f, 400.0f);
  log.clear();
  scene.RunFrame(kFrame);
  EXPECT_EQ(log, (Log{"socket stay plug", "ground enter plug"}));

  // A static solid given a body later is a mover from the next pass on.
  BoxCollider& crate = AddBox(scene, "crate", Vec3(0.0f, 0.0f, 20.0f), Vec3(1.0f), false);
  crate.gameObject().AddComponent<Recorder>().log = &log;
  scene.RunFrame(kFrame);
  AddKinematicBody(crate.gameObject());
  log.clear();
  scene.RunFrame(kFrame);
  EXPECT_EQ(log, (Log{"socket stay plug", "ground stay plug", "ground enter crate", "crate enter ground"}));
}

TEST(TriggerContacts, BodyOnAnAncestorCountsAndHearsOnce) {
  Scene scene;
  Log log;
  AddBox(scene, "socket", Vec3(0.0f), Vec3(1.0f), true).gameObject().AddComponent<Recorder>().log = &log;
  GameObject& plug = scene.CreateGameObject("plug");
  AddKinematicBody(plug).gameObject().AddComponent<Recorder>().log = &log;
  SphereCollider& tip = AddSphere(scene, "tip", Vec3(0.0f), 0.2f, false, &plug.transform());
  tip.gameObject().AddComponent<Recorder>().log = &log;
  // A collider on the body's own object: that object is told once.
  plug.AddComponent<SphereCollider>().radius = 0.2f;
  scene.RunFrame(kFrame);
  EXPECT_EQ(log, (Log{"socket enter tip", "tip enter socket", "plug enter socket", "socket enter plug",
                      "plug enter socket"}));

  // Two colliders of one body never touch each other.
  Scene other;
  Log log2;
  GameObject& car = other.CreateGameObject("car");
  AddKinematicBody(car);
  AddSphere(other, "door", Vec3(0.0f), 0.5f, true, &car.transform())
      .gameObject()
      .AddComponent<Recorder>()
      .log = &log2;
  AddSphere(other, "seat", Vec3(0.0f), 0.5f, false, &car.transform());
  other.RunFrame(kFrame);
  EXPECT_TRUE(log2.empty());
}

TEST(TriggerContacts, LayerMatrixDecidesWhichLayersTouch) {
  Sweep s(0.0f);
  s.box->gameObject().layer = 8;
  s.ball->gameObject().layer = 9;
  PhysicsWorld& world = s.scene.System<PhysicsWorld>();
  world.IgnoreLayerCollision(8, 10);
  EXPECT_EQ(s.Frame().size(), 2u) << "another pair of layers is ignored";
  world.IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(world.GetIgnoreLayerCollision(8, 9));
  EXPECT_EQ(s.Frame(), (Log{"box exit ball", "ball exit box"}));
  EXPECT_EQ(s.Frame(), Log{});
  world.IgnoreLayerCollision(8, 9, false);
  EXPECT_EQ(s.Frame(), (Log{"box enter ball", "ball enter box"}));
}

TEST(TriggerContacts, SwitchedOffEndsContactAndSwitchedOnBeginsAnother) {
  Sweep s(0.0f);
  EXPECT_EQ(s.Frame().size(), 2u);
  s.ball->SetEnabled(false);
  EXPECT_EQ(s.scene.System<PhysicsWorld>().contactCount(), 0u);
  EXPECT_EQ(s.Frame(), (Log{"box exit ball", "ball exit box"})) << "exit comes with the next pass";
  EXPECT_EQ(s.Frame(), Log{});
  s.ball->SetEnabled(true);
  EXPECT_EQ(s.Frame(), (Log{"box enter ball", "ball enter box"}));
  // Off and on again between two passes: the old contact ends and a new one begins.
  s.ball->SetEnabled(false);
  s.ball->SetEnabled(true);
  EXPECT_EQ(s.Frame(), (Log{"box exit ball", "ball exit box", "box enter ball", "ball enter box"}));
  EXPECT_EQ(s.Frame(), (Log{"box stay ball", "ball stay box"}));
}

// Switching many colliders off leaves holes in the world's list that are closed later; those left
// on, and those switched on again (back in their own place), go on reporting in creation order.
TEST(TriggerContacts, ManySwitchedOffAndSomeBackOnKeepTheRestReporting) {
  Scene scene;
  Log log;
  std::vector<BoxCollider*> boxes;
  std::vector<SphereCollider*> balls;
  constexpr int kPairs = 40;
  for (int i = 0; i < kPairs; ++i) {
    const Vec3 at(3.0f * static_cast<float>(i), 0.0f, 0.0f);
    boxes.push_back(&AddBox(scene, "box" + std::to_string(i), at, Vec3(1.0f), true));
    boxes.back()->gameObject().AddComponent<Recorder>().log = &log;
    SphereCollider& ball = AddSphere(scene, "ball" + std::to_string(i), at, 0.25f, false);
    AddKinematicBody(ball.gameObject());
    balls.push_back(&ball);
  }
  PhysicsWorld& world = scene.System<PhysicsWorld>();
  scene.RunFrame(kFrame);
  EXPECT_EQ(world.contactCount(), static_cast<size_t>(kPairs));
  // Every ball but the last five off, and ten boxes: more than half the list becomes holes.
  for (int i = 0; i < kPairs - 5; ++i) balls[static_cast<size_t>(i)]->SetEnabled(false);
  for (int i = 10; i < 20; ++i) boxes[static_cast<size_t>(i)]->SetEnabled(false);
  EXPECT_EQ(world.colliderCount(), 35u);
  log.clear();
  scene.RunFrame(kFrame);
  EXPECT_EQ(log.size(), static_cast<size_t>(kPairs)) << "35 exits and 5 stays";
  // Two back on: each enters again, in creation order with the stays.
  balls[3]->SetEnabled(true);
  balls[20]->SetEnabled(true);
  EXPECT_EQ(world.colliderCount(), 37u);
  log.clear();
  scene.RunFrame(kFrame);
  EXPECT_EQ(log, (Log{"box3 enter ball3", "box20 enter ball20", "box35 stay ball35", "box36 stay ball36",
                      "box37 stay ball37", "box38 stay ball38", "box39 stay ball39"}));
  // Off again, and on again in the same frame: the old contact ends, a new one begins.
  balls[3]->SetEnabled(false);
  balls[3]->SetEnabled(true);
  log.clear();
  scene.RunFrame(kFrame);
  EXPECT_EQ(log.front(), "box3 exit ball3");
  EXPECT_EQ(log[1], "box3 enter ball3");
}

// A body switched off and on again many times is stepped once a pass, and not at all while off.
TEST(Bodies, SwitchedOffAndOnIsSteppedOnceAPass) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("prop");
  Rigidbody& body = go.AddComponent<Rigidbody>();
  body.useGravity = false;
  body.velocity = Vec3(60.0f, 0.0f, 0.0f);  // one unit a frame
  scene.RunFrame(kFrame);
  EXPECT_NEAR(go.transform().position().x, 1.0f, 1e-4f);
  for (int i = 0; i < 50; ++i) {
    body.SetEnabled(false);
    body.SetEnabled(true);
  }
  scene.RunFrame(kFrame);
  EXPECT_NEAR(go.transform().position().x, 2.0f, 1e-4f);
  body.SetEnabled(false);
  scene.RunFrame(kFrame);
  EXPECT_NEAR(go.transform().position().x, 2.0f, 1e-4f);
}

// A class that has only some of the trigger hooks hears those, every time, however often the
// others were passed over.
TEST(TriggerContacts, ComponentWithOnlySomeHooksHearsThoseEveryTime) {
  struct EnterCounter final : Component {
    int enters = 0;
    void OnTriggerEnter(Collider& other) override {
      (void)other;
      ++enters;
    }
  };
  Sweep s(0.0f);
  EnterCounter& counter = s.box->gameObject().AddComponent<EnterCounter>();
  for (int round = 0; round < 3; ++round) {
    s.ball->transform().SetPosition(Vec3(0.0f));
    s.Frame();
    s.Frame();  // a stay
    s.ball->transform().SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    s.Frame();  // an exit
  }
  EXPECT_EQ(counter.enters, 3);
}

TEST(TriggerContacts, DeactivatedObjectEndsContactsAndHearsNothing) {
  Sweep s(0.0f);
  s.Frame();
  s.ball->gameObject().SetActive(false);
  EXPECT_EQ(s.Frame(), (Log{"box exit ball"}));
  s.ball->gameObject().SetActive(true);
  EXPECT_EQ(s.Frame(), (Log{"box enter ball", "ball enter box"}));
}

TEST(TriggerContacts, DestroyedColliderEndsContactsWithoutExit) {
  Sweep s(0.0f);
  s.Frame();
  s.scene.Destroy(s.ball->gameObject());
  // Destruction waits for the end of the frame, but the ball's components are on their way out.
  EXPECT_EQ(s.Frame(), (Log{"box stay ball"}));
  EXPECT_EQ(s.Frame(), Log{});
  EXPECT_EQ(s.scene.System<PhysicsWorld>().contactCount(), 0u);
}

TEST(TriggerContacts, ReportsFollowCreationOrderOfColliders) {
  Scene scene;
  Log log;
  for (const char* name : {"t1", "t2", "t3"})
    AddBox(scene, name, Vec3(0.0f), Vec3(1.0f), true).gameObject().AddComponent<Recorder>().log = &log;
  SphereCollider& ball = AddSphere(scene, "ball", Vec3(0.0f), 0.3f, false);
  AddKinematicBody(ball.gameObject());
  // Created after the ball: pairs are ordered by their lower creation index, then the higher.
  AddBox(scene, "t4", Vec3(0.0f), Vec3(1.0f), true).gameObject().AddComponent<Recorder>().log = &log;
  scene.RunFrame(kFrame);
  EXPECT_EQ(log, (Log{"t1 enter ball", "t2 enter ball", "t3 enter ball", "t4 enter ball"}));
}

// On enter: destroys (deferred or at once) the object it touched, or switches off a collider.
class Wrecker final : public Component {
 public:
  enum class Action { Destroy, DestroyImmediate, DisableVictim };
  Log* log = nullptr;
  Action action = Action::Destroy;
  Ref<Collider> victim;
  bool armed = true;  // acts on the first enter only

 protected:
  void OnTriggerEnter(Collider& other) override {
    log->push_back(name() + " enter " + other.name());
    if (!armed) return;
    armed = false;
    if (action == Action::Destroy) scene().Destroy(other.gameObject());
    if (action == Action::DestroyImmediate) scene().DestroyImmediate(other.gameObject());
    if (action == Action::DisableVictim && victim) victim->SetEnabled(false);
  }
};

TEST(TriggerContacts, HookMayDestroyOrSwitchOffCollidersWhileReporting) {
  struct Case {
    const char* name;
    Wrecker::Action action;
    Log firstFrame;
    Log secondFrame;
  };
  const Case table[] = {
      // a is being destroyed: its own components are no longer told.
      {"destroy",
       Wrecker::Action::Destroy,
       {"trap enter a", "trap enter b", "b enter trap"},
       {"trap stay b", "b stay trap"}},
      {"destroy at once",
       Wrecker::Action::DestroyImmediate,
       {"trap enter a", "trap enter b", "b enter trap"},
       {"trap stay b", "b stay trap"}},
      // b is switched off before its pair is reported: no enter, and so no exit either.
      {"switch off the next",
       Wrecker::Action::DisableVictim,
       {"trap enter a", "a enter trap"},
       {"trap stay a", "a stay trap"}},
  };
  for (const Case& c : table) {
    Scene scene;
    Log log;
    BoxCollider& trap = AddBox(scene, "trap", Vec3(0.0f), Vec3(2.0f), true);
    Wrecker& wrecker = trap.gameObject().AddComponent<Wrecker>();
    wrecker.log = &log;
    wrecker.action = c.action;
    SphereCollider& a = AddSphere(scene, "a", Vec3(0.0f), 0.3f, false);
    SphereCollider& b = AddSphere(scene, "b", Vec3(0.2f, 0.0f, 0.0f), 0.3f, false);
    for (SphereCollider* s : {&a, &b}) {
      AddKinematicBody(s->gameObject());
      s->gameObject().AddComponent<Recorder>().log = &log;
    }
    wrecker.victim = Ref<Collider>(b);
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, c.firstFrame) << c.name;
    log.clear();
    trap.gameObject().AddComponent<Recorder>().log = &log;
    scene.RunFrame(kFrame);
    EXPECT_EQ(log, c.secondFrame) << c.name;
  }
}

TEST(TriggerContacts, SteadyFramesAllocateNothing) {
  Scene scene;
  Log log;
  for (int i = 0; i < 20; ++i)
    AddBox(scene, "gate", Vec3(static_cast<float>(i) * 2.0f, 0.0f, 0.0f), Vec3(1.0f), true);
  std::vector<SphereCollider*> balls;
  for (int i = 0; i < 20; ++i) {
    balls.push_back(
        &AddSphere(scene, "ball", Vec3(static_cast<float>(i) * 2.0f - 1.0f, 0.0f, 0.0f), 0.3f, false));
    AddKinematicBody(balls.back()->gameObject());
  }
  CapsuleCollider& capsule = scene.CreateGameObject("capsule").AddComponent<CapsuleCollider>();
  capsule.isTrigger = true;
  const auto moveAll = [&](int frame) {
    for (SphereCollider* b : balls)
      b->transform().Translate(Vec3(frame % 40 < 20 ? 0.1f : -0.1f, 0.0f, 0.0f));
  };
  // Warm up: every list grows to the size it needs once.
  for (int f = 0; f < 40; ++f) {
    moveAll(f);
    scene.RunFrame(kFrame);
  }
  const uint64_t before = scene.System<PhysicsWorld>().statistics().enters;
  const size_t allocations = enginetest::HeapAllocations();
  for (int f = 0; f < 40; ++f) {
    moveAll(f);
    scene.RunFrame(kFrame);
  }
  EXPECT_EQ(enginetest::HeapAllocations() - allocations, 0u);
  EXPECT_GT(scene.System<PhysicsWorld>().statistics().enters, before) << "contacts did change meanwhile";
}

}  // namespace
