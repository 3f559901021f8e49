// The frame order and lifecycle of the object model, pinned with a recorded event log.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Records every hook it receives as "<name>.<Hook>"; optional actions run inside chosen hooks.
class Recorder : public Component {
 public:
  std::string label = "r";
  std::function<void(Recorder&)> onAwake;
  std::function<void(Recorder&)> onStart;
  std::function<void(Recorder&)> onUpdate;

 protected:
  void Awake() override {
    g_log.push_back(label + ".Awake");
    if (onAwake) onAwake(*this);
  }
  void OnEnable() override { g_log.push_back(label + ".OnEnable"); }
  void OnDisable() override { g_log.push_back(label + ".OnDisable"); }
  void Start() override {
    g_log.push_back(label + ".Start");
    if (onStart) onStart(*this);
  }
  void Update() override {
    g_log.push_back(label + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { g_log.push_back(label + ".LateUpdate"); }
  void OnDestroy() override { g_log.push_back(label + ".OnDestroy"); }
};

Recorder& AddRecorder(Scene& scene, const std::string& label, Transform* parent = nullptr) {
  GameObject& go = scene.CreateGameObject(label, parent);
  // Set the label before Awake runs: construct detached, then add.
  auto r = std::make_unique<Recorder>();
  r->label = label;
  return static_cast<Recorder&>(go.AddComponent(std::move(r)));
}

constexpr float kFrame = 1.0f / 60.0f;

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
};

using Log = std::vector<std::string>;

}  // namespace

TEST_F(SceneTest, HooksRunInFrameOrderAndObjectsCreatedInHooksStartAtTheRightFrame) {
  Scene scene;
  Recorder& a = AddRecorder(scene, "a");
  a.onStart = [&](Recorder&) { AddRecorder(scene, "fromStart"); };
  int updates = 0;
  a.onUpdate = [&](Recorder&) {
    if (++updates == 1) AddRecorder(scene, "fromUpdate");
  };
  EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable"}));  // Awake and OnEnable inside AddComponent
  g_log.clear();

  scene.RunFrame(kFrame);
  // Created in Start: starts in the same pass and updates this frame. Created in Update: awakes
  // at once, but starts and updates only next frame.
  EXPECT_EQ(g_log, (Log{"a.Start", "fromStart.Awake", "fromStart.OnEnable", "fromStart.Start", "a.Update",
                        "fromUpdate.Awake", "fromUpdate.OnEnable", "fromStart.Update", "a.LateUpdate",
                        "fromStart.LateUpdate"}));
  g_log.clear();

  scene.RunFrame(kFrame);
  EXPECT_EQ(g_log, (Log{"fromUpdate.Start", "a.Update", "fromStart.Update", "fromUpdate.Update", "a.LateUpdate",
                        "fromStart.LateUpdate", "fromUpdate.LateUpdate"}));
}

TEST_F(SceneTest, ObjectCreatedInAwakeAwakesInsideTheOuterCreation) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("outer");
  auto r = std::make_unique<Recorder>();
  r->label = "outer";
  r->onAwake = [&](Recorder&) { AddRecorder(scene, "inner"); };
  go.AddComponent(std::move(r));
  EXPECT_EQ(g_log, (Log{"outer.Awake", "inner.Awake", "inner.OnEnable", "outer.OnEnable"}));
  g_log.clear();
  scene.RunFrame(kFrame);
  EXPECT_EQ(g_log.front(), "outer.Start");  // creation order: outer was added first
}

TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesHandles) {
  Scene scene;
  Recorder& a = AddRecorder(scene, "a");
  Recorder& b = AddRecorder(scene, "b");
  Recorder& child = AddRecorder(scene, "child", &b.transform());
  Ref<Recorder> refB(b);
  Ref<GameObject> refChildObject(child.gameObject());
  scene.RunFrame(kFrame);
  g_log.clear();

  a.onUpdate = [&](Recorder&) { scene.Destroy(b.gameObject()); };
  scene.RunFrame(kFrame);
  // b was asked to go during a's Update: it is skipped from then on, gets OnDisable/OnDestroy in
  // the flush, and its child goes with it.
  EXPECT_EQ(g_log, (Log{"a.Update", "a.LateUpdate", "b.OnDisable", "child.OnDisable", "b.OnDestroy",
                        "child.OnDestroy"}));
  EXPECT_FALSE(refB);
  EXPECT_FALSE(refChildObject);
  EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(SceneTest, HandleStaysValidUntilTheFlushAndNeverAnswersForALaterObject) {
  Scene scene;
  GameObject& go = scene.CreateGameObject("x");
  Ref<GameObject> ref(go);
  scene.Destroy(go);
  EXPECT_EQ(ref.Get(), &go);  // still there during the frame
  scene.FlushDestroyed();
  EXPECT_FALSE(ref);
  GameObject& later = scene.CreateGameObject("y");  // may reuse the registry slot
  EXPECT_FALSE(ref);
  EXPECT_TRUE(Ref<GameObject>(later));
}

TEST_F(SceneTest, DeactivationRunsDisableDownTheTreeAndDefersAwakeOfInactiveObjects) {
  Scene scene;
  Recorder& parent = AddRecorder(scene, "p");
  GameObject& inactive = scene.CreateGameObject("late", &parent.transform());
  inactive.SetActive(false);
  auto r = std::make_unique<Recorder>();
  r->label = "late";
  inactive.AddComponent(std::move(r));
  EXPECT_EQ(g_log, (Log{"p.Awake", "p.OnEnable"}));  // no Awake on an inactive object
  g_log.clear();

  parent.gameObject().SetActive(false);
  EXPECT_EQ(g_log, (Log{"p.OnDisable"}));
  g_log.clear();
  inactive.SetActive(true);  // still inactive in the hierarchy: nothing yet
  EXPECT_TRUE(g_log.empty());
  parent.gameObject().SetActive(true);
  EXPECT_EQ(g_log, (Log{"p.OnEnable", "late.Awake", "late.OnEnable"}));
}

TEST_F(SceneTest, DisabledComponentGetsNoUpdateAndStartsOnlyWhenEnabled) {
  Scene scene;
  Recorder& a = AddRecorder(scene, "a");
  a.SetEnabled(false);
  scene.RunFrame(kFrame);
  EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable", "a.OnDisable"}));
  g_log.clear();
  a.SetEnabled(true);
  scene.RunFrame(kFrame);
  EXPECT_EQ(g_log, (Log{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(SceneTest, DestroyImmediateDuringUpdateSkipsTheDestroyedOnesLaterInThePass) {
  Scene scene;
  Recorder& a = AddRecorder(scene, "a");
  Recorder& b = AddRecorder(scene, "b");
  scene.RunFrame(kFrame);
  g_log.clear();
  a.onUpdate = [&](Recorder&) { scene.DestroyImmediate(b.gameObject()); };
  scene.RunFrame(kFrame);
  EXPECT_EQ(g_log, (Log{"a.Update", "b.OnDisable", "b.OnDestroy", "a.LateUpdate"}));
}

namespace {

// A template-like pair: a socket that refers to its own plug, and to something outside.
class Plug : public Component {
 public:
  int volt = 3;
  template <class V>
  void Reflect(V& v) {
    v("volt", volt);
  }
};

class Socket : public Component {
 public:
  Ref<Plug> plug;
  Ref<GameObject> outside;
  std::vector<Ref<Transform>> points;
  int runtimeOnly = 0;  // not authored: never copied
  template <class V>
  void Reflect(V& v) {
    v("plug", plug);
    v("outside", outside);
    v("points", points);
  }
};

const bool kRegistered =
    ComponentRegistry::Register<Plug>("CoreTestPlug") && ComponentRegistry::Register<Socket>("CoreTestSocket");

}  // namespace

TEST_F(SceneTest, InstantiateCopiesTheTreeAndRemapsInternalReferences) {
  ASSERT_TRUE(kRegistered);
  Scene scene;
  GameObject& world = scene.CreateGameObject("world");
  GameObject& root = scene.CreateTemplate("box");
  root.tag = "Box";
  root.layer = 5;
  root.transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
  GameObject& plugObject = scene.CreateGameObject("plug", &root.transform());
  plugObject.transform().SetLocalPosition({0.0f, 0.0f, 1.0f});
  Plug& plug = plugObject.AddComponent<Plug>();
  plug.volt = 7;
  Socket& socket = root.AddComponent<Socket>();
  socket.plug = &plug;
  socket.outside = &world;
  socket.points = {Ref<Transform>(plugObject.transform()), Ref<Transform>(world.transform())};
  socket.runtimeOnly = 9;
  ASSERT_TRUE(root.IsTemplate());
  ASSERT_TRUE(plugObject.IsTemplate());

  GameObject& parent = scene.CreateGameObject("parent");
  parent.transform().SetLocalPosition({10.0f, 0.0f, 0.0f});
  GameObject& copy = scene.Instantiate(root, &parent.transform());
  EXPECT_FALSE(copy.IsTemplate());
  EXPECT_EQ(copy.name, "box");
  EXPECT_EQ(copy.tag, "Box");
  EXPECT_EQ(copy.layer, 5);
  EXPECT_EQ(copy.transform().position(), Vec3(11.0f, 2.0f, 3.0f));  // local kept under the new parent
  ASSERT_EQ(copy.transform().childCount(), 1);
  GameObject& plugCopy = copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(plugCopy.transform().position(), Vec3(11.0f, 2.0f, 4.0f));

  Socket* socketCopy = copy.GetComponent<Socket>();
  ASSERT_NE(socketCopy, nullptr);
  EXPECT_EQ(socketCopy->plug.Get(), plugCopy.GetComponent<Plug>());
  EXPECT_EQ(socketCopy->plug->volt, 7);
  EXPECT_EQ(socketCopy->outside.Get(), &world);  // outside the template: kept
  ASSERT_EQ(socketCopy->points.size(), 2u);
  EXPECT_EQ(socketCopy->points[0].Get(), &plugCopy.transform());
  EXPECT_EQ(socketCopy->points[1].Get(), &world.transform());
  EXPECT_EQ(socketCopy->runtimeOnly, 0);
  EXPECT_EQ(socket.plug.Get(), &plug);  // the template is untouched

  // Instantiate through a component returns the copy's matching component.
  Socket& second = scene.Instantiate(socket);
  EXPECT_NE(&second, &socket);
  EXPECT_EQ(second.plug->gameObject().transform().parent(), &second.transform());
}

TEST_F(SceneTest, TemplatesNeverRunAndFindsSkipThem) {
  Scene scene;
  GameObject& t = scene.CreateTemplate("tpl");
  auto r = std::make_unique<Recorder>();
  r->label = "tpl";
  t.AddComponent(std::move(r));
  scene.RunFrame(kFrame);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(scene.Find("tpl"), nullptr);
  EXPECT_EQ(scene.FindObjectOfType<Recorder>(), nullptr);
}

TEST_F(SceneTest, SceneDestructionRunsOnDestroyOfLiveObjectsOnly) {
  {
    Scene scene;
    AddRecorder(scene, "live");
    GameObject& t = scene.CreateTemplate("tpl");
    t.AddComponent<Recorder>();
    g_log.clear();
  }
  EXPECT_EQ(g_log, (Log{"live.OnDisable", "live.OnDestroy"}));
}

namespace {
class Shape : public Component {};
class Ball final : public Shape {};
class Cube final : public Shape {};
class Touchable {
 public:
  virtual ~Touchable() = default;
  int touches = 0;
};
class Button3D final : public Component, public Touchable {};
}  // namespace

// Look-ups by exact class, by base class and by an interface beside Component answer as a
// dynamic_cast would, whichever class is asked for first and however often.
TEST_F(SceneTest, GetComponentFindsByClassBaseAndInterface) {
  Scene scene;
  GameObject& a = scene.CreateGameObject("a");
  Cube& cube = a.AddComponent<Cube>();
  Ball& ball = a.AddComponent<Ball>();
  Button3D& button = a.AddComponent<Button3D>();
  GameObject& b = scene.CreateGameObject("b");
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(a.GetComponent<Ball>(), &ball);
    EXPECT_EQ(a.GetComponent<Shape>(), &cube);  // the first one added that is a Shape
    EXPECT_EQ(a.GetComponent<Cube>(), &cube);
    EXPECT_EQ(a.GetComponent<Touchable>(), static_cast<Touchable*>(&button));
    EXPECT_EQ(a.GetComponent<Component>(), &a.transform());
    EXPECT_EQ(a.GetComponent<Transform>(), &a.transform());
    EXPECT_EQ(b.GetComponent<Shape>(), nullptr);
    EXPECT_EQ(b.GetComponent<Touchable>(), nullptr);
    std::vector<Shape*> shapes;
    a.GetComponents<Shape>(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{&cube, &ball}));
    const Component* asComponent = &ball;
    EXPECT_EQ(ComponentCast<Shape>(asComponent), &ball);
    EXPECT_EQ(ComponentCast<Cube>(asComponent), nullptr);
    EXPECT_EQ(ComponentCast<Touchable>(static_cast<Component*>(&button))->touches, 0);
  }
  Ball& second = b.AddComponent<Ball>();  // a second object of a class already answered for
  EXPECT_EQ(b.GetComponent<Shape>(), &second);
  EXPECT_EQ(b.GetComponent<Cube>(), nullptr);
  EXPECT_EQ(ball.TypeNumber(), second.TypeNumber());
  EXPECT_NE(ball.TypeNumber(), cube.TypeNumber());
}

TEST(TimeTest, ScaledAndUnscaledTimeAndTheFrameCap) {
  Scene scene;
  Time::SetTimeScale(0.5f);
  scene.RunFrame(0.1f);
  EXPECT_FLOAT_EQ(Time::DeltaTime(), 0.05f);
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), 0.1f);
  scene.RunFrame(10.0f);  // a hitch is capped
  EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime());
  EXPECT_EQ(Time::FrameCount(), 2);
  EXPECT_NEAR(Time::UnscaledSeconds(), 0.1 + Time::MaximumDeltaTime(), 1e-6);
}
