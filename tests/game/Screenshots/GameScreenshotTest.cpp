// The game as a player sees it, rendered offscreen with the real renderer: the menu, a level in
// play with a cable plugged into a car, and every screen over a busy level at 9:16, 9:19.5 (a
// modern phone) and 16:9 (a desktop window). Each check reads what must be there from the scene
// itself (a card's own colour where nothing of its own is drawn, a label's colours where its text
// is, where the rope hangs), not fixed pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/sdl/PngWriter.h"
#include "engine/platform/sdl/SdlBackend.h"
#include "engine/render/Camera.h"
#include "engine/rope/Rope.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "game/Game/GameManager.h"
#include "tools/scenario/Scenario.h"
#include "tools/scenario/ScenarioRunner.h"

namespace {

struct Shot {
  std::vector<uint8_t> rgba;
  int width = 0;
  int height = 0;
  std::array<int, 3> At(engine::Vec2 screen) const {  // screen: pixels, origin bottom-left
    const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
    const uint8_t* p =
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
  }
};

int Distance(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

std::array<int, 3> Bytes(const engine::Rgba& c) {
  return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
          static_cast<int>(c.b * 255.0f + 0.5f)};
}

// The three windows every screen is checked on.
struct Window {
  int width;
  int height;
  const char* name;
};
constexpr Window kWindows[] = {{540, 960, "9:16"}, {540, 1170, "9:19.5"}, {960, 540, "16:9"}};

class GameScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
    engine::ContentRoot::SetDefault(CHARGELOT_SOURCE_DIR "/content");
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
  }
  void TearDown() override { engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Auto); }

  /// Loads the main scene, plays `steps` (scenario lines) before the first frame, renders a few
  /// more frames offscreen and keeps the last one. `inspect` runs on the live scene afterwards.
  Shot Render(const std::string& steps, const std::function<void(engine::Scene&)>& inspect = {},
              int width = 540, int height = 960) {
    return RenderAndLook(
        steps,
        [&](engine::Scene& scene, const Shot&) {
          if (inspect) inspect(scene);
        },
        width, height);
  }
  /// The same, with the picture handed to `look` beside the live scene.
  Shot RenderAndLook(const std::string& steps, const std::function<void(engine::Scene&, const Shot&)>& look,
                     int width, int height) {
    engine::Random::InitState(1);
    engine::Scene scene;
    const engine::LoadResult loaded = engine::SceneFile::Load(scene, "scenes/main.json");
    EXPECT_TRUE(loaded.ok());
    tools::Scenario scenario;
    std::string error;
    EXPECT_TRUE(tools::ParseScenario(steps, "shot", scenario, error)) << error;
    std::ostringstream log;
    bool played = false;
    Shot shot;
    engine::WindowOptions options;
    options.offscreen = true;
    options.width = width;
    options.height = height;
    const bool rendered =
        engine::RenderOffscreen(scene, 3, options, shot.rgba, shot.width, shot.height, [&](int frame) {
          if (frame == 0) played = tools::RunScenario(scene, scenario, tools::ScenarioOptions{}, log);
          return true;
        });
    EXPECT_TRUE(rendered) << "SDL's offscreen driver with GL is needed for these tests";
    EXPECT_TRUE(played) << log.str();
    if (look) look(scene, shot);
    if (const char* dir = std::getenv("CHARGELOT_SHOT_DIR")) {
      const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      engine::PngWriter::Write(std::string(dir) + "/" + name + "-" + std::to_string(_shots++) + "-" +
                                   std::to_string(width) + "x" + std::to_string(height) + ".png",
                               shot.width, shot.height, shot.rgba);
    }
    return shot;
  }

  int _shots = 0;

 public:
  /// Render on one of the test windows.
  Shot RenderAt(const std::string& steps, const std::function<void(engine::Scene&, const Shot&)>& look,
                const Window& window) {
    return RenderAndLook(steps, look, window.width, window.height);
  }

 protected:
  /// A point inside a UI element, just in from its left edge at mid-height (clear of a centred
  /// label), in screen pixels, and the colour the element is drawn with.
  static bool UiElement(engine::Scene& scene, const std::string& name, engine::Vec2& inside,
                        engine::Rgba& colour) {
    engine::GameObject* go = scene.Find(name);
    if (!go) return false;
    const auto* rect = go->GetComponent<engine::RectTransform>();
    const auto* graphic = go->GetComponent<engine::Graphic>();
    if (!rect || !graphic) return false;
    const std::array<engine::Vec3, 4> corners = rect->GetWorldCorners();
    const engine::Vec2 low = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
    const engine::Vec2 high = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[2]);
    inside = {low.x + 0.06f * (high.x - low.x), (low.y + high.y) * 0.5f};
    colour = graphic->EffectiveColor();
    return true;
  }
};

