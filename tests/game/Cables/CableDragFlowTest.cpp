// A cable carried from its source into one socket and a second plug carried on into another,
// entirely through presses, slides and lifts of the finger at screen points, with the source's
// rope following its plug.
#include <gtest/gtest.h>

#include <vector>

#include "DragTestScene.h"
#include "game/Cables/CableCarrier.h"

using namespace cabletest;
using engine::Vec3;

namespace {

class CableDragFlowTest : public DragTest {};

}  // namespace

TEST_F(CableDragFlowTest, PlugsCarriedByTheFingerSeatInTheirSocketsAndTheRopeFollows) {
  engine::GameObject& source = scene.CreateGameObject("source");
  source.transform().SetPosition({-3.0f, kPlugHeight, -3.0f});
  CableEndPoint& fromSource = MakeDraggablePlug(scene, "source plug", {-3.0f, kPlugHeight, -2.0f}, 3);
  engine::GameObject& cable = scene.CreateGameObject("cable");
  engine::Rope& rope = cable.AddComponent<engine::Rope>();
  rope.SetRestLength(2.0f);
  rope.startAttachment = &source.transform();
  rope.endAttachment = &fromSource.transform();
  CableCarrier& carrier = fromSource.gameObject().AddComponent<CableCarrier>();
  carrier.startPoint = &source.transform();
  carrier.ropeCursor = &cable.AddComponent<engine::RopeCursor>();
  carrier.rope = &rope;

  AttachPoint& input = MakeSocket(scene, "input", {-1.0f, 0.0f, 3.0f});
  CableEndPoint& output = MakeDraggablePlug(scene, "output plug", {0.0f, kPlugHeight, 1.5f}, 3);
  AttachPoint& charger = MakeSocket(scene, "charger", {3.0f, 0.0f, 1.0f});
  std::vector<int> heard;  // the volt each socket's listener reads when a plug is claimed
  input.onAttached.Subscribe([&] { heard.push_back(input.cableEndPoint->volt); });
  charger.onAttached.Subscribe([&] { heard.push_back(charger.cableEndPoint->volt); });
  Frames(scene, 1);
  output.volt = 7;

  DragPlugTo(fromSource, {-1.0f, kPlugHeight, 3.0f});
  DragPlugTo(output, {3.0f, kPlugHeight, 1.0f});
  Frames(scene, 60);

  EXPECT_EQ(input.cableEndPoint.Get(), &fromSource);
  EXPECT_EQ(fromSource.attached.Get(), &input);
  EXPECT_EQ(charger.cableEndPoint.Get(), &output);
  EXPECT_EQ(output.attached.Get(), &charger);
  EXPECT_EQ(heard, (std::vector<int>{3, 7}));
  EXPECT_NEAR(glm::distance(fromSource.transform().position(), input.connectPoint->position()), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(output.transform().position(), charger.connectPoint->position()), 0.0f, 1e-4f);
  const float ends = glm::distance(fromSource.transform().position(), source.transform().position());
  EXPECT_NEAR(rope.restLength(), 2.0f * ends, 0.2f + 1e-3f) << "2 units of rope per unit, within one step";
  EXPECT_GT(rope.restLength(), 10.0f);
  EXPECT_FALSE(controller->HasObject());
}
