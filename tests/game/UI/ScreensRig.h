#pragma once
// Builds the game shell's screens in code, the way the main scene lays them out, for the UI
// tests: a 540 x 960 overlay canvas with the seven state panels, the settings panel, the coin
// counter's panel and the curtain on a canvas above, plus the game manager with a gameplay
// controller, a camera rig and a one-level list. Everything is built under an inactive root and
// then switched on, so every Awake sees its authored references, as after loading a scene file.
//
// Pointer positions of the buttons are the centres given below (pixels, bottom-left origin).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/Game/CameraController.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameplayController.h"
#include "game/Game/LevelControllerSimple.h"
#include "game/UI/CurrencyController.h"
#include "game/UI/CurrencyPanel.h"
#include "game/UI/Money3D.h"
#include "game/UI/Panels/FadePanel.h"
#include "game/UI/Panels/FinishFailPanel.h"
#include "game/UI/Panels/FinishSuccessPanel.h"
#include "game/UI/Panels/GameplayPanel.h"
#include "game/UI/Panels/IntroPanel.h"
#include "game/UI/Panels/LevelMapPanel.h"
#include "game/UI/Panels/LevelMapRow.h"
#include "game/UI/Panels/LoadingPanel.h"
#include "game/UI/Panels/MenuPanel.h"
#include "game/UI/Panels/NoConnectionPanel.h"
#include "game/UI/Panels/PausePanel.h"
#include "game/UI/Panels/SettingsPanel.h"
#include "game/UI/StarIcon.h"
#include "game/UI/UIManager.h"
#include "game/Utilities/ObjectPool.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Browser.h"
#include "engine/services/Config.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NetworkReachability.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace screens_test {

using engine::Vec2;
using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;
/// Whole 1/60 s frames in `seconds`.
inline int Frames(float seconds) {
  return static_cast<int>(seconds * 60.0f + 0.5f);
}

// Button centres, pixels.
inline const Vec2 kTapToStart{270.0f, 480.0f};
inline const Vec2 kSettings{480.0f, 900.0f};
inline const Vec2 kPrivacy{270.0f, 600.0f};
inline const Vec2 kBack{270.0f, 360.0f};
inline const Vec2 kPass{270.0f, 150.0f};  // both result screens and the retry button
inline const Vec2 kFailRestart{270.0f, 300.0f};
inline const Vec2 kPause{60.0f, 900.0f};    // on the gameplay screen
inline const Vec2 kResume{270.0f, 600.0f};  // the pause card
inline const Vec2 kPauseRestart{270.0f, 480.0f};
inline const Vec2 kPauseMenu{270.0f, 360.0f};
inline const Vec2 kLevels{60.0f, 60.0f};      // the menu's level map button
inline const Vec2 kMapClose{270.0f, 100.0f};  // on the level map
/// The level map's rows: the first row's centre, the step down to the next, and where on a row
/// its play button sits.
inline const Vec2 kMapFirstRow{270.0f, 650.0f};
inline constexpr float kMapRowStep = 60.0f;
inline constexpr float kMapPlayX = 420.0f;
inline Vec2 MapPlay(int row) {
  return {kMapPlayX, kMapFirstRow.y - kMapRowStep * static_cast<float>(row)};
}

/// Anchors, pivot, anchored position and size of a UI rectangle.
struct RectLayout {
  Vec2 anchorMin{0.5f};
  Vec2 anchorMax{0.5f};
  Vec2 anchoredPosition{0.0f};
  Vec2 sizeDelta{100.0f};
};
inline const RectLayout kFullScreen{{0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}};

/// Records what happens in order; each line starts with the frame it happened in.
struct EventLog {
  std::vector<std::string> lines;
  void Add(const std::string& what) {
    lines.push_back("f" + std::to_string(engine::Time::FrameCount()) + " " + what);
  }
};

/// Set by LevelProbe: the log that records each level built.
inline EventLog* g_levelLog = nullptr;