/// Where a UI element of an overlay canvas lies on screen, in pixels, and how it is drawn.
struct Element {
  std::string name;
  engine::Vec2 low{0.0f};
  engine::Vec2 high{0.0f};
  engine::Rgba colour;
  bool isText = false;
  bool contains(engine::Vec2 p) const { return p.x >= low.x && p.x < high.x && p.y >= low.y && p.y < high.y; }
  bool overlaps(const Element& o) const {
    return low.x < o.high.x && o.low.x < high.x && low.y < o.high.y && o.low.y < high.y;
  }
};

bool ReadElement(const engine::GameObject& go, Element& e) {
  const auto* rect = go.GetComponent<engine::RectTransform>();
  const auto* graphic = go.GetComponent<engine::Graphic>();
  if (!rect || !graphic || !go.activeInHierarchy()) return false;
  const std::array<engine::Vec3, 4> corners = rect->GetWorldCorners();
  e.name = go.name;
  // The bounds of all four corners: a turning graphic (a spinner) is not axis-aligned.
  e.low = e.high = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corners[0]);
  for (const engine::Vec3& corner : corners) {
    const engine::Vec2 p = engine::RectTransformUtility::WorldToScreenPoint(nullptr, corner);
    e.low = glm::min(e.low, p);
    e.high = glm::max(e.high, p);
  }
  e.colour = graphic->EffectiveColor();
  e.isText = dynamic_cast<const engine::Text*>(graphic) != nullptr;
  return true;
}

/// The distance in RGB from a pixel to the blends of two colours (antialiased text over its card).
float OffBlend(const std::array<int, 3>& p, const engine::Rgba& a, const engine::Rgba& b) {
  const std::array<int, 3> ca = Bytes(a), cb = Bytes(b);
  float t = 0.0f, dd = 0.0f;
  for (int i = 0; i < 3; ++i) dd += static_cast<float>((cb[i] - ca[i]) * (cb[i] - ca[i]));
  if (dd > 0.0f) {
    for (int i = 0; i < 3; ++i) t += static_cast<float>((p[i] - ca[i]) * (cb[i] - ca[i]));
    t = std::clamp(t / dd, 0.0f, 1.0f);
  }
  float d = 0.0f;
  for (int i = 0; i < 3; ++i) {
    const float on = static_cast<float>(ca[i]) + t * static_cast<float>(cb[i] - ca[i]);
    d += (static_cast<float>(p[i]) - on) * (static_cast<float>(p[i]) - on);
  }
  return std::sqrt(d);
}

/// What one check of a card found: the card, its labels, and the faults seen on screen.
struct CardReport {
  std::vector<std::string> faults;
  Element card;
  std::vector<Element> parts;  // every graphic drawn under the card, labels included
};

