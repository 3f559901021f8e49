#pragma once
// Components and records the data-file tests and the loader fuzzer read and write: between them
// they hold every kind of value a data file can carry.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"

namespace datatest {

enum class Fuel { Petrol, Electric, Hybrid };

/// A flag enum: written as a list of names.
enum class Lane : uint32_t { None = 0, Left = 1, Middle = 2, Right = 4 };
constexpr Lane operator|(Lane a, Lane b) {
  return static_cast<Lane>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

class TestPlug;

struct TargetRecord {
  int volt = 0;
  engine::Ref<engine::GameObject> targetCar;
  template <class V>
  void Reflect(V& v) {
    v("volt", volt);
    v("targetCar", targetCar);
  }
};

struct LotRecord {
  engine::Ref<engine::Transform> position;
  bool isFull = false;
  template <class V>
  void Reflect(V& v) {
    v("position", position);
    v("isFull", isFull);
  }
};

/// A lookup table kept as two parallel lists in the file, rebuilt by the serialisation hooks.
struct PairTable {
  std::vector<std::string> keyData;
  std::vector<int> valueData;
  std::map<std::string, int> table;
  int afterLoadCalls = 0;
  template <class V>
  void Reflect(V& v) {
    v("keyData", keyData);
    v("valueData", valueData);
  }
  void OnBeforeSerialize();
  void OnAfterDeserialize();
};

class TestEveryKind final : public engine::Component {
 public:
  int count = 7;
  int64_t big = 0;
  uint8_t small = 0;
  float ratio = 0.5f;
  double precise = 0.0;
  bool flag = false;
  std::string label = "default";
  Fuel fuel = Fuel::Petrol;
  Lane lanes = Lane::None;
  engine::Vec2 v2{0.0f};
  engine::Vec3 v3{0.0f};
  engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Rgba color;
  engine::Rgba hexColor;
  std::vector<int> numbers;
  std::vector<float> weights;
  std::vector<TargetRecord> targets;
  std::vector<LotRecord> lots;
  engine::Ref<engine::GameObject> other;
  engine::Ref<TestPlug> plug;
  engine::Ref<engine::GameObject> carTemplate;
  engine::AnimationCurve curve;
  engine::Gradient gradient;
  PairTable table;

  template <class V>
  void Reflect(V& v) {
    v("count", count);
    v("big", big);
    v("small", small);
    v("ratio", ratio);
    v("precise", precise);
    v("flag", flag);
    v("label", label);
    v("fuel", fuel);
    v("lanes", lanes);
    v("v2", v2);
    v("v3", v3);
    v("rotation", rotation);
    v("color", color);
    v("hexColor", hexColor);
    v("numbers", numbers);
    v("weights", weights);
    v("targets", targets);
    v("lots", lots);
    v("other", other);
    v("plug", plug);
    v("carTemplate", carTemplate);
    v("curve", curve);
    v("gradient", gradient);
    v("table", table);
  }
};

class TestPlug final : public engine::Component {
 public:
  int volt = 0;
  template <class V>
  void Reflect(V& v) {
    v("volt", volt);
  }
};

/// Refers to a plug inside its own template and to a template outside it.
class TestSocket final : public engine::Component {
 public:
  engine::Ref<engine::GameObject> plugObject;
  engine::Ref<TestPlug> plug;
  engine::Ref<engine::GameObject> spare;
  template <class V>
  void Reflect(V& v) {
    v("plugObject", plugObject);
    v("plug", plug);
    v("spare", spare);
  }
};

/// Writes its hooks into a shared log, with what its reference reads at that moment.
class TestHookLog final : public engine::Component {
 public:
  static std::vector<std::string>* log;
  engine::Ref<TestPlug> plug;
  template <class V>
  void Reflect(V& v) {
    v("plug", plug);
  }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void Write(const char* hook);
};

/// The folder of the data-file test fixtures (used as the content root in tests).
std::filesystem::path FixturesFolder();

}  // namespace datatest

CHARGELOT_ENUM_NAMES(datatest::Fuel, {datatest::Fuel::Petrol, "Petrol"},
                     {datatest::Fuel::Electric, "Electric"}, {datatest::Fuel::Hybrid, "Hybrid"});
CHARGELOT_ENUM_NAMES(datatest::Lane, {datatest::Lane::None, "None"}, {datatest::Lane::Left, "Left"},
                     {datatest::Lane::Middle, "Middle"}, {datatest::Lane::Right, "Right"});
