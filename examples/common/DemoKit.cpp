#include "examples/common/DemoKit.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/headless/HeadlessBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace Demos {

int RunDemoFrames(engine::Scene& scene, const DemoRun& run, std::ostream& out) {
  engine::Log::Capture log;
  // The lines go to `out`, tagged with their frame; echoing them as well would print each twice.
  // Echo is back on (its default) when the run ends.
  engine::Log::SetEcho(false);
  size_t printed = 0;
  auto flush = [&](int frame) {
    for (; printed < log.Entries().size(); ++printed)
      out << "[frame " << frame << "] " << log.Entries()[printed].text << '\n';
  };
  const engine::Vec2 middle(static_cast<float>(engine::Screen::Width()) * 0.5f,
                            static_cast<float>(engine::Screen::Height()) * 0.5f);
  engine::FrameLoopOptions options;
  options.frames = run.frames;
  options.frameSeconds = run.frameSeconds;
  options.seed = run.seed;
  const int frames = engine::RunHeadless(scene, options, [&](int index) {
    flush(index);  // what the previous frame (number `index`) wrote
    const int frame = index + 1;
    for (const int tap : run.tapFrames) {
      if (tap != frame) continue;
      out << "[frame " << frame << "] tap at the middle of the screen\n";
      engine::Input::QueuePointerDown(1, middle.x, middle.y);
      engine::Input::QueuePointerUp(1, middle.x, middle.y);
    }
    return true;
  });
  flush(frames);
  engine::Log::SetEcho(true);
  return frames;
}

engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name) {
  engine::GameObject& go = scene.CreateGameObject(name);
  go.AddComponent<engine::RectTransform>();
  go.AddComponent<engine::Canvas>();
  // Laid out for a 540 x 960 window and kept whole on any other (landscape included).
  engine::CanvasScaler& scaler = go.AddComponent<engine::CanvasScaler>();
  scaler.referenceResolution = engine::Vec2(540.0f, 960.0f);
  scaler.screenMatchMode = engine::CanvasScaler::ScreenMatchMode::Expand;
  return go;
}

engine::GameObject& MakeUIObject(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                                 const engine::Vec2& offset, const engine::Vec2& size) {
  engine::GameObject& go = scene.CreateGameObject(name, &parent);
  engine::RectTransform& rect = go.AddComponent<engine::RectTransform>();
  rect.SetAnchors(engine::Vec2(0.5f), engine::Vec2(0.5f));
  rect.SetPivot(engine::Vec2(0.5f));
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(offset);
  return go;
}

engine::Text& MakeLabel(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                        const engine::Vec2& offset, const std::string& text, float fontSize) {
  // Room for two lines; a longer text shrinks (down to 60%) rather than spilling out of the box.
  engine::GameObject& go = MakeUIObject(scene, name, parent, offset, engine::Vec2(480.0f, fontSize * 2.6f));
  engine::Text& label = go.AddComponent<engine::Text>();
  label.text = text;
  label.fontSize = fontSize;
  label.horizontalOverflow = engine::Text::HorizontalWrapMode::Wrap;
  label.resizeTextForBestFit = true;
  label.resizeTextMinSize = fontSize * 0.6f;
  return label;
}

}  // namespace Demos