/// A card (or button, or pill) of an overlay canvas, read from the live scene after a shot: it
/// lies inside the window, and nothing else covers it. Where none of its own graphics is drawn
/// the card's own colour shows; inside each of its labels only the label's colour over the
/// card's (and the blends between) shows.
CardReport CheckCard(engine::Scene& scene, const Shot& shot, const std::string& name) {
  CardReport r;
  engine::GameObject* go = scene.Find(name);
  if (!go || !ReadElement(*go, r.card)) {
    r.faults.push_back(name + " is not shown");
    return r;
  }
  std::vector<engine::Transform*> stack(go->transform().children().begin(), go->transform().children().end());
  while (!stack.empty()) {
    engine::Transform* t = stack.back();
    stack.pop_back();
    Element e;
    if (ReadElement(t->gameObject(), e)) r.parts.push_back(e);
    for (engine::Transform* c : t->children()) stack.push_back(c);
  }
  const Element& c = r.card;
  if (c.low.x < -0.5f || c.low.y < -0.5f || c.high.x > static_cast<float>(shot.width) + 0.5f ||
      c.high.y > static_cast<float>(shot.height) + 0.5f)
    r.faults.push_back(name + " runs off the window");
  // The card's own colour: a grid inside it, clear of its rounded corners and of its parts (a
  // pixel from each part's edge, where antialiasing blends).
  const float inset = std::min(0.25f * std::min(c.high.x - c.low.x, c.high.y - c.low.y), 20.0f) + 2.0f;
  int wrong = 0, sampled = 0;
  for (int i = 0; i <= 16; ++i) {
    for (int j = 0; j <= 10; ++j) {
      const engine::Vec2 p(
          c.low.x + inset + (c.high.x - c.low.x - 2.0f * inset) * static_cast<float>(i) / 16.0f,
          c.low.y + inset + (c.high.y - c.low.y - 2.0f * inset) * static_cast<float>(j) / 10.0f);
      bool own = false;
      for (const Element& part : r.parts) {
        Element grown = part;
        grown.low -= engine::Vec2(2.0f);
        grown.high += engine::Vec2(2.0f);
        own = own || grown.contains(p);
      }
      if (own) continue;
      ++sampled;
      if (Distance(shot.At(p), Bytes(c.colour)) > 24) ++wrong;
    }
  }
  if (wrong > 0)
    r.faults.push_back(name + ": " + std::to_string(wrong) + " of " + std::to_string(sampled) +
                       " points of its own colour are covered");
  // Each label: only its colour over the card's shows in its box.
  for (const Element& label : r.parts) {
    if (!label.isText) continue;
    int off = 0, seen = 0;
    // A few pixels in from the card's edges, whose antialiasing blends with what lies outside.
    for (float y = std::max(label.low.y, c.low.y + 3.0f); y < std::min(label.high.y, c.high.y - 3.0f);
         y += 1.0f) {
      for (float x = std::max(label.low.x, c.low.x + inset); x < std::min(label.high.x, c.high.x - inset);
           x += 1.0f) {
        bool onOther = false;  // another part of the card under this pixel (an icon beside a label)
        for (const Element& part : r.parts)
          onOther = onOther || (&part != &label && !part.isText && part.contains({x, y}));
        if (onOther) continue;
        ++seen;
        if (OffBlend(shot.At({x, y}), c.colour, label.colour) > 16.0f) ++off;
      }
    }
    if (seen > 0 && off * 200 > seen)  // more than half a percent of the box: something lies on the text
      r.faults.push_back(name + ": the label " + label.name + " is covered (" + std::to_string(off) + " of " +
                         std::to_string(seen) + " pixels)");
  }
  return r;
}

/// Every card of a screen checked, and none of them overlapping another one (a card and its
/// button, the pills of the top row).
void ExpectScreenReads(engine::Scene& scene, const Shot& shot, const std::vector<std::string>& cards,
                       const Window& window) {
  SCOPED_TRACE(window.name);
  std::vector<CardReport> reports;
  for (const std::string& name : cards) {
    reports.push_back(CheckCard(scene, shot, name));
    for (const std::string& f : reports.back().faults) ADD_FAILURE() << window.name << ": " << f;
  }
  for (size_t i = 0; i < reports.size(); ++i)
    for (size_t j = i + 1; j < reports.size(); ++j) {
      const Element& a = reports[i].card;
      const Element& b = reports[j].card;
      bool nested = false;  // a button on its card
      for (const Element& part : reports[i].parts) nested = nested || part.name == b.name;
      for (const Element& part : reports[j].parts) nested = nested || part.name == a.name;
      EXPECT_FALSE(!nested && !a.name.empty() && !b.name.empty() && a.overlaps(b))
          << window.name << ": " << a.name << " overlaps " << b.name;
    }
}

/// Buttons are large enough to press: 48 dp on their short side, a dp being the screen's
/// density or, at the least, 1/540 of the play area's width (a desktop window stands in for a
/// phone; the levels are laid out so on 540 points).
void ExpectTouchTargets(engine::Scene& scene, const std::vector<std::string>& buttons, const Window& window) {
  const float column = std::min(static_cast<float>(window.width), 0.75f * static_cast<float>(window.height));
  const float dp = std::max(engine::Screen::Dpi() / 160.0f, column / 540.0f);
  for (const std::string& name : buttons) {
    Element e;
    engine::GameObject* go = scene.Find(name);
    ASSERT_TRUE(go && ReadElement(*go, e)) << name;
    EXPECT_GE(std::min(e.high.x - e.low.x, e.high.y - e.low.y), 48.0f * dp) << window.name << ": " << name;
  }
}

const char* const kToMenu =
    "reset-store\n"
    "wait-until state Menu timeout 5\n"
    "wait 1.5\n";  // the curtain has opened and the menu faded in

}  // namespace

TEST_F(GameScreenshotTest, TheMenuShowsTheStartButtonInItsOwnColour) {
  engine::Vec2 centre{0.0f};
  engine::Rgba colour;
  bool found = false;
  const Shot shot = Render(
      kToMenu, [&](engine::Scene& scene) { found = UiElement(scene, "TapToStartButton", centre, colour); });
  ASSERT_TRUE(found);
  EXPECT_LE(Distance(shot.At(centre), Bytes(colour)), 24)
      << "at " << centre.x << "," << centre.y << " want " << colour.r << "," << colour.g << "," << colour.b;
  // The screen is not one flat colour: the title, the board and the level behind it are drawn.
  EXPECT_GT(Distance(shot.At({10.0f, static_cast<float>(shot.height) / 2.0f}), Bytes(colour)), 24);
}

