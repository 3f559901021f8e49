#include "examples/minigame/MiniGameDemo.h"

#include <string>

#include "examples/minigame/TapMiniGame.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace Demos {

namespace {
const bool kRegistered = engine::ComponentRegistry::Register<MiniGameDemo>("Demos.MiniGameDemo");
}  // namespace

void MiniGameDemo::Start() {
  MiniGameController* host = controller.Get();
  if (!host) {
    engine::Log::Error(name() + ": MiniGameDemo.controller is not set");
    return;
  }
  host->OnMiniGameCreated.Subscribe(this, &MiniGameDemo::OnCreated);
  host->OnMiniGameStarted.Subscribe(this, &MiniGameDemo::OnStarted);
  host->OnMiniGameCompleted.Subscribe(this, &MiniGameDemo::OnCompleted);
  host->OnMiniGameFailed.Subscribe(this, &MiniGameDemo::OnFailed);
  NextGame();
}

void MiniGameDemo::NextGame() {
  if (MiniGameController* host = controller.Get()) host->CreateMiniGame(0);
}

void MiniGameDemo::Show(const std::string& line) {
  engine::Log::Info(line);
  if (engine::Text* label = statusText.Get()) label->text = line;
}

void MiniGameDemo::OnCreated(MiniGame* game) {
  ++_created;
  Show("mini-game " + engine::ToString(_created) + " created (" + game->name() + ")");
}

void MiniGameDemo::OnStarted(MiniGame* game) {
  const auto* taps = dynamic_cast<const TapMiniGame*>(game);
  Show("started: tap " + engine::ToString(taps ? taps->tapsNeeded : 0) + " times in " +
       engine::ToString(taps ? taps->timeLimit : 0.0f) + " s");
}

void MiniGameDemo::OnCompleted(MiniGame* game) {
  (void)game;
  ++_completed;
  Show("completed");
  controller->DestroyMiniGame();
  engine::Tween::DelayedCall(nextGameSeconds, [this] { NextGame(); }).SetLink(*this);
}

void MiniGameDemo::OnFailed(MiniGame* game) {
  (void)game;
  ++_failed;
  Show("failed: out of time");
  controller->DestroyMiniGame();
  engine::Tween::DelayedCall(nextGameSeconds, [this] { NextGame(); }).SetLink(*this);
}

MiniGameDemo& BuildMiniGameDemo(engine::Scene& scene) {
  engine::GameObject& canvas = MakeCanvas(scene, "Canvas");
  MakeLabel(scene, "Hint", canvas.transform(), engine::Vec2(0.0f, 300.0f), "Tap the screen three times");
  engine::Text& status = MakeLabel(scene, "Status", canvas.transform(), engine::Vec2(0.0f), "", 30.0f);

  engine::GameObject& prefab = scene.CreateTemplate("TapMiniGame");
  prefab.AddComponent<TapMiniGame>();
  engine::GameObject& hostObject = scene.CreateGameObject("MiniGames");
  MiniGameController& host = hostObject.AddComponent<MiniGameController>();
  host.miniGames = {prefab.GetComponent<TapMiniGame>()};

  MiniGameDemo& demo = scene.CreateGameObject("MiniGameDemo").AddComponent<MiniGameDemo>();
  demo.controller = &host;
  demo.statusText = &status;
  return demo;
}

DemoRun MiniGameDemoRun() {
  // The first mini-game starts in frame 1: three taps win it. It goes at the end of frame 60,
  // the second is created a second later and gets one tap before its 3 s run out.
  DemoRun run;
  run.frames = 330;
  run.tapFrames = {20, 40, 60, 150};
  return run;
}

int RunMiniGameDemo(engine::Scene& scene, std::ostream& out, const DemoRun& run) {
  const engine::Ref<MiniGameDemo> driver = &BuildMiniGameDemo(scene);
  const int frames = RunDemoFrames(scene, run, out);
  out << "mini-game demo: " << frames << " frames, " << (driver ? driver->completed() : 0) << " completed, "
      << (driver ? driver->failed() : 0) << " failed\n";
  return 0;
}

}  // namespace Demos
