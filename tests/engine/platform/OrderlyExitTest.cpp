#include "engine/platform/OrderlyExit.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/services/Config.h"
#include "engine/services/KeyValueStore.h"
#include "tests/engine/services/TempFolder.h"

using namespace engine;

namespace {

// Writes what it holds when destroyed, as the coin counter does; may take another object along.
class SavesOnDestroy : public Component {
 public:
  int amount = 0;
  Ref<GameObject> alsoDestroy;
  std::vector<std::string>* log = nullptr;

 protected:
  void OnDestroy() override {
    KeyValueStore::Default().SetInt(gameObject().name, amount);
    if (log) log->push_back(gameObject().name);
    if (GameObject* other = alsoDestroy.Get()) gameObject().scene().DestroyImmediate(*other);
  }
};

class OrderlyExitTest : public ::testing::Test {
 protected:
  OrderlyExitTest() : _config(Config::Current()) {
    _store = KeyValueStore::SetDefault(nullptr);
    Config::Current().dataDirectory = folder.Path();
    OrderlyExit::Reset();
  }
  ~OrderlyExitTest() override {
    OrderlyExit::Reset();
    KeyValueStore::SetDefault(std::move(_store));
    Config::Current() = _config;
  }
  TempFolder folder;

 private:
  Config _config;
  std::unique_ptr<KeyValueStore> _store;
};

}  // namespace

// What the web backend calls on the page's "pagehide": no further frame will run.
TEST_F(OrderlyExitTest, EndNowDestroysTheSceneAndClosesTheSavedData) {
  Scene scene;
  std::vector<std::string> destroyed;
  GameObject& counter = scene.CreateGameObject("Money");
  GameObject& level = scene.CreateGameObject("Level");
  SavesOnDestroy& money = counter.AddComponent<SavesOnDestroy>();
  money.amount = 42;
  money.log = &destroyed;
  money.alsoDestroy = &level;  // one root's OnDestroy destroys another root first
  SavesOnDestroy& reached = level.AddComponent<SavesOnDestroy>();
  reached.amount = 7;
  reached.log = &destroyed;
  scene.RunFrame(1.0f / 60.0f);

  OrderlyExit::EndNow(scene);
  EXPECT_TRUE(OrderlyExit::Requested());
  EXPECT_EQ(destroyed, (std::vector<std::string>{"Money", "Level"}));
  std::vector<GameObject*> roots;
  scene.GetRootObjects(roots);
  EXPECT_TRUE(roots.empty());
  // The store was closed with the values written; opened again, it has them.
  EXPECT_EQ(KeyValueStore::Default().GetInt("Money"), 42);
  EXPECT_EQ(KeyValueStore::Default().GetInt("Level"), 7);
}

TEST_F(OrderlyExitTest, ASignalStopsTheHeadlessLoopBeforeItsNextFrame) {
  OrderlyExit::InstallSignalHandlers();
  Scene scene;
  FrameLoopOptions options;
  options.frames = 100;
  const int frames = RunHeadless(scene, options, [](int frame) {
    if (frame == 3) std::raise(SIGTERM);  // noted, not acted on: this frame still runs
    return true;
  });
  EXPECT_EQ(frames, 4);
  EXPECT_TRUE(OrderlyExit::Requested());
  EXPECT_EQ(OrderlyExit::Signal(), SIGTERM);
  // The handler has put the default action back: a second signal would end the process.
  struct sigaction current {};
  sigaction(SIGTERM, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_DFL);
  for (const int signal : {SIGINT, SIGHUP}) std::signal(signal, SIG_DFL);
}
