#pragma once
// The accuracy widget on its own screen: the needle swings, a touch stops it, the result shows as
// text, and a moment after the widget hides it swings again.
//
//   engine::Scene scene;
//   Demos::RunAccuracyDemo(scene, std::cout);                   // headless, scripted taps
//   Demos::BuildAccuracyDemo(scene);                            // or: build, then run the window loop
//
// Input: touches (or the mouse acting as the first finger) anywhere on the screen.

#include <ostream>

#include "game/Utilities/AccuracyWidget.h"
#include "examples/common/DemoKit.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace Demos {

/// Feeds screen touches to the widget, starts it again after each result and logs what happens.
class AccuracyDemo : public engine::Component {
 public:
  engine::Ref<AccuracyWidget> widget;
  /// Shows the last result.
  engine::Ref<engine::Text> resultText;
  /// Seconds of real time from a result to the next swing (after the widget's own 1 s restore).
  float retrySeconds = 1.5f;

  /// Results so far.
  int rounds() const { return _rounds; }

  template <class V>
  void Reflect(V& v) {
    v("widget", widget);
    v("resultText", resultText);
    v("retrySeconds", retrySeconds);
  }

 protected:
  /// Starts the first swing; the widget's own Start must have run, so the widget is created first.
  void Start() override;
  /// Passes the touches that began this frame to the widget.
  void Update() override;
  /// Logs changes of the time scale.
  void LateUpdate() override;

 private:
  void OnWidgetStop(int result);
  void Swing();

  int _rounds = 0;
  float _loggedTimeScale = 1.0f;
};

/// Builds the demo into `scene`: a canvas with the widget (needle, shine, "Welldone" label), a
/// hint and a result label. Returns the driver.
AccuracyDemo& BuildAccuracyDemo(engine::Scene& scene);
/// A headless run whose taps stop the needle upright, 20 degrees off and 50 degrees off: results
/// 3, 2 and 1.
DemoRun AccuracyDemoRun();
/// Builds the demo into `scene` and runs it headless, logging to `out`. Returns 0.
int RunAccuracyDemo(engine::Scene& scene, std::ostream& out, const DemoRun& run = AccuracyDemoRun());

}  // namespace Demos