/// Sits on the level template and records each level built (its Awake runs inside NextLevel).
class LevelProbe : public engine::Component {
 protected:
  void Awake() override {
    if (g_levelLog) g_levelLog->Add("level built");
  }
};
inline const bool kLevelProbeRegistered = engine::ComponentRegistry::Register<LevelProbe>("LevelProbe");

/// The whole shell. Tests set the authored values in `Options` before it is switched on.
struct ScreensRig {
  struct Options {
    std::vector<UI::PanelTransition> fadePairs;
    UI::Panels::FadePanel::FadeType fadeType = UI::Panels::FadePanel::FadeType::VerticalFade;
    /// Panels authored visible and accepting input, to see the router hide them.
    bool panelsAuthoredShown = false;
    int coinPoolSize = 3;
    Vec3 coinScale{2.0f};
  };

  engine::Scene& scene;
  EventLog log;

  GameManager* manager = nullptr;
  GameplayController* gameplay = nullptr;
  LevelControllerSimple* levels = nullptr;
  engine::Camera* worldCamera = nullptr;

  UIManager* router = nullptr;
  UI::Panels::IntroPanel* intro = nullptr;
  UI::Panels::LoadingPanel* loading = nullptr;
  UI::Panels::MenuPanel* menu = nullptr;
  UI::Panels::SettingsPanel* settings = nullptr;
  UI::Panels::GameplayPanel* gameplayPanel = nullptr;
  UI::Panels::FinishSuccessPanel* success = nullptr;
  UI::Panels::FinishFailPanel* fail = nullptr;
  UI::Panels::NoConnectionPanel* noConnection = nullptr;
  UI::Panels::PausePanel* pause = nullptr;
  UI::Panels::LevelMapPanel* levelMap = nullptr;
  std::vector<UI::StarIcon*> successStars;
  engine::Text* successCars = nullptr;
  engine::Text* menuStars = nullptr;
  engine::Text* menuCoins = nullptr;
  UI::Panels::FadePanel* curtain = nullptr;
  UI::CurrencyPanel* currency = nullptr;
  UI::CurrencyController* counter = nullptr;
  ObjectPool* coins = nullptr;
  engine::Text* coinLabel = nullptr;
  engine::ParticleSystem* confettiLeft = nullptr;
  engine::ParticleSystem* confettiRight = nullptr;
  engine::Animator* emoji = nullptr;
  engine::GameObject* coinTemplate = nullptr;

  ScreensRig(engine::Scene& s, const Options& options) : scene(s) {
    g_levelLog = &log;
    BuildGame(options);
    // The test's own listeners come first, so they see each announcement before the router acts.
    manager->OnGameStateChanged.Subscribe(
        [this](GameState o, GameState n) { log.Add("changed " + Name(o) + "->" + Name(n)); });
    manager->OnGameStateFaded.Subscribe(
        [this](GameState n, const std::function<void()>&) { log.Add("faded ->" + Name(n)); });
    BuildScreens(options);
  }
  ~ScreensRig() { g_levelLog = nullptr; }

  static std::string Name(GameState s) { return std::string(engine::EnumToString(s)); }

