#pragma once
// The coin counter: shows the player's coins, keeps them under "Money" in the persistent store
// (written when the counter is destroyed, and when the app goes to the background, where a phone
// or a browser may end it without destroying anything), and flies the coins of each award into
// itself. Each landing coin adds one.

#include "game/UI/MoveData.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ObjectPool;

namespace UI {

class CurrencyController : public engine::Component {
 public:
  /// Persisted key of the coin amount (absent = 0).
  static constexpr const char* moneyKey = "Money";
  /// Coins awarded from the world origin by the V key.
  static constexpr int keyAwardCount = 10;

  /// Shows the amount as a plain decimal integer.
  engine::Ref<engine::Text> currencyText;
  /// Coin objects, each carrying a Money3D; their parent is this counter's rectangle.
  engine::Ref<ObjectPool> moneyPool;
  /// Played at every landing.
  engine::Ref<engine::ParticleSystem> moneyFinishedParticle;
  /// Timing of one coin flight.
  MoveData moveData3D;

  /// Flies `count` coins from the screen position of `worldPosition` into the counter; each one
  /// adds 1 to the amount when it lands, 0.06 s after the one before with the default timing.
  /// Nothing happens for a count of 0 or less.
  void AddMoney3D(const engine::Vec3& worldPosition, int count);
  /// The amount shown: the coins that have landed.
  int Amount() const { return _currencyAmount; }

  template <class V>
  void Reflect(V& v) {
    v("currencyText", currencyText);
    v("moneyPool", moneyPool);
    v("moneyFinishedParticle", moneyFinishedParticle);
    v("moveData3D", moveData3D);
  }

 protected:
  void Start() override;
  /// The V key awards keyAwardCount coins from the world origin.
  void Update() override;
  /// Listens for the app going to the background.
  void Awake() override;
  /// Stores the amount under "Money", coins still in flight included.
  void OnDestroy() override;

 private:
  /// Finds the world camera and reads the stored amount; once.
  void Init();
  /// Writes the amount, coins in flight included, once it has been read.
  void Store();
  void OnApplicationPause(bool paused);
  void UpdateMoneyText();
  /// A coin landed: one more coin, the label, the coin back to the pool, the particle.
  void Land(engine::GameObject* coin);
  /// The screen point of `worldPosition` in this rectangle's space; the origin when it has none.
  engine::Vec2 ToLocalPoint(const engine::Vec3& worldPosition) const;

  engine::Ref<engine::Canvas> _canvas;
  engine::Ref<engine::Camera> _camera;
  int _currencyAmount = 0;
  engine::Ref<engine::RectTransform> _rectTransform;
  bool _loaded = false;    // the stored amount has been read: only then is it written back
  int _coinsInFlight = 0;  // launched, not landed yet
};

}  // namespace UI
