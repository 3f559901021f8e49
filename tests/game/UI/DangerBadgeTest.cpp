// The gameplay screen's danger badge: shown on levels whose cars explode, hidden on others, and
// pulsing while a car is about to explode.
#include "game/UI/DangerBadge.h"

#include <gtest/gtest.h>

#include "../Cars/CarTestLevel.h"
#include "engine/ui/RectTransform.h"

using namespace cartest;

namespace {

// Runs the same steps on an explosive and a plain level; the bool parameter is both the level's
// setting and the answer expected from IsShown and from the pulse check.
class DangerBadgeTest : public CarLevelTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The component sits on the holder, which stays active, while the pill it shows and scales is a
  // child that starts hidden. A visible pill is therefore the badge's own doing.
  void MakeBadge() {
    engine::GameObject& holder = scene.CreateGameObject("DangerBadge");
    holder.AddComponent<engine::RectTransform>();
    engine::GameObject& pill = scene.CreateGameObject("Pill", &holder.transform());
    pill.AddComponent<engine::RectTransform>();
    pill.SetActive(false);
    badge = &holder.AddComponent<UI::DangerBadge>();
    badge->badge = &pill;
    badge->pulseTarget = &pill.transform();
  }
  UI::DangerBadge* badge = nullptr;
};

}  // namespace

TEST_P(DangerBadgeTest, ShowsOnLevelsWhoseCarsExplodeAndPulsesWhileOneIsAboutTo) {
  const bool explosive = GetParam();
  LevelLayout layout;
  layout.isCarDestroyed = explosive;
  Build(layout);
  MakeBadge();
  Frame();
  EXPECT_EQ(badge->IsShown(), explosive);
  StartGameplay();
  CarController& car = *Cars().at(0);
  RunUntil([&] { return Parked(car); });
  EXPECT_FALSE(badge->IsPulsing());
  // The plug starts at 9, above the 6 that ends the danger below, so the parked car gets too much
  // on both kinds of level and only the explosive one may pulse.
  CableEndPoint& plug = cabletest::MakePlug(scene, "plug", {40.0f, 0.0f, 40.0f}, 9);
  Frame();
  PlugInto(plug, car);
  cabletest::Frames(scene, 20);
  EXPECT_EQ(badge->IsPulsing(), explosive);
  plug.UpdateVolt(6);  // made exact: the danger is over
  cabletest::Frames(scene, 2);
  EXPECT_FALSE(badge->IsPulsing());
  // Checked after the pulse has stopped, because a pulse cut off midway could leave the pill at an
  // odd scale.
  EXPECT_EQ(badge->badge->transform().localScale(), Vec3(1.0f)) << "back to its size";
  EXPECT_EQ(badge->IsShown(), explosive);
}

INSTANTIATE_TEST_SUITE_P(Levels, DangerBadgeTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Explosive" : "Plain";
                         });