  engine::UIEventSystem& ui() { return scene.System<engine::UIEventSystem>(); }
  /// A press and release at one point, through the pointer, between two frames.
  void Tap(const Vec2& at) {
    ui().ProcessPointer(0, at, engine::UIEventSystem::PointerPhase::Down);
    ui().ProcessPointer(0, at, engine::UIEventSystem::PointerPhase::Up);
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
  void RunSeconds(float seconds) { Run(Frames(seconds)); }
  /// The state panels now shown, by name.
  std::vector<std::string> ShownPanels() const {
    std::vector<std::string> shown;
    const UIPanel* panels[] = {intro, loading, menu, gameplayPanel, success, fail, noConnection};
    for (const UIPanel* p : panels)
      if (p->IsShown()) shown.push_back(p->name());
    return shown;
  }

 private:
  engine::GameObject& Ui(const char* name, engine::Transform& parent, const RectLayout& layout) {
    engine::GameObject& go = scene.CreateGameObject(name, &parent);
    engine::RectTransform& rt = go.AddComponent<engine::RectTransform>();
    rt.SetAnchors(layout.anchorMin, layout.anchorMax);
    rt.SetSizeDelta(layout.sizeDelta);
    rt.SetAnchoredPosition(layout.anchoredPosition);
    return go;
  }
  /// A button centred at `centre` pixels on a full-screen parent.
  /// A button centred at `centre` pixels; `origin` is where the parent's lower-left corner lies.
  engine::Button* MakeButton(const char* name, engine::Transform& parent, const Vec2& centre,
                             const Vec2& size, const Vec2& origin = Vec2(0.0f)) {
    engine::GameObject& go = Ui(name, parent, {{0.0f, 0.0f}, {0.0f, 0.0f}, centre - origin, size});
    go.AddComponent<engine::Image>();
    return &go.AddComponent<engine::Button>();
  }
  /// A full-screen panel with a background that catches the pointer, authored hidden.
  template <class P>
  P* MakePanel(const char* name, engine::Transform& parent, const RectLayout& layout = kFullScreen) {
    engine::GameObject& go = Ui(name, parent, layout);
    engine::CanvasGroup& group = go.AddComponent<engine::CanvasGroup>();
    group.alpha = _authoredShown ? 1.0f : 0.0f;
    group.interactable = _authoredShown;
    group.blocksRaycasts = _authoredShown;
    go.AddComponent<engine::Image>();
    P* panel = &go.AddComponent<P>();
    panel->OnPanelShown.Subscribe([this, label = std::string(name)] { log.Add("show " + label); });
    panel->OnPanelHidden.Subscribe([this, label = std::string(name)] { log.Add("hide " + label); });
    return panel;
  }

  void BuildGame(const Options& options) {
    engine::GameObject& root = scene.CreateGameObject("Game");
    root.SetActive(false);
    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera", &root.transform());
    cameraObject.transform().SetPosition(Vec3(0.0f, 10.0f, -10.0f));
    cameraObject.transform().LookAt(Vec3(0.0f));
    engine::CameraBrain& brain = cameraObject.AddComponent<engine::CameraBrain>();
    worldCamera = &cameraObject.AddComponent<engine::Camera>();

    engine::GameObject& levelTemplate = scene.CreateTemplate("Level 1");
    levelTemplate.AddComponent<LevelProbe>();

    engine::GameObject& gameObject = scene.CreateGameObject("GameManager", &root.transform());
    CameraController& cameras = gameObject.AddComponent<CameraController>();
    cameras.brain = &brain;
    levels = &gameObject.AddComponent<LevelControllerSimple>();
    levels->levels.push_back(&levelTemplate);
    gameplay = &gameObject.AddComponent<GameplayController>();
    gameplay->cameraController = &cameras;
    gameplay->levelController = levels;
    manager = &gameObject.AddComponent<GameManager>();
    manager->gameplayController = gameplay;
    manager->fadeTransitionList = options.fadePairs;
    root.SetActive(true);
  }

  void BuildScreens(const Options& options) {
    _authoredShown = options.panelsAuthoredShown;
    engine::GameObject& root = scene.CreateGameObject("UI");
    root.SetActive(false);
    engine::GameObject& canvasObject = scene.CreateGameObject("Canvas", &root.transform());
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>();
    engine::Transform& c = canvasObject.transform();

    intro = MakePanel<UI::Panels::IntroPanel>("IntroPanel", c);
    loading = MakePanel<UI::Panels::LoadingPanel>("LoadingPanel", c);

    menu = MakePanel<UI::Panels::MenuPanel>("MenuPanel", c);
    menu->tapToStartButton = MakeButton("TapToStart", menu->transform(), kTapToStart, {300.0f, 120.0f});
    menu->settingsButton = MakeButton("Settings", menu->transform(), kSettings, {80.0f, 80.0f});
    // A box over the middle of the menu, covering the start button but not the settings button.
    settings = MakePanel<UI::Panels::SettingsPanel>(
        "SettingsPanel", menu->transform(), {{0.0f, 0.0f}, {0.0f, 0.0f}, {270.0f, 480.0f}, {400.0f, 500.0f}});
    const Vec2 box{70.0f, 230.0f};
    settings->privacyPolicyButton =
        MakeButton("Privacy", settings->transform(), kPrivacy, {200.0f, 80.0f}, box);
    settings->backButton = MakeButton("Back", settings->transform(), kBack, {200.0f, 80.0f}, box);
    menu->settingsPanel = settings;
    menu->levelMapButton = MakeButton("Levels", menu->transform(), kLevels, {80.0f, 80.0f});
    menuStars = &Ui("MenuStars", menu->transform(), {}).AddComponent<engine::Text>();
    menuCoins = &Ui("MenuCoins", menu->transform(), {}).AddComponent<engine::Text>();
    menu->starsText = menuStars;
    menu->coinsText = menuCoins;
    BuildLevelMap();

    gameplayPanel = MakePanel<UI::Panels::GameplayPanel>("GameplayPanel", c);
    gameplayPanel->pauseButton = MakeButton("Pause", gameplayPanel->transform(), kPause, {80.0f, 80.0f});

    success = MakePanel<UI::Panels::FinishSuccessPanel>("FinishSuccessPanel", c);
    success->passButton = MakeButton("Pass", success->transform(), kPass, {300.0f, 120.0f});
    confettiLeft =
        &scene.CreateGameObject("ConfettiLeft", &success->transform()).AddComponent<engine::ParticleSystem>();
    confettiRight = &scene.CreateGameObject("ConfettiRight", &success->transform())
                         .AddComponent<engine::ParticleSystem>();
    for (engine::ParticleSystem* confetti : {confettiLeft, confettiRight}) {
      confetti->playOnAwake = false;
      confetti->loop = false;
    }
    success->confettiLeft = confettiLeft;
    success->confettiRight = confettiRight;
    engine::GameObject& emojiObject = Ui("Emoji", success->transform(), {});
    emoji = &emojiObject.AddComponent<engine::Animator>();
    engine::AnimationClip wave;
    wave.name = "wave";
    wave.length = 2.0f;
    emoji->controller.clips.push_back(wave);
    engine::AnimatorController::Layer layer;
    layer.name = "Base";
    layer.states.push_back({"Idle", "", 1.0f, {}});
    layer.states.push_back({"Emoji", "wave", 1.0f, {}});
    emoji->controller.layers.push_back(layer);
    success->emoji = emoji;
    for (int i = 0; i < 3; ++i) {
      engine::GameObject& star = Ui("SuccessStar", success->transform(), {});
      successStars.push_back(&star.AddComponent<UI::StarIcon>());
      success->stars.push_back(successStars.back());
    }
    successCars = &Ui("SuccessCars", success->transform(), {}).AddComponent<engine::Text>();
    success->carsText = successCars;

    fail = MakePanel<UI::Panels::FinishFailPanel>("FinishFailPanel", c);
    fail->passButton = MakeButton("Pass", fail->transform(), kPass, {300.0f, 120.0f});
    fail->restartButton = MakeButton("Restart", fail->transform(), kFailRestart, {300.0f, 120.0f});
    noConnection = MakePanel<UI::Panels::NoConnectionPanel>("NoConnectionPanel", c);
    noConnection->retryConnectionButton =
        MakeButton("Retry", noConnection->transform(), kPass, {300.0f, 120.0f});
    // Above the state panels, as the main scene draws it.
    pause = MakePanel<UI::Panels::PausePanel>("PausePanel", c);
    pause->resumeButton = MakeButton("Resume", pause->transform(), kResume, {300.0f, 100.0f});
    pause->restartButton = MakeButton("PauseRestart", pause->transform(), kPauseRestart, {300.0f, 100.0f});
    pause->menuButton = MakeButton("PauseMenu", pause->transform(), kPauseMenu, {300.0f, 100.0f});

    BuildCurrency(c, options);
    menu->currency = counter;
    BuildCurtain(root.transform(), options);

    router = &scene.CreateGameObject("UIManager", &root.transform()).AddComponent<UIManager>();
    router->gameManager = manager;
    router->introPanel = intro;
    router->loadingPanel = loading;
    router->menuPanel = menu;
    router->gameplayPanel = gameplayPanel;
    router->finishSuccessPanel = success;
    router->finishFailPanel = fail;
    router->fadePanel = curtain;
    router->currencyPanel = currency;
    router->noConnectionPanel = noConnection;
    router->pausePanel = pause;
    root.SetActive(true);
  }

  bool _authoredShown = false;

  /// The map over the menu: a 400 x 360 list whose rows (a template: label, three stars, a play
  /// button) stand 60 apart from its top.
  void BuildLevelMap() {
    levelMap = MakePanel<UI::Panels::LevelMapPanel>("LevelMapPanel", menu->transform());
    levelMap->closeButton = MakeButton("MapClose", levelMap->transform(), kMapClose, {200.0f, 60.0f});
    engine::GameObject& list = Ui("MapList", levelMap->transform(),
                                  {{0.0f, 0.0f}, {0.0f, 0.0f}, {270.0f, 500.0f}, {400.0f, 360.0f}});
    levelMap->list = list.GetComponent<engine::RectTransform>();
    levelMap->visibleRows = 6;
    levelMap->rowSpacing = kMapRowStep;

    engine::GameObject& row = scene.CreateTemplate("MapRow");
    engine::RectTransform& rowRect = row.AddComponent<engine::RectTransform>();
    rowRect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rowRect.SetSizeDelta({400.0f, 56.0f});
    rowRect.SetAnchoredPosition({0.0f, -kMapRowStep * 0.5f});
    UI::Panels::LevelMapRow& rowComponent = row.AddComponent<UI::Panels::LevelMapRow>();
    rowComponent.label = &Ui("RowLabel", row.transform(), {}).AddComponent<engine::Text>();
    for (int i = 0; i < 3; ++i)
      rowComponent.stars.push_back(&Ui("RowStar", row.transform(), {}).AddComponent<UI::StarIcon>());
    engine::GameObject& play =
        Ui("RowPlay", row.transform(), {Vec2(0.5f), Vec2(0.5f), {kMapPlayX - 270.0f, 0.0f}, {80.0f, 50.0f}});
    play.AddComponent<engine::Image>();
    rowComponent.playButton = &play.AddComponent<engine::Button>();
    rowComponent.playLabel = &Ui("RowPlayLabel", play.transform(), kFullScreen).AddComponent<engine::Text>();
    levelMap->rowTemplate = &rowComponent;
    menu->levelMapPanel = levelMap;
  }

  void BuildCurrency(engine::Transform& canvas, const Options& options) {
    // A strip along the top with no background, so it never stops a touch meant for a screen.
    engine::GameObject& panelObject =
        Ui("CurrencyPanel", canvas, {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -50.0f}, {0.0f, 100.0f}});
    engine::CanvasGroup& group = panelObject.AddComponent<engine::CanvasGroup>();
    group.alpha = options.panelsAuthoredShown ? 1.0f : 0.0f;
    currency = &panelObject.AddComponent<UI::CurrencyPanel>();
    currency->OnPanelShown.Subscribe([this] { log.Add("show CurrencyPanel"); });
    currency->OnPanelHidden.Subscribe([this] { log.Add("hide CurrencyPanel"); });

    engine::GameObject& counterObject =
        Ui("Counter", panelObject.transform(), {{0.0f, 0.5f}, {0.0f, 0.5f}, {100.0f, 0.0f}, {160.0f, 60.0f}});
    coinLabel = &Ui("Amount", counterObject.transform(), kFullScreen).AddComponent<engine::Text>();
    engine::ParticleSystem& burst = scene.CreateGameObject("CoinBurst", &counterObject.transform())
                                        .AddComponent<engine::ParticleSystem>();
    burst.playOnAwake = false;

    coinTemplate = &scene.CreateTemplate("Coin");
    coinTemplate->transform().SetLocalScale(options.coinScale);
    coinTemplate->AddComponent<UI::Money3D>().rotateSpeed = 180.0f;
    coins = &counterObject.AddComponent<ObjectPool>();
    coins->poolSize = options.coinPoolSize;
    coins->poolObject = coinTemplate;
    coins->poolParent = &counterObject.transform();

    counter = &counterObject.AddComponent<UI::CurrencyController>();
    counter->currencyText = coinLabel;
    counter->moneyPool = coins;
    counter->moneyFinishedParticle = &burst;
    currency->currencyController = counter;
  }

