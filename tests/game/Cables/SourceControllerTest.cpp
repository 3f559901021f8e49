// Sources: their voltage goes into their plugs once, when they wake, and nobody is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CableTestScene.h"
#include "game/Cables/SourceController.h"

using namespace cabletest;

TEST(SourceControllerTest, WakingGivesItsVoltageToEveryPlugSilentlyAndOnlyOnce) {
  MemoryStore store;
  engine::Scene scene;
  std::vector<CableEndPoint*> plugs;
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    CableEndPoint& plug =
        MakePlug(scene, "plug " + std::to_string(i), {2.0f * static_cast<float>(i), 0.0f, -5.0f}, 3);
    plug.onVoltChanged.Subscribe(
        [&heard, i](int v) { heard.push_back(std::to_string(i) + ": " + std::to_string(v)); });
    plugs.push_back(&plug);
  }
  engine::GameObject& go = scene.CreateGameObject("source");
  go.SetActive(false);  // woken once authored, as a level is
  SourceController& source = go.AddComponent<SourceController>();
  source.sourceVolt = 6;
  source.cableEndPoints = {plugs[0], plugs[1], plugs[2]};
  source.sourceVoltText = &scene.CreateGameObject("label", &go.transform()).AddComponent<engine::Text>();
  go.SetActive(true);
  EXPECT_EQ(source.sourceVoltText->text, "6");
  for (const CableEndPoint* plug : plugs) EXPECT_EQ(plug->volt, 6);
  EXPECT_TRUE(heard.empty());

  AttachPoint& socket = MakeSocket(scene, "socket", {0.0f, 0.0f, 0.0f});
  int offered = 0;
  socket.onAttached.Subscribe([&] { offered = socket.cableEndPoint->volt; });
  source.sourceVolt = 9;  // too late: the plugs keep what they were given
  Frames(scene, 1);
  PlugInto(scene, *plugs[2], socket);
  EXPECT_EQ(offered, 6);
}
