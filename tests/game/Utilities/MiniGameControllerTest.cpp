/*
 * Drives MiniGameController with a scripted mini-game and checks creation, destruction and the
 * passing on of events. Host lists a template in the controller and collects in created the
 * instances the controller announces, which is how the tests reach the copies. CreateMiniGame puts
 * a new copy under the controller's object and makes it the active one; DestroyMiniGame removes
 * just the active one, while an older copy lives on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Utilities/MiniGameController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace {

// A mini-game the test plays by hand: it raises its lists when told to.
class ScriptedMiniGame : public MiniGame {
 public:
  void RaiseStarted() { OnMiniGameStarted.Invoke(this); }
  void RaiseCompleted() { OnMiniGameCompleted.Invoke(this); }
  void RaiseFailed() { OnMiniGameFailed.Invoke(this); }
};
// Runs at static initialisation, before the test bodies, so the type is known when the controller
// has to copy the template.
const bool kRegistered = engine::ComponentRegistry::Register<ScriptedMiniGame>("Test.ScriptedMiniGame");

// Never registered, which makes a template of this type an entry the controller cannot use.
class UnregisteredMiniGame : public MiniGame {};

struct Host {
  engine::Scene scene;
  engine::GameObject& templateRoot = scene.CreateTemplate("TapGame");
  ScriptedMiniGame& prefab = templateRoot.AddComponent<ScriptedMiniGame>();
  engine::GameObject& hostObject = scene.CreateGameObject("MiniGames");
  MiniGameController& controller = hostObject.AddComponent<MiniGameController>();
  std::vector<MiniGame*> created;

  Host() {
    // The template's offset and the host's position differ, so a copy at local (1, 2, 3) shows
    // that it kept its local place under the host; keeping its world place would give (-9, 2, 3).
    templateRoot.transform().SetLocalPosition(engine::Vec3(1.0f, 2.0f, 3.0f));
    hostObject.transform().SetPosition(engine::Vec3(10.0f, 0.0f, 0.0f));
    controller.miniGames = {&prefab};
    controller.OnMiniGameCreated.Subscribe([this](MiniGame* game) { created.push_back(game); });
  }
};

}  // namespace

TEST(MiniGameControllerTest, CreatingTwiceKeepsBothAndOnlyTheSecondIsActiveAndDestroyed) {
  Host host;
  host.controller.CreateMiniGame(0);
  host.controller.CreateMiniGame(0);
  ASSERT_EQ(host.created.size(), 2u);
  MiniGame* first = host.created[0];
  MiniGame* second = host.created[1];
  // A Ref still tells whether the object exists after the destroy below; the raw pointer could
  // not.
  engine::Ref<MiniGame> firstRef = first;
  EXPECT_NE(first, second);
  for (MiniGame* game : host.created) {
    EXPECT_NE(game, &host.prefab);  // the instance, not the template
    EXPECT_FALSE(game->gameObject().IsTemplate());
    EXPECT_EQ(game->transform().parent(), &host.hostObject.transform());
    EXPECT_EQ(game->transform().localPosition(), engine::Vec3(1.0f, 2.0f, 3.0f));
  }
  EXPECT_EQ(host.hostObject.transform().childCount(), 2);
  EXPECT_EQ(host.controller.activeMiniGame(), second);

  host.controller.DestroyMiniGame();
  host.scene.RunFrame(1.0f / 60.0f);
  EXPECT_EQ(host.controller.activeMiniGame(), nullptr);
  EXPECT_TRUE(firstRef);
  EXPECT_EQ(host.hostObject.transform().childCount(), 1);
  EXPECT_EQ(host.templateRoot.transform().localPosition(), engine::Vec3(1.0f, 2.0f, 3.0f));
}

TEST(MiniGameControllerTest, AnIndexOutsideTheListOrAnUnusableEntryCreatesAndRaisesNothing) {
  Host host;
  engine::GameObject& strayTemplate = host.scene.CreateTemplate("Stray");
  UnregisteredMiniGame& stray = strayTemplate.AddComponent<UnregisteredMiniGame>();
  host.controller.miniGames = {&host.prefab, nullptr, &stray};
  engine::Log::SetEcho(false);
  // -1 and 3 lie just outside the three entries, 1 is the null one and 2 the unregistered type;
  // each must log exactly one entry.
  for (const int index : {-1, 1, 2, 3}) {
    engine::Log::Capture log;
    host.controller.CreateMiniGame(index);
    EXPECT_TRUE(host.created.empty()) << index;
    EXPECT_EQ(host.hostObject.transform().childCount(), 0) << index;
    EXPECT_EQ(host.controller.activeMiniGame(), nullptr) << index;
    EXPECT_EQ(log.Entries().size(), 1u) << index;
  }
  engine::Log::SetEcho(true);
}

TEST(MiniGameControllerTest, EventsOfEveryCreatedMiniGameArePassedOnWithTheInstance) {
  Host host;
  std::vector<std::string> events;
  auto record = [&](const char* what) {
    return [&events, &host, what](MiniGame* game) {
      // Looked up when the event arrives, because created is still empty when the listeners are
      // subscribed.
      const bool first = !host.created.empty() && game == host.created[0];
      events.push_back(std::string(what) + (first ? " first" : " second"));
    };
  };
  host.controller.OnMiniGameStarted.Subscribe(record("started"));
  host.controller.OnMiniGameCompleted.Subscribe(record("completed"));
  host.controller.OnMiniGameFailed.Subscribe(record("failed"));
  host.prefab.RaiseStarted();  // the template is never hooked up
  host.controller.CreateMiniGame(0);
  host.controller.CreateMiniGame(0);
  auto& first = static_cast<ScriptedMiniGame&>(*host.created[0]);
  auto& second = static_cast<ScriptedMiniGame&>(*host.created[1]);
  second.RaiseStarted();
  // The second copy is the active one by now, yet the first one's events must still come through.
  first.RaiseStarted();
  first.RaiseFailed();
  second.RaiseCompleted();
  const std::vector<std::string> expected{"started second", "started first", "failed first",
                                          "completed second"};
  EXPECT_EQ(events, expected);
}
