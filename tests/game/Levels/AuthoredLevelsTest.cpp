// The authored content as the game will play it: the main scene's level list, each level's root
// record and lots, and the colour tables the colour levels lean on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Scene.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/Cables/CableAttachment.h"
#include "game/Cables/CableEndPoint.h"
#include "game/Cars/CarController.h"
#include "game/Cars/CarStageController.h"
#include "game/Game/GameManager.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/Levels/LevelManager.h"

namespace {

constexpr int kLevelCount = 30;

// WCAG 2 contrast between two opaque colours.
float Luminance(const engine::Rgba& c) {
  const auto channel = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(const engine::Rgba& a, const engine::Rgba& b) {
  const float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// A colour as a viewer with red-green colour blindness sees it: the matrices of Machado, Oliveira
// and Fernandes (2009) at full severity, on linear RGB; then CIE L*a*b* for a distance.
struct Lab {
  float l, a, b;
};
Lab SeenAs(const engine::Rgba& c, const float (&m)[3][3]) {
  const auto linear = [](float v) {
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
  };
  const float in[3] = {linear(c.r), linear(c.g), linear(c.b)};
  float rgb[3];
  for (int i = 0; i < 3; ++i)
    rgb[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0f, 1.0f);
  const float x = (0.4124f * rgb[0] + 0.3576f * rgb[1] + 0.1805f * rgb[2]) / 0.95047f;
  const float y = 0.2126f * rgb[0] + 0.7152f * rgb[1] + 0.0722f * rgb[2];
  const float z = (0.0193f * rgb[0] + 0.1192f * rgb[1] + 0.9505f * rgb[2]) / 1.08883f;
  const auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
  return Lab{116.0f * f(y) - 16.0f, 500.0f * (f(x) - f(y)), 200.0f * (f(y) - f(z))};
}
constexpr float kProtanopia[3][3] = {{0.152286f, 1.052583f, -0.204868f},
                                     {0.114503f, 0.786281f, 0.099216f},
                                     {-0.003882f, -0.048116f, 1.051998f}};
constexpr float kDeuteranopia[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                       {0.280085f, 0.672501f, 0.047413f},
                                       {-0.011820f, 0.042940f, 0.968881f}};

engine::Rgba Over(const engine::Rgba& top, const engine::Rgba& under) {
  const float a = top.a;
  return engine::Rgba(top.r * a + under.r * (1.0f - a), top.g * a + under.g * (1.0f - a),
                      top.b * a + under.b * (1.0f - a), 1.0f);
}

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

// Every label drawn on a badge of a level or a car (the numbers of sources, boxes and cars, the
// plugs' letters, the minus mark) reads at 4.5:1 or better, whatever shows through a
// see-through badge (the badge laid over black and over white); and every swatch colour takes
// dark or white letters at 4.5:1.
TEST_F(AuthoredLevelsTest, EveryLabelOnABadgeReadsAtFourAndAHalfToOne) {
  ASSERT_NE(levels, nullptr);
  std::vector<const engine::GameObject*> roots;
  for (const auto& entry : levels->levels) roots.push_back(entry.Get());
  std::vector<CarStageController*> stages;
  levels->levels[0]->GetComponentsInChildren(stages, true);
  ASSERT_FALSE(stages.empty());
  for (const auto& car : stages[0]->carTemplates) roots.push_back(&car->gameObject());
  int checked = 0;
  for (const engine::GameObject* root : roots) {
    ASSERT_NE(root, nullptr);
    std::vector<engine::Text*> texts;
    root->GetComponentsInChildren(texts, true);
    for (const engine::Text* text : texts) {
      const engine::Transform* parent = text->transform().parent();
      const engine::Image* badge = parent ? parent->gameObject().GetComponent<engine::Image>() : nullptr;
      if (!badge || text->text.empty()) continue;
      for (const engine::Rgba& under : {engine::Rgba(0, 0, 0, 1), engine::Rgba(1, 1, 1, 1)}) {
        const engine::Rgba back = Over(badge->color, under);
        EXPECT_GE(Contrast(Over(text->color, back), back), 4.5f)
            << root->name << ": \"" << text->text << "\" on " << parent->gameObject().name;
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 100);
  ASSERT_NE(manager, nullptr);
  const engine::Rgba dark(0.067f, 0.067f, 0.067f, 1.0f),
      white(1, 1, 1, 1);  // the letters CarController picks from
  for (const auto& [volt, colour] : manager->voltColor)
    EXPECT_GE(std::max(Contrast(colour, dark), Contrast(colour, white)), 4.5f)
        << "the swatch of " << volt << " V";
}

// The red and the yellow of the colour levels, as cables (the plugs' material) and as numbers
// (the sources' labels), stay apart for protanopes and deuteranopes.
TEST_F(AuthoredLevelsTest, RedAndYellowStayApartForRedGreenColourBlindness) {
  ASSERT_NE(levels, nullptr);
  std::map<std::string, engine::Rgba> seen;  // "Red number", "Yellow cable", ...
  for (const auto& entry : levels->levels) {
    std::vector<CableEndPoint*> plugs;
    entry->GetComponentsInChildren(plugs, true);
    for (const CableEndPoint* plug : plugs) {
      const auto* renderer = plug->GetComponent<engine::Renderer>();
      if (renderer && renderer->sharedMaterial() &&
          plug->GetComponentInChildren<engine::Text>())  // a lettered plug
        seen[std::string(engine::EnumToString(plug->colorType)) + " cable"] =
            renderer->sharedMaterial()->GetColor("_Color");
    }
    std::vector<engine::Text*> texts;
    entry->GetComponentsInChildren(texts, true);
    for (const engine::Text* text : texts)
      for (const char* colour : {"Red", "Yellow"})
        if (text->gameObject().name == std::string("Source ") + colour[0] + " Volt")
          seen[std::string(colour) + " number"] = text->color;
  }
  for (const char* kind : {"cable", "number"}) {
    const std::string red = std::string("Red ") + kind, yellow = std::string("Yellow ") + kind;
    ASSERT_TRUE(seen.count(red) && seen.count(yellow)) << kind;
    for (const auto* m : {&kProtanopia, &kDeuteranopia}) {
      const Lab a = SeenAs(seen[red], *m), b = SeenAs(seen[yellow], *m);
      const float d =
          std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) + (a.b - b.b) * (a.b - b.b));
      EXPECT_GE(d, 25.0f) << red << " and " << yellow
                          << (m == &kProtanopia ? " for protanopes" : " for deuteranopes");
    }
  }
}

}  // namespace
