#pragma once
// The mini-game host on its own screen: a tap-three-times mini-game is created, played, destroyed
// when it is won or lost, and created afresh a second later.
//
//   engine::Scene scene;
//   Demos::RunMiniGameDemo(scene, std::cout);                   // headless, scripted taps
//   Demos::BuildMiniGameDemo(scene);                            // or: build, then run the window loop
//
// Input: touches (or the mouse acting as the first finger) anywhere on the screen.

#include <ostream>

#include "examples/common/DemoKit.h"
#include "game/Utilities/MiniGame.h"
#include "game/Utilities/MiniGameController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Demos {

/// Creates mini-games through the host, shows and logs each of the host's events.
class MiniGameDemo : public engine::Component {
 public:
  engine::Ref<MiniGameController> controller;
  /// Shows what the current mini-game is doing.
  engine::Ref<engine::Text> statusText;
  /// The taps made and needed, and the seconds left, while a mini-game runs.
  engine::Ref<engine::Text> tapsText;
  engine::Ref<engine::Text> clockText;
  /// A bar that empties with the clock (a horizontally filled image).
  engine::Ref<engine::Image> clockBar;
  /// Seconds of scaled time from the end of one mini-game to the creation of the next.
  float nextGameSeconds = 1.0f;

  /// Mini-games won and lost so far.
  int completed() const { return _completed; }
  int failed() const { return _failed; }

  template <class V>
  void Reflect(V& v) {
    v("controller", controller);
    v("statusText", statusText);
    v("tapsText", tapsText);
    v("clockText", clockText);
    v("clockBar", clockBar);
    v("nextGameSeconds", nextGameSeconds);
  }

 protected:
  void Start() override;
  void Update() override;

 private:
  void OnCreated(MiniGame* game);
  void OnStarted(MiniGame* game);
  void OnCompleted(MiniGame* game);
  void OnFailed(MiniGame* game);
  void Show(const std::string& line);
  void NextGame();

  char _line[64] = {};  // the counters' text, written in place (no allocation per frame)
  int _created = 0;
  int _completed = 0;
  int _failed = 0;
};

/// Builds the demo into `scene`: the host with a TapMiniGame template, a hint, a status label and
/// the taps and clock of the running game.
/// Returns the driver.
MiniGameDemo& BuildMiniGameDemo(engine::Scene& scene);
/// A headless run in which the first mini-game gets its three taps and the second gets one and
/// runs out of time.
DemoRun MiniGameDemoRun();
/// Builds the demo into `scene` and runs it headless, logging to `out`. Returns 0.
int RunMiniGameDemo(engine::Scene& scene, std::ostream& out, const DemoRun& run = MiniGameDemoRun());

}  // namespace Demos
