// Two sources' cables carried into a combiner box's inputs, and the box's output carried on into
// a charger, entirely through presses, slides and lifts of the finger at screen points.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "DragTestScene.h"
#include "game/Cables/CableAttachment.h"
#include "game/Cables/ChargerController.h"
#include "game/Cables/SourceController.h"
#include "engine/core/Log.h"

using namespace cabletest;
using engine::Vec3;

namespace {

/// True when a logged line ends in the integer `n` (not as part of a longer number).
bool Logged(const engine::Log::Capture& log, int n) {
  const std::string digits = std::to_string(n);
  for (const engine::LogEntry& e : log.Entries()) {
    const std::string& t = e.text;
    if (t.size() < digits.size() || t.compare(t.size() - digits.size(), digits.size(), digits) != 0) continue;
    const size_t before = t.size() - digits.size();
    if (before == 0 || (t[before - 1] != '-' && !std::isdigit(static_cast<unsigned char>(t[before - 1]))))
      return true;
  }
  return false;
}

class BoxDragFlowTest : public DragTest {
 protected:
  /// A source of `volt` with one plug. Built inactive so its fields are set before it is created.
  CableEndPoint& MakeSource(const char* name, const Vec3& plugAt, int volt) {
    CableEndPoint& plug = MakeDraggablePlug(scene, std::string(name) + " plug", plugAt, 0);
    engine::GameObject& go = scene.CreateGameObject(name);
    go.SetActive(false);
    SourceController& source = go.AddComponent<SourceController>();
    source.sourceVolt = volt;
    source.cableEndPoints = {&plug};
    go.SetActive(true);
    return plug;
  }

  /// Two sources (3 V, 4 V) dragged into an adding box, its output dragged into a charger of
  /// `chargerVolt`. With `silence`, stops once the output is seated and checks nothing was logged.
  void RunFlow(int chargerVolt, engine::Log::Capture* silence = nullptr);
};

}  // namespace

TEST_F(BoxDragFlowTest, SourcesIntoABoxAndTheBoxIntoAChargerThroughTheFinger) {
  RunFlow(5);
}

// The same wiring into a charger that wants exactly what the box makes: it has nothing to say.
TEST_F(BoxDragFlowTest, AChargerGivenItsOwnVoltageThroughABoxLogsNothing) {
  engine::Log::Capture log;
  RunFlow(7, &log);
}

void BoxDragFlowTest::RunFlow(int chargerVolt, engine::Log::Capture* silence) {
  CableEndPoint& three = MakeSource("source 3", {-3.0f, kPlugHeight, -2.0f}, 3);
  CableEndPoint& four = MakeSource("source 4", {3.0f, kPlugHeight, -2.0f}, 4);

  AttachPoint& first = MakeSocket(scene, "box input 0", {-1.0f, 0.0f, 3.0f});
  AttachPoint& second = MakeSocket(scene, "box input 1", {1.0f, 0.0f, 3.0f});
  CableEndPoint& output = MakeDraggablePlug(scene, "box output", {0.0f, kPlugHeight, 1.5f}, 0);
  engine::GameObject& boxObject = scene.CreateGameObject("box");
  boxObject.SetActive(false);
  CableAttachment& box = boxObject.AddComponent<CableAttachment>();
  box.operationType = CableAttachment::OperationType::Additive;
  box.attachPoints = {&first, &second};
  box.cableEndPoint = &output;
  boxObject.SetActive(true);

  AttachPoint& chargerSocket = MakeSocket(scene, "charger socket", {3.0f, 0.0f, 1.0f});
  engine::GameObject& chargerObject = scene.CreateGameObject("charger");
  ChargerController& charger = chargerObject.AddComponent<ChargerController>();
  charger.attachPoint = &chargerSocket;
  charger.volt = chargerVolt;
  Frames(scene, 1);
  ASSERT_EQ(three.volt, 3);
  ASSERT_EQ(four.volt, 4);

  DragPlugTo(three, {-1.0f, kPlugHeight, 3.0f});
  DragPlugTo(four, {1.0f, kPlugHeight, 3.0f});
  Frames(scene, 40);  // past the box's 0.6 s completion
  EXPECT_EQ(box.outVolt, 7);
  EXPECT_EQ(output.volt, 7);

  engine::Log::Capture log;
  DragPlugTo(output, {3.0f, kPlugHeight, 1.0f});
  Frames(scene, 60);
  EXPECT_EQ(chargerSocket.cableEndPoint.Get(), &output);
  EXPECT_EQ(output.attached.Get(), &chargerSocket);
  if (silence) {
    EXPECT_TRUE(silence->Entries().empty()) << "a matching charger logs nothing:\n" << silence->Text();
    return;
  }
  EXPECT_TRUE(Logged(log, -2)) << "the charger of 5 V logs 5 - 7:\n" << log.Text();
  log.Clear();

  // Pulling an input out passes the other input straight through to the charger.
  PressOn(four);
  Lift();
  EXPECT_EQ(output.volt, 3);
  EXPECT_TRUE(Logged(log, 2)) << "and now 5 - 3:\n" << log.Text();
}
