#include "examples/accuracy/AccuracyDemo.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Demos {

namespace {
const bool kRegistered = engine::ComponentRegistry::Register<AccuracyDemo>("Demos.AccuracyDemo");

constexpr float kSweepDegrees = 60.0f;  // the needle swings from -60 to +60 about upright

const char* ResultName(int result) {
  switch (result) {
    case 3:
      return "perfect";
    case 2:
      return "good";
    default:
      return "miss";
  }
}

// The "Welldone" state: the label pops up to 1.2 and settles at 1, in real time, since the game
// is still slowed down when it plays.
engine::AnimatorController WellDoneController() {
  using Property = engine::AnimationClip::Property;
  engine::AnimationClip clip;
  clip.name = std::string(AccuracyWidget::Welldone);
  for (const Property p : {Property::LocalScaleX, Property::LocalScaleY}) {
    engine::AnimationClip::Curve curve;
    curve.path = "WellDone";
    curve.property = p;
    curve.curve = engine::AnimationCurve({{0.0f, 0.0f}, {0.25f, 1.2f}, {0.5f, 1.0f}});
    clip.curves.push_back(curve);
  }
  engine::AnimatorController::State idle;
  idle.name = "Idle";
  engine::AnimatorController::State wellDone;
  wellDone.name = clip.name;
  wellDone.clip = clip.name;
  engine::AnimatorController::Layer layer;
  layer.name = "Base";
  layer.states = {idle, wellDone};
  engine::AnimatorController controller;
  controller.clips = {clip};
  controller.layers = {layer};
  return controller;
}

}  // namespace

void AccuracyDemo::Start() {
  if (!widget) {
    engine::Log::Error(name() + ": AccuracyDemo.widget is not set");
    return;
  }
  widget->OnWidgetStop.Subscribe(this, &AccuracyDemo::OnWidgetStop);
  Swing();
}

void AccuracyDemo::Update() {
  AccuracyWidget* w = widget.Get();
  if (!w) return;
  for (int i = 0; i < engine::Input::touchCount(); ++i) {
    const engine::Touch& touch = engine::Input::GetTouch(i);
    if (touch.phase != engine::TouchPhase::Began) continue;
    // Touches while the needle is still do nothing; the widget ignores them itself.
    w->OnTouch(engine::Vec3(touch.position, 0.0f), static_cast<float>(engine::Time::UnscaledSeconds()));
    break;
  }
}

void AccuracyDemo::LateUpdate() {
  // After the tween step, so a restore made by the widget's delayed call shows in its own frame.
  if (engine::Time::TimeScale() != _loggedTimeScale) {
    _loggedTimeScale = engine::Time::TimeScale();
    engine::Log::Info("time scale " + engine::ToString(_loggedTimeScale));
  }
}

void AccuracyDemo::Swing() {
  widget->StartWidget();
  engine::Log::Info("needle swinging: touch to stop it upright");
}

void AccuracyDemo::OnWidgetStop(int result) {
  ++_rounds;
  const engine::Transform* needle = widget->pivot.Get();
  const float deviation = AccuracyWidget::Deviation(needle ? needle->localEulerAngles().z : 0.0f);
  const std::string line = "result " + engine::ToString(result) + " (" + ResultName(result) + "), needle " +
                           engine::ToString(deviation) + " degrees from upright";
  engine::Log::Info(line);
  if (engine::Text* label = resultText.Get()) label->text = line;
  engine::Tween::DelayedCall(
      retrySeconds, [this] { Swing(); }, true)
      .SetLink(*this);
}

AccuracyDemo& BuildAccuracyDemo(engine::Scene& scene) {
  engine::GameObject& canvas = MakeCanvas(scene, "Canvas");
  engine::Transform& screen = canvas.transform();
  MakeLabel(scene, "Hint", screen, engine::Vec2(0.0f, 300.0f), "Touch to stop the needle upright");
  engine::Text& result = MakeLabel(scene, "Result", screen, engine::Vec2(0.0f, -300.0f), "", 30.0f);

  // The widget's root: a dial with the needle on its pivot, the glow behind, the label above.
  engine::GameObject& root =
      MakeUIObject(scene, "AccuracyWidget", screen, engine::Vec2(0.0f), engine::Vec2(400.0f));
  engine::Image& shine =
      MakeUIObject(scene, "Shine", root.transform(), engine::Vec2(0.0f, 60.0f), engine::Vec2(360.0f))
          .AddComponent<engine::Image>();
  shine.color = engine::Rgba(1.0f, 0.9f, 0.3f, 0.0f);
  MakeUIObject(scene, "Dial", root.transform(), engine::Vec2(0.0f), engine::Vec2(320.0f, 20.0f))
      .AddComponent<engine::Image>()
      .color = engine::Rgba(0.2f, 0.2f, 0.25f, 1.0f);
  engine::GameObject& pivot =
      MakeUIObject(scene, "Pivot", root.transform(), engine::Vec2(0.0f), engine::Vec2(0.0f));
  engine::GameObject& needle = MakeUIObject(scene, "Needle", pivot.transform(), engine::Vec2(0.0f, 80.0f),
                                            engine::Vec2(12.0f, 160.0f));
  needle.AddComponent<engine::Image>().color = engine::Rgba(0.95f, 0.3f, 0.2f, 1.0f);
  engine::Text& wellDone =
      MakeLabel(scene, "WellDone", root.transform(), engine::Vec2(0.0f, 200.0f), "Well done!", 48.0f);
  wellDone.transform().SetLocalScale(engine::Vec3(0.0f, 0.0f, 1.0f));  // shown by the animation
  engine::Animator& animator = root.AddComponent<engine::Animator>();
  animator.controller = WellDoneController();
  animator.updateMode = engine::Animator::UpdateMode::UnscaledTime;
  animator.SetEnabled(false);

  // The widget before the driver, so the widget's Start (needle set, root hidden) runs first.
  engine::GameObject& host = scene.CreateGameObject("Widget");
  AccuracyWidget& w = host.AddComponent<AccuracyWidget>();
  w.parent = &root;
  w.pivot = &pivot.transform();
  w.shine = &shine;
  w.wellDoneAnim = &animator;
  w.rotationRange = engine::Vec2(-kSweepDegrees, kSweepDegrees);

  AccuracyDemo& demo = scene.CreateGameObject("AccuracyDemo").AddComponent<AccuracyDemo>();
  demo.widget = &w;
  demo.resultText = &result;
  return demo;
}

DemoRun AccuracyDemoRun() {
  // The first swing starts in frame 1 and moves from frame 2, 2 degrees a frame from -60; a tap
  // in frame N stops the needle where frame N-1 left it. Each result restarts the swing
  // retrySeconds (90 frames) later, in the tween step, so it moves from the frame after.
  DemoRun run;
  run.frames = 300;
  const int perfect = 2 + 30;              // 0 degrees
  const int good = perfect + 90 + 1 + 20;  // -20 degrees
  const int miss = good + 90 + 1 + 5;      // -50 degrees
  run.tapFrames = {perfect, good, miss};
  return run;
}

int RunAccuracyDemo(engine::Scene& scene, std::ostream& out, const DemoRun& run) {
  AccuracyDemo& demo = BuildAccuracyDemo(scene);
  const engine::Ref<AccuracyDemo> driver = &demo;
  const int frames = RunDemoFrames(scene, run, out);
  out << "accuracy demo: " << frames << " frames, " << (driver ? driver->rounds() : 0) << " results\n";
  return 0;
}

}  // namespace Demos