  void BuildCurtain(engine::Transform& root, const Options& options) {
    engine::GameObject& canvasObject = scene.CreateGameObject("CurtainCanvas", &root);
    canvasObject.AddComponent<engine::RectTransform>();
    canvasObject.AddComponent<engine::Canvas>().sortingOrder = 10;
    engine::GameObject& curtainObject = Ui("FadePanel", canvasObject.transform(), kFullScreen);
    engine::CanvasGroup& group = curtainObject.AddComponent<engine::CanvasGroup>();
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    engine::Transform& t = curtainObject.transform();
    engine::Image& full = Ui("Full", t, kFullScreen).AddComponent<engine::Image>();
    full.color.a = 0.0f;
    engine::GameObject& left = Ui("Left", t, {{0.0f, 0.0f}, {0.5f, 1.0f}, {-780.0f, 0.0f}, {0.0f, 0.0f}});
    left.AddComponent<engine::Image>();
    engine::GameObject& right = Ui("Right", t, {{0.5f, 0.0f}, {1.0f, 1.0f}, {780.0f, 0.0f}, {0.0f, 0.0f}});
    right.AddComponent<engine::Image>();
    engine::GameObject& grow = Ui("Grow", t, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {40.0f, 40.0f}});
    grow.transform().SetLocalScale(Vec3(0.0f));
    curtain = &curtainObject.AddComponent<UI::Panels::FadePanel>();
    curtain->fullImage = &full;
    curtain->left = left.GetComponent<engine::RectTransform>();
    curtain->right = right.GetComponent<engine::RectTransform>();
    curtain->growImage = &grow.AddComponent<engine::Image>();
    curtain->fadeType = options.fadeType;
  }
};

/// A headless 540 x 960 screen, a fresh in-memory store, a reachable network and no log noise
/// for every test; any error logged while the test ran fails it.
class ScreensTest : public ::testing::Test {
 protected:
  ScreensTest() {
    engine::Screen::Set(540, 960, 160.0f);
    engine::KeyValueStore::SetDefault(engine::KeyValueStore::OpenInMemory());
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Reachable);
    engine::Input::Reset();
    engine::Log::SetEcho(false);
  }
  ~ScreensTest() override {
    ownedScene.reset();  // the counter writes its amount to the test's store as it goes
    engine::NetworkReachability::SetOverride(engine::Config::NetworkMode::Auto);
    engine::KeyValueStore::SetDefault(nullptr);
    engine::Input::Reset();
    engine::Log::SetEcho(true);
  }
  void TearDown() override {
    for (const engine::LogEntry& e : logged.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
  }

  engine::Log::Capture logged;
  std::unique_ptr<engine::Scene> ownedScene = std::make_unique<engine::Scene>();
  engine::Scene& scene = *ownedScene;
};

}  // namespace screens_test
