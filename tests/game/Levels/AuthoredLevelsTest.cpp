// The authored content as the game will play it: the main scene's level list, each level's root
// record and lots, and the colour tables the colour levels lean on.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/Cables/CableAttachment.h"
#include "game/Cables/CableEndPoint.h"
#include "game/Cars/CarStageController.h"
#include "game/Game/GameManager.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/Levels/LevelManager.h"
#include "engine/core/Scene.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"

namespace {

constexpr int kLevelCount = 30;

class AuthoredLevelsTest : public ::testing::Test {
 protected:
  AuthoredLevelsTest() : content(std::string(CHARGELOT_SOURCE_DIR) + "/content") {
    // Material files are read from the default content root, wherever the test runs from.
    _previous = engine::ContentRoot::Default().folder();
    engine::ContentRoot::SetDefault(content.folder());
    // The main scene as templates: nothing runs, every field is as authored.
    const engine::LoadResult main = engine::SceneFile::Check(scene, "scenes/main.json", content);
    for (const std::string& e : main.errors) ADD_FAILURE() << e;
    for (engine::GameObject* root : main.roots) {
      if (!manager) manager = root->GetComponent<GameManager>();
      if (!levels) levels = root->GetComponent<LevelControllerSimple>();
    }
  }

  ~AuthoredLevelsTest() override { engine::ContentRoot::SetDefault(_previous); }

  engine::ContentRoot content;
  std::filesystem::path _previous;
  engine::Scene scene;
  GameManager* manager = nullptr;
  LevelControllerSimple* levels = nullptr;
};

TEST_F(AuthoredLevelsTest, SavedLevelNBuildsLevelN) {
  ASSERT_NE(levels, nullptr);
  ASSERT_EQ(static_cast<int>(levels->levels.size()), kLevelCount);
  for (int saved = 1; saved <= kLevelCount + 1; ++saved) {
    const engine::GameObject* level = levels->levels[static_cast<size_t>(saved % kLevelCount)].Get();
    ASSERT_NE(level, nullptr);
    const int shown = (saved - 1) % kLevelCount + 1;
    EXPECT_EQ(level->name, "Level " + std::to_string(shown)) << "saved level " << saved;
  }
}

TEST_F(AuthoredLevelsTest, EveryLevelHasItsRecordLotsAndCars) {
  ASSERT_NE(levels, nullptr);
  for (const auto& entry : levels->levels) {
    const engine::GameObject* level = entry.Get();
    ASSERT_NE(level, nullptr);
    SCOPED_TRACE(level->name);
    EXPECT_NE(level->GetComponent<LevelManager>(), nullptr);
    std::vector<CarStageController*> stages;
    level->GetComponentsInChildren(stages, true);
    ASSERT_EQ(stages.size(), 1u);
    const CarStageController& stage = *stages[0];
    EXPECT_FALSE(stage.carLots.empty());
    EXPECT_GE(stage.carTemplates.size(), 3u);
    EXPECT_FALSE(stage.carSpawnPositions.empty());
    EXPECT_FALSE(stage.carFinishPositions.empty());
    EXPECT_FALSE(stage.targetVolts.empty());
    for (const CarStageController::CarLot& lot : stage.carLots) {
      ASSERT_TRUE(lot.position);
      EXPECT_FALSE(lot.isFull);
      // Lots face +Z: cars come along world X and back in.
      EXPECT_GT(lot.position->forward().z, 0.0f);
    }
    for (const auto& target : stage.targetVolts) {
      EXPECT_GT(target.volt, 0);
      EXPECT_LE(target.volt, 99) << "a car's number has at most two digits";
    }
  }
}

TEST_F(AuthoredLevelsTest, ColourTablesCoverTheColourLevels) {
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(levels, nullptr);
  int colourLevels = 0;
  for (const auto& entry : levels->levels) {
    const engine::GameObject* level = entry.Get();
    ASSERT_NE(level, nullptr);
    SCOPED_TRACE(level->name);
    const LevelManager* record = level->GetComponent<LevelManager>();
    ASSERT_NE(record, nullptr);
    std::vector<CableAttachment*> boxes;
    level->GetComponentsInChildren(boxes, true);
    std::set<int> colours;
    for (const CableAttachment* box : boxes) {
      const bool mixes = box->operationType == CableAttachment::OperationType::ColorMix ||
                         box->operationType == CableAttachment::OperationType::ColorFill;
      if (!mixes) continue;
      std::vector<CableEndPoint*> plugs;
      level->GetComponentsInChildren(plugs, true);
      for (const CableEndPoint* plug : plugs)
        if (plug != box->cableEndPoint.Get()) colours.insert(static_cast<int>(plug->colorType));
    }
    // Every colour that can reach a colour box alone, and every pair that can meet in one.
    for (int a : colours) {
      for (int b : colours) {
        const ColorMixData ab(static_cast<ColorType>(a), static_cast<ColorType>(b));
        const ColorMixData ba(static_cast<ColorType>(b), static_cast<ColorType>(a));
        EXPECT_TRUE(manager->colorMix.count(ab) || manager->colorMix.count(ba)) << "colours " << a << ", " << b;
      }
    }
    if (record->levelType == LevelManager::LevelType::Default) continue;
    ++colourLevels;
    std::vector<CarStageController*> stages;
    level->GetComponentsInChildren(stages, true);
    ASSERT_EQ(stages.size(), 1u);
    for (const auto& target : stages[0]->targetVolts)
      EXPECT_EQ(manager->voltColor.count(target.volt), 1u) << "no swatch colour for " << target.volt;
  }
  EXPECT_GE(colourLevels, 6);
}

}  // namespace