TEST_F(GameScreenshotTest, APluggedCableIsDrawnWhereTheRopeHangs) {
  const std::string play = std::string(kToMenu) +
                           "click TapToStartButton\n"
                           "wait-until parked \"Lot 1\" timeout 8\n";
  std::vector<engine::Vec2> ropePath;
  auto sampleRope = [&](engine::Scene& scene) {
    engine::GameObject* cable = scene.Find("Cable A1");
    engine::Camera* camera = engine::Camera::main();
    if (!cable || !camera) return;
    const auto* rope = cable->GetComponent<engine::Rope>();
    if (!rope) return;
    const auto& points = rope->positions();
    for (size_t i = points.size() / 3; i < points.size() * 2 / 3; ++i) {
      const engine::Vec3 p = camera->WorldToScreenPoint(points[i]);
      ropePath.emplace_back(p.x, p.y);
    }
  };
  const Shot before = Render(play);
  const Shot after =
      Render(play + "drag object \"Plug A1\" to object \"Lot 1 Socket\" over 0.5\nwait 1.0\n", sampleRope);
  ASSERT_FALSE(ropePath.empty()) << "level 1's cable or the main camera is missing";
  // Where the plugged cable now runs, the picture changed from the frame with the plug at home.
  int changed = 0;
  for (const engine::Vec2& p : ropePath) changed += Distance(before.At(p), after.At(p)) > 30 ? 1 : 0;
  EXPECT_GE(changed * 2, static_cast<int>(ropePath.size())) << changed << " of " << ropePath.size();
}

TEST_F(GameScreenshotTest, TheSuccessScreenShowsItsNextButton) {
  engine::Vec2 centre{0.0f};
  engine::Rgba colour;
  bool found = false;
  bool success = false;
  const Shot shot = Render(std::string(kToMenu) +
                               "click TapToStartButton\n"
                               "call GameplayController.FinishGameplay true 2\n"
                               "wait-until state FinishSuccess timeout 3\n"
                               "wait 1.0\n",
                           [&](engine::Scene& scene) {
                             found = UiElement(scene, "NextButton", centre, colour);
                             success =
                                 GameManager::Instance()->CurrentGameState() == GameState::FinishSuccess;
                           });
  ASSERT_TRUE(found);
  EXPECT_TRUE(success);
  EXPECT_LE(Distance(shot.At(centre), Bytes(colour)), 24);
}

namespace {

std::string AtLevel(int level) {
  return "reset-store\nset key Level " + std::to_string(level) +
         "\nwait-until state Menu timeout 5\nwait 1.5\n";  // the curtain has opened, the menu faded in
}

// One screen over a busy level, on the three windows: its cards read, and its buttons are large.
void CheckScreen(GameScreenshotTest& test, const std::string& steps, const std::vector<std::string>& cards,
                 const std::vector<std::string>& buttons,
                 const std::function<void(engine::Scene&, const Window&)>& more = {}) {
  for (const Window& window : kWindows) {
    bool inspected = false;
    test.RenderAt(
        steps,
        [&](engine::Scene& scene, const Shot& shot) {
          inspected = true;
          ExpectScreenReads(scene, shot, cards, window);
          ExpectTouchTargets(scene, buttons, window);
          if (more) more(scene, window);
        },
        window);
    EXPECT_TRUE(inspected) << window.name;
  }
}

}  // namespace

// Level 5's box badges and signs lie under the success card.
TEST_F(GameScreenshotTest, TheSuccessCardReadsOverABusyLevelOnEveryWindow) {
  CheckScreen(*this,
              AtLevel(5) +
                  "click TapToStartButton\nwait 1\ncall GameplayController.FinishGameplay true 2\n"
                  "wait-until state FinishSuccess timeout 4\nwait 1\n",
              {"SuccessCard", "NextButton", "LevelPill", "CoinPill"}, {"NextButton"});
}

// Level 25 lost: the burnt car's badge lies under the failure card, which says what happened.
TEST_F(GameScreenshotTest, TheFailureCardSaysTheCarBlewUpOverTheBurntCar) {
  CheckScreen(*this,
              AtLevel(25) +
                  "click TapToStartButton\nwait-until car 3 timeout 10\n"
                  "drag object \"Plug B1\" to car 3 over 0.5\nwait-until state FinishFail timeout 5\n"
                  "wait 1\nexpect field FailHeading Text.text \"TOO MUCH VOLTAGE\"\n",
              {"FailCard", "RetryButton", "FailRestartButton", "LevelPill", "CoinPill"},
              {"RetryButton", "FailRestartButton"});
}

