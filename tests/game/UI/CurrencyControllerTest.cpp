#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "tests/game/UI/ScreensRig.h"

using namespace screens_test;

namespace {

class CurrencyControllerTest : public ScreensTest {
 protected:
  int Stored() const { return engine::KeyValueStore::Default().GetInt("Money", -1); }
  /// Frames until the label shows `amount`, each frame the label changed recorded in `changes`.
  void RunUntilLabel(ScreensRig& rig, const std::string& amount, std::vector<int>& changes, int limit = 400) {
    std::string last = rig.coinLabel->text;
    for (int frame = 1; frame <= limit && rig.coinLabel->text != amount; ++frame) {
      rig.Run(1);
      if (rig.coinLabel->text != last) changes.push_back(frame);
      last = rig.coinLabel->text;
    }
  }
};

}  // namespace

TEST_F(CurrencyControllerTest, CoinsLandOneByOne006SApartAndTheAmountIsStoredOnlyOnDestruction) {
  engine::KeyValueStore::Default().SetInt("Money", 5);
  ScreensRig rig(scene, {});
  rig.Run(1);
  EXPECT_EQ(rig.coinLabel->text, "5");

  rig.currency->AddMoney(Vec3(0.0f), 3);
  EXPECT_EQ(rig.coins->IdleCount(), 0);
  std::vector<int> landed;
  RunUntilLabel(rig, "8", landed);
  ASSERT_EQ(landed.size(), 3u);
  for (size_t i = 0; i < landed.size(); ++i) {
    // Pop-out and growth 1.5 s, a stagger of 0.06 s per coin, 1.3 s of flight.
    EXPECT_NEAR(landed[i] * kFrame, 2.8f + 0.06f * static_cast<float>(i), kFrame) << "coin " << i;
  }
  EXPECT_EQ(rig.coins->IdleCount(), 3);  // every coin is back in the pool

  // Nothing is written while the counter lives, and wiping the store does not touch the amount.
  EXPECT_EQ(Stored(), 5);
  engine::KeyValueStore::Default().DeleteAll();
  rig.Run(1);
  EXPECT_EQ(rig.coinLabel->text, "8");

  // A coin reused from the pool grows back to the template's scale, not the fifth it landed at.
  rig.currency->AddMoney(Vec3(0.0f), 1);
  rig.RunSeconds(1.5f);
  engine::GameObject* coin = nullptr;
  for (engine::Transform* child : rig.coins->transform().children())
    if (child->gameObject().activeSelf() && child->GetComponent<UI::Money3D>()) coin = &child->gameObject();
  ASSERT_NE(coin, nullptr);
  EXPECT_NEAR(coin->transform().localScale().x, 2.0f, 1e-4f);

  engine::Destroy(rig.counter->gameObject());
  rig.Run(1);
  EXPECT_EQ(Stored(), 9) << "the coin still in flight counts too";
}

TEST_F(CurrencyControllerTest, AwardsOfNoCoinsDoNothingAndTheVKeyAwardsTen) {
  ScreensRig rig(scene, {});
  rig.Run(1);
  EXPECT_EQ(rig.coinLabel->text, "0");  // nothing stored yet
  for (int count : {0, -3}) {
    rig.currency->AddMoney(Vec3(1.0f, 0.0f, 2.0f), count);
    EXPECT_EQ(rig.coins->IdleCount(), 3) << count;
  }
  rig.RunSeconds(3.5f);
  EXPECT_EQ(rig.coinLabel->text, "0");

  engine::Input::QueueKey(engine::KeyCode::V, true);
  rig.Run(1);
  engine::Input::QueueKey(engine::KeyCode::V, false);
  std::vector<int> landed;
  RunUntilLabel(rig, "10", landed);
  EXPECT_EQ(rig.coinLabel->text, "10");
  EXPECT_EQ(landed.size(), 10u);
  EXPECT_NEAR(landed.back() * kFrame, 3.34f, kFrame);  // the tenth coin of the award
  EXPECT_EQ(rig.coins->IdleCount(), 10);               // the pool grew to fit the award
}

// A phone or a browser may end an app in the background without destroying anything: the counter
// stores its amount, coins in flight included, when the app goes there, and only then.
TEST_F(CurrencyControllerTest, TheAmountIsAlsoStoredWhenTheAppGoesToTheBackground) {
  engine::KeyValueStore::Default().SetInt("Money", 5);
  ScreensRig rig(scene, {});
  rig.Run(1);
  rig.currency->AddMoney(Vec3(0.0f), 3);
  rig.RunSeconds(0.5f);
  EXPECT_EQ(Stored(), 5);
  engine::Application::SetPaused(true);
  EXPECT_EQ(Stored(), 8);
  engine::Application::SetPaused(false);
  rig.currency->AddMoney(Vec3(0.0f), 2);
  rig.RunSeconds(4.0f);
  EXPECT_EQ(rig.coinLabel->text, "10");
  EXPECT_EQ(Stored(), 8);  // coming back writes nothing
}
