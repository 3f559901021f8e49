// The game in a browser: the main scene from the content packed with the page (/content), run in
// the page's canvas. main() returns once the game runs; the browser drives every frame after.
//
// For tests and tools the page can read the game's state through chargelot_query (web/index.html
// wraps it as chargelot.query()): the game state, the saved level and coins, the frame count and
// the last frame's real time, the screen's size and safe area, the cars in the lots, and the
// screen point of any object by name.

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/data/ContentRoot.h"
#include "engine/data/SceneFile.h"
#include "engine/platform/web/WebBackend.h"
#include "engine/render/Camera.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/Cables/AttachPoint.h"
#include "game/Cars/CarController.h"
#include "game/Game/GameManager.h"
#include "game/Game/LevelSaveData.h"

extern "C" void chargelot_web_status(int kind, const char* message);

namespace {

constexpr const char* kContentFolder = "/content";
constexpr const char* kMainScene = "scenes/main.json";
constexpr const char* kFont = "/fonts/DejaVuSans-Bold.ttf";

// Screen pixels (bottom-left origin) to the page's drawable pixels (top-left origin).
void WritePoint(std::ostringstream& out, const engine::Vec2& p) {
  out << "[" << p.x << "," << (static_cast<float>(engine::Screen::Height()) - p.y) << "]";
}

bool ScreenPointOf(const engine::GameObject& go, engine::Vec2& out) {
  if (const auto* rect = go.GetComponent<engine::RectTransform>()) {
    const std::array<engine::Vec3, 4> corners = rect->GetWorldCorners();
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Canvas* canvas = nullptr;
    if (const auto* g = go.GetComponent<engine::Graphic>()) canvas = g->canvas();
    if (!canvas) canvas = go.GetComponentInParent<engine::Canvas>();
    out = engine::RectTransformUtility::WorldToScreenPoint(canvas ? canvas->eventCamera() : nullptr, centre);
    return true;
  }
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Vec3 p = camera->WorldToScreenPoint(go.transform().position());
  out = engine::Vec2(p.x, p.y);
  return true;
}

}  // namespace

extern "C" {

/// The game's state as JSON, valid until the next call. `objectName` (may be empty) adds
/// "point": where that active object is on the canvas, in drawable pixels from the top left, or
/// null when there is none.
EMSCRIPTEN_KEEPALIVE const char* chargelot_query(const char* objectName) {
  static std::string text;
  std::ostringstream out;
  engine::Scene* scene = engine::BrowserScene();
  GameManager* manager = GameManager::Instance();
  out << "{\"running\":" << (scene ? "true" : "false");
  out << ",\"state\":\""
      << (manager ? std::string(engine::EnumToString(manager->CurrentGameState())) : std::string("None"))
      << "\"";
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  out << ",\"savedLevel\":" << store.GetInt(std::string(Save::LevelSaveData::Level), 1);
  // The coin counter's amount as saved (it is written when the counter is destroyed).
  out << ",\"savedMoney\":" << store.GetInt("Money", 0);
  out << ",\"screen\":[" << engine::Screen::Width() << "," << engine::Screen::Height() << "]";
  // The safe area in drawable pixels, origin at the bottom left: x, y, width, height.
  const engine::Screen::Area safe = engine::Screen::SafeArea();
  out << ",\"safeArea\":[" << safe.x << "," << safe.y << "," << safe.width << "," << safe.height << "]";
  out << ",\"frame\":" << engine::Time::FrameCount() << ",\"frameSeconds\":" << engine::Time::UnscaledDeltaTime();
  out << ",\"cars\":[";
  if (scene) {
    std::vector<CarController*> cars;
    scene->FindObjectsOfType<CarController>(cars, false);
    bool first = true;
    for (const CarController* car : cars) {
      const engine::GameObject* ui = car->canvas.Get();
      const AttachPoint* socket = car->attachPoint.Get();
      if (!socket || car->HasLeft() || car->IsBurned()) continue;
      engine::Vec2 p(0.0f);
      if (!ScreenPointOf(socket->gameObject(), p)) continue;
      out << (first ? "" : ",") << "{\"volt\":" << car->requiredVolt
          << ",\"parked\":" << (ui && ui->activeInHierarchy() ? "true" : "false")
          << ",\"socketEmpty\":" << (socket->isEmpty ? "true" : "false") << ",\"socket\":";
      WritePoint(out, p);
      out << "}";
      first = false;
    }
  }
  out << "]";
  if (objectName && *objectName) {
    out << ",\"point\":";
    engine::GameObject* go = scene ? scene->Find(objectName) : nullptr;
    engine::Vec2 p(0.0f);
    if (go && ScreenPointOf(*go, p)) {
      WritePoint(out, p);
    } else {
      out << "null";
    }
  }
  out << "}";
  text = out.str();
  return text.c_str();
}

}  // extern "C"

int main() {
  engine::ContentRoot::SetDefault(kContentFolder);
  auto scene = std::make_unique<engine::Scene>();
  engine::Random::InitState(1);
  const engine::LoadResult loaded = engine::SceneFile::Load(*scene, kMainScene);
  if (!loaded.ok()) {
    std::string message = "the game's data could not be loaded:";
    for (const std::string& e : loaded.errors) {
      engine::Log::Error(e);
      message += "\n" + e;
    }
    chargelot_web_status(2, message.c_str());
    return 1;
  }
  engine::WebOptions options;
  options.fontPaths = {kFont};
  return engine::RunInBrowser(std::move(scene), options) ? 0 : 1;
}