// Level 8's two box badges lay over the settings card's only button ("0 VACY POL 0").
TEST_F(GameScreenshotTest, TheSettingsCardReadsOverALevelWithBoxes) {
  CheckScreen(*this, AtLevel(8) + "click SettingsButton\nwait 0.6\n",
              {"SettingsCard", "SoundSwitch", "MusicSwitch", "PrivacyPolicyButton", "SettingsCloseButton",
               "LevelPill", "CoinPill"},
              {"SoundSwitch", "MusicSwitch", "PrivacyPolicyButton", "SettingsCloseButton"});
}

// The menu: the start button and the gear clear of the title, whatever the window.
TEST_F(GameScreenshotTest, TheMenuKeepsItsTitleAndButtonsApart) {
  CheckScreen(*this, AtLevel(8),
              {"TapToStartButton", "SettingsButton", "LevelMapButton", "DailyButton", "MenuTotals",
               "LevelPill", "CoinPill"},
              {"TapToStartButton", "SettingsButton", "LevelMapButton", "DailyButton"},
              [](engine::Scene& scene, const Window& window) {
                Element title, start;
                ASSERT_TRUE(ReadElement(*scene.Find("MenuTitle"), title));
                ASSERT_TRUE(ReadElement(*scene.Find("TapToStartButton"), start));
                EXPECT_FALSE(title.overlaps(start)) << window.name << ": TAP TO START covers the title";
              });
}

// Offline: the card says the game waits and retries by itself, its button works, and no hand
// cursor lies on it (level 1 has the tutorial hand).
TEST_F(GameScreenshotTest, TheNoConnectionCardSaysItRetriesAndShowsNoHand) {
  CheckScreen(*this,
              "reset-store\nnetwork unreachable\nwait-until state Menu timeout 5\nwait 1.5\n"
              "click TapToStartButton\nwait 1\nexpect state NoConnection\n",
              {"NoConnectionCard", "RetryConnectionButton", "LevelPill", "CoinPill"},
              {"RetryConnectionButton"}, [](engine::Scene& scene, const Window&) {
                for (const char* picture : {"Hand Up", "Hand Down", "Tutorial Ghost Hand"}) {
                  const engine::GameObject* go = scene.Find(picture);
                  ASSERT_NE(go, nullptr) << picture;
                  EXPECT_FALSE(go->GetComponent<engine::Graphic>()->enabled()) << picture << " shows";
                }
                const auto* hint = scene.Find("NoConnectionHint")->GetComponent<engine::Text>();
                EXPECT_NE(hint->text.find("by itself"), std::string::npos) << hint->text;
              });
}

// In play: a car leaving after its countdown drives under the coin counter, and the explosive
// level's badge reads in the top row.
TEST_F(GameScreenshotTest, TheTopRowStaysAboveCarsLeavingAndSaysWhenCarsExplode) {
  // 24 s of game time at eight times the speed: the countdown runs out and the car drives off.
  CheckScreen(*this,
              AtLevel(1) +
                  "click TapToStartButton\nwait-until parked \"Lot 1\" timeout 10\n"
                  "time-scale 8\nwait 3\ntime-scale 1\n",
              {"LevelPill", "PauseButton", "CoinPill"}, {"PauseButton"});
  CheckScreen(*this, AtLevel(25) + "click TapToStartButton\nwait-until parked \"Lot 1\" timeout 10\n",
              {"LevelPill", "PauseButton", "TooHighBadge", "CoinPill"}, {"PauseButton"});
}

// The pause card over a level with a car parked (its dim lies over the top row too), and the
// level map over the menu.
TEST_F(GameScreenshotTest, ThePauseCardAndTheLevelMapRead) {
  CheckScreen(*this,
              AtLevel(11) +
                  "click TapToStartButton\nwait-until parked \"Lot 1\" timeout 10\n"
                  "click PauseButton\nwait 0.6\n",
              {"PauseCard", "ResumeButton", "PauseRestartButton", "PauseMenuButton"},
              {"ResumeButton", "PauseRestartButton", "PauseMenuButton"});
  CheckScreen(*this, AtLevel(9) + "click LevelMapButton\nwait 0.6\n", {"LevelMapCard", "LevelMapCloseButton"},
              {"LevelMapCloseButton"});
}
