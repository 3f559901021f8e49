/*
 * Plays mini-games one after another through a controller. The host's events carry the changes of
 * state: they update the counters and the status line, and an ending also destroys the game and
 * schedules the next. The taps and the clock change between events, so Update reads them from the
 * running game each frame. The builder makes the scene and its references, and the run function
 * plays it with scripted taps and prints a tally.
 */
#include "examples/minigame/MiniGameDemo.h"

#include <cstdio>
#include <string>

#include "examples/minigame/TapMiniGame.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"

namespace Demos {

namespace {
// The constant exists for its initialiser, which registers the component under this name during
// static initialisation.
const bool kRegistered = engine::ComponentRegistry::Register<MiniGameDemo>("Demos.MiniGameDemo");
}  // namespace

void MiniGameDemo::Start() {
  MiniGameController* host = controller.Get();
  if (!host) {
    engine::Log::Error(name() + ": MiniGameDemo.controller is not set");
    return;
  }
  // Subscribing comes before the first NextGame, so the handlers are in place for whatever the
  // creation raises.
  host->OnMiniGameCreated.Subscribe(this, &MiniGameDemo::OnCreated);
  host->OnMiniGameStarted.Subscribe(this, &MiniGameDemo::OnStarted);
  host->OnMiniGameCompleted.Subscribe(this, &MiniGameDemo::OnCompleted);
  host->OnMiniGameFailed.Subscribe(this, &MiniGameDemo::OnFailed);
  NextGame();
}

void MiniGameDemo::NextGame() {
  // Index 0 is the one template the builder gives the host. The reference is tested again because
  // this also runs from a delayed call, by when the host may be gone.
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
  // Another kind of mini-game makes the cast null, and the line then shows zeros.
  const auto* taps = dynamic_cast<const TapMiniGame*>(game);
  Show("started: tap " + engine::ToString(taps ? taps->tapsNeeded : 0) + " times in " +
       engine::ToString(taps ? taps->timeLimit : 0.0f) + " s, from the first tap");
}

void MiniGameDemo::Update() {
  const MiniGameController* host = controller.Get();
  const auto* game = host ? dynamic_cast<const TapMiniGame*>(host->activeMiniGame()) : nullptr;
  // False between games as well, when there is no active one: both labels are then emptied and the
  // bar is switched off.
  const bool playing = game && game->IsPlaying();
  if (engine::Text* label = tapsText.Get()) {
    // Both labels share _line, so each text is assigned before the buffer is written again.
    if (playing) std::snprintf(_line, sizeof(_line), "TAPS %d / %d", game->taps(), game->tapsNeeded);
    label->text.assign(playing ? _line : "");
  }
  if (engine::Text* label = clockText.Get()) {
    if (playing && game->IsClockRunning())
      std::snprintf(_line, sizeof(_line), "%.1f s left", static_cast<double>(game->timeLeft()));
    else if (playing)
      std::snprintf(_line, sizeof(_line), "the clock starts with your first tap");
    label->text.assign(playing ? _line : "");
  }
  if (engine::Image* bar = clockBar.Get()) {
    bar->SetEnabled(playing);
    // The share of time left: 3 s of 4 s gives 0.75. A time limit of zero gives an empty bar
    // instead of a division by zero.
    if (playing) bar->fillAmount = game->timeLimit > 0.0f ? game->timeLeft() / game->timeLimit : 0.0f;
  }
}

void MiniGameDemo::OnCompleted(MiniGame* game) {
  (void)game;
  ++_completed;
  Show("completed");
  // The game is destroyed from inside its own ending event, so a mini-game must not touch its
  // members after raising one; TapMiniGame returns straight away.
  controller->DestroyMiniGame();
  // The callback captures this component, hence the link to it.
  engine::Tween::DelayedCall(nextGameSeconds, [this] { NextGame(); }).SetLink(*this);
}

void MiniGameDemo::OnFailed(MiniGame* game) {
  (void)game;
  ++_failed;
  Show("failed: out of time");
  // The same steps as after a win; only the counter and the text differ.
  controller->DestroyMiniGame();
  engine::Tween::DelayedCall(nextGameSeconds, [this] { NextGame(); }).SetLink(*this);
}

MiniGameDemo& BuildMiniGameDemo(engine::Scene& scene) {
  engine::GameObject& canvas = MakeCanvas(scene, "Canvas");
  engine::Transform& screen = canvas.transform();
  MakeLabel(scene, "Hint", screen, engine::Vec2(0.0f, 300.0f), "Tap the screen three times");
  engine::Text& status = MakeLabel(scene, "Status", screen, engine::Vec2(0.0f, -260.0f), "", 28.0f);
  engine::Text& taps = MakeLabel(scene, "Taps", screen, engine::Vec2(0.0f, 90.0f), "", 64.0f);
  // The clock: a bar that empties, over its track, and the seconds under it.
  MakeUIObject(scene, "Clock Track", screen, engine::Vec2(0.0f, -10.0f), engine::Vec2(420.0f, 28.0f))
      .AddComponent<engine::Image>()
      .color = engine::Rgba(1.0f, 1.0f, 1.0f, 0.2f);
  // Same offset and size as the track, so the track shows where the fill has gone.
  engine::Image& bar =
      MakeUIObject(scene, "Clock Bar", screen, engine::Vec2(0.0f, -10.0f), engine::Vec2(420.0f, 28.0f))
          .AddComponent<engine::Image>();
  bar.color = engine::Rgba(1.0f, 0.79f, 0.25f, 1.0f);
  bar.type = engine::Image::Type::Filled;
  bar.fillMethod = engine::Image::FillMethod::Horizontal;
  bar.fillAmount = 1.0f;
  engine::Text& clock = MakeLabel(scene, "Clock", screen, engine::Vec2(0.0f, -80.0f), "", 34.0f);

  engine::GameObject& prefab = scene.CreateTemplate("TapMiniGame");
  prefab.AddComponent<TapMiniGame>();
  engine::GameObject& hostObject = scene.CreateGameObject("MiniGames");
  MiniGameController& host = hostObject.AddComponent<MiniGameController>();
  // CreateMiniGame picks from this list by index, and the entry is the template's component, not a
  // game in play.
  host.miniGames = {prefab.GetComponent<TapMiniGame>()};

  MiniGameDemo& demo = scene.CreateGameObject("MiniGameDemo").AddComponent<MiniGameDemo>();
  // The references are set before any frame runs, since Start gives up when the controller is
  // missing.
  demo.controller = &host;
  demo.statusText = &status;
  demo.tapsText = &taps;
  demo.clockText = &clock;
  demo.clockBar = &bar;
  return demo;
}

DemoRun MiniGameDemoRun() {
  // The first mini-game starts in frame 1: three taps win it. It goes at the end of frame 60,
  // the second is created a second later and gets one tap (at frame 150, which starts its clock)
  // before its 4 s run out.
  DemoRun run;
  // 420 frames are 7 s. The second game's clock runs out around frame 390, and a third would come
  // about 60 frames later, past the end, so the tally is one win and one loss.
  run.frames = 420;
  run.tapFrames = {20, 40, 60, 150};
  return run;
}

int RunMiniGameDemo(engine::Scene& scene, std::ostream& out, const DemoRun& run) {
  // Held as a Ref so the tally can test whether the driver outlived the run.
  const engine::Ref<MiniGameDemo> driver = &BuildMiniGameDemo(scene);
  const int frames = RunDemoFrames(scene, run, out);
  out << "mini-game demo: " << frames << " frames, " << (driver ? driver->completed() : 0) << " completed, "
      << (driver ? driver->failed() : 0) << " failed\n";
  return 0;
}

}  // namespace Demos
