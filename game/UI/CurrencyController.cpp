/*
 * Keeps a coin amount: loads it from the key-value store, shows it in a label and raises it as
 * coins arrive. AddMoney3D takes one pooled object per coin and starts its flight; Land runs when
 * a flight ends and adds that coin to the amount. Until then the coin is counted in
 * _coinsInFlight, and Store saves both numbers together on pause and on destruction. Init has to
 * run before the amount changes, so AddMoney3D calls it itself.
 */
#include "game/UI/CurrencyController.h"

#include <limits>
#include <string>

#include "game/Game/CameraController.h"
#include "game/Game/GameManager.h"
#include "game/Game/GameSounds.h"
#include "game/Game/GameplayController.h"
#include "game/UI/Money3D.h"
#include "game/Utilities/ObjectPool.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/services/KeyValueStore.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/data/ComponentFormats.h"

CHARGELOT_COMPONENT(UI::CurrencyController, "CurrencyController");

namespace {

// The output camera of the camera rig's brain, or nullptr.
engine::Camera* FindWorldCamera() {
  // Each link may be missing, so a null is carried down the chain to the result.
  GameManager* manager = GameManager::Instance();
  GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
  CameraController* cameras = gameplay ? gameplay->cameraController.Get() : nullptr;
  engine::CameraBrain* brain = cameras ? cameras->brain.Get() : nullptr;
  return brain ? brain->GetComponent<engine::Camera>() : nullptr;
}

// `amount` + `coins`, held at the largest int rather than wrapping round to a negative amount
// (logged once).
int AddCoins(int amount, int coins) {
  constexpr int kMost = std::numeric_limits<int>::max();
  // Compares against the room left, because adding first could overflow. With a 32-bit int and 5
  // coins, amounts up to 2147483642 are added and larger ones give 2147483647. Zero or negative
  // coins skip the comparison, where subtracting a negative would itself overflow.
  if (coins <= 0 || amount <= kMost - coins) return amount + coins;
  static bool reported = false;
  if (!reported)
    engine::Log::Warning(engine::Format("The coin amount is at its highest, {0}; more coins are not counted",
                                        {engine::ToString(kMost)}));
  reported = true;
  return kMost;
}

}  // namespace

namespace UI {

void CurrencyController::Start() {
  Init();
}

// Does its work once, from Start or from an award that comes earlier. A second load would replace
// coins already added with the stored amount.
void CurrencyController::Init() {
  if (_loaded) return;
  _canvas = GetComponentInParent<engine::Canvas>(true);
  _rectTransform = GetComponent<engine::RectTransform>();
  _camera = FindWorldCamera();
  if (!_camera)
    engine::Log::Error(name() + ": CurrencyController found no world camera; coins start at the counter");
  _currencyAmount = engine::KeyValueStore::Default().GetInt(moneyKey, 0);
  _loaded = true;
  UpdateMoneyText();
}

void CurrencyController::Update() {
  if (engine::Input::GetKeyDown(engine::KeyCode::V)) AddMoney3D(engine::Vec3(0.0f), keyAwardCount);
}

void CurrencyController::Awake() {
  engine::Application::OnApplicationPause().Subscribe(this, &CurrencyController::OnApplicationPause);
}

void CurrencyController::OnDestroy() {
  engine::Application::OnApplicationPause().Unsubscribe(this, &CurrencyController::OnApplicationPause);
  Store();
}

void CurrencyController::OnApplicationPause(bool paused) {
  if (paused) Store();
}

// Leaves both counters untouched, so flights can go on after a pause. With 10 on the counter and 3
// in flight it writes 13; a landing makes that 11 and 2, the same sum.
void CurrencyController::Store() {
  // Before its first frame it never read the store: writing would wipe the amount.
  if (!_loaded) return;
  // Coins still in flight were awarded, so they are kept.
  engine::KeyValueStore::Default().SetInt(moneyKey, AddCoins(_currencyAmount, _coinsInFlight));
}

void CurrencyController::UpdateMoneyText() {
  if (engine::Text* label = currencyText.Get()) label->text = std::to_string(_currencyAmount);
}

// Goes from world to screen, then from screen to this object's rectangle. When either step cannot
// be done the result is (0, 0), the rectangle's own origin.
engine::Vec2 CurrencyController::ToLocalPoint(const engine::Vec3& worldPosition) const {
  const engine::Camera* camera = _camera.Get();
  const engine::RectTransform* rect = _rectTransform.Get();
  if (!camera || !rect) return engine::Vec2(0.0f);
  const engine::Vec3 screen = camera->WorldToScreenPoint(worldPosition);
  engine::Canvas* canvas = _canvas.Get();
  const engine::CanvasCamera* canvasCamera = canvas ? canvas->rootCanvas().eventCamera() : nullptr;
  engine::Vec2 local(0.0f);
  if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rect, engine::Vec2(screen),
                                                                        canvasCamera, local))
    return engine::Vec2(0.0f);
  return local;
}

void CurrencyController::AddMoney3D(const engine::Vec3& worldPosition, int count) {
  if (count <= 0) return;
  Init();
  ObjectPool* pool = moneyPool.Get();
  if (!pool) {
    // Nothing can fly, but the award still counts.
    engine::Log::Error(name() + ": CurrencyController.moneyPool is not set; coins added without flights");
    _currencyAmount = AddCoins(_currencyAmount, count);
    UpdateMoneyText();
    return;
  }
  const engine::Vec2 local = ToLocalPoint(worldPosition);
  // The callback holds references instead of raw pointers, since the counter or the coin may be
  // gone when the flight ends.
  const engine::Ref<CurrencyController> self(this);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* coin = pool->GetObjectFromPool();
    Money3D* money = coin ? coin->GetComponent<Money3D>() : nullptr;
    if (!money) {
      engine::Log::Error(name() + ": the coin template carries no Money3D; coin added without a flight");
      if (coin) pool->SendToPool(*coin, false);
      _currencyAmount = AddCoins(_currencyAmount, 1);
      UpdateMoneyText();
      continue;
    }
    coin->transform().SetLocalRotation(
        engine::Math::AngleAxis(static_cast<float>(engine::Random::Range(0, 360)), engine::Math::Forward));
    // Counted before the flight starts, so Land finds the coin counted even if the callback were
    // to run during StartAnimation.
    ++_coinsInFlight;
    const engine::Ref<engine::GameObject> flying(coin);
    money->StartAnimation(engine::Vec3(local.x, local.y, 0.0f), engine::Vec3(0.0f), i, moveData3D.spawnRange,
                          moveData3D.spawnDuration, moveData3D.scaleDuration, moveData3D.UIMoveDurtaion,
                          [self, flying] {
                            if (CurrencyController* counter = self.Get()) counter->Land(flying.Get());
                          });
  }
}

// Moves one coin from the in-flight count to the amount. A null coin still counts; only its return
// to the pool is skipped.
void CurrencyController::Land(engine::GameObject* coin) {
  if (_coinsInFlight > 0) --_coinsInFlight;
  _currencyAmount = AddCoins(_currencyAmount, 1);
  UpdateMoneyText();
  GameSounds::PlayCoin();
  if (ObjectPool* pool = moneyPool.Get(); pool && coin) pool->SendToPool(*coin, false);
  if (engine::ParticleSystem* particle = moneyFinishedParticle.Get()) particle->Play();
}

}  // namespace UI
