/*
 * Implements the serialisation hooks, the hook log and the fixture path of the test components,
 * and registers the components under the names data files use.
 */
#include "tests/engine/data/DataTestComponents.h"

#include "engine/data/ComponentFormats.h"

namespace datatest {

std::vector<std::string>* TestHookLog::log = nullptr;

void PairTable::OnBeforeSerialize() {
  keyData.clear();
  valueData.clear();
  for (const auto& [key, value] : table) {
    keyData.push_back(key);
    valueData.push_back(value);
  }
}

void PairTable::OnAfterDeserialize() {
  ++afterLoadCalls;
  table.clear();
  // Stops at the shorter list, so a key without a value is dropped; a repeated key keeps its last
  // value.
  for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) table[keyData[i]] = valueData[i];
}

void TestHookLog::Awake() {
  Write("Awake");
}
void TestHookLog::OnEnable() {
  Write("OnEnable");
}

void TestHookLog::Write(const char* hook) {
  // Logging is off until a test points log at its own list.
  if (!log) return;
  log->push_back(std::string(hook) + " " + gameObject().name +
                 " plug=" + (plug ? std::to_string(plug->volt) : "none"));
}

std::filesystem::path FixturesFolder() {
  return std::filesystem::path(__FILE__).parent_path() / "fixtures";
}

}  // namespace datatest

CHARGELOT_COMPONENT(datatest::TestEveryKind, "TestEveryKind");
CHARGELOT_COMPONENT(datatest::TestPlug, "TestPlug");
CHARGELOT_COMPONENT(datatest::TestSocket, "TestSocket");
CHARGELOT_COMPONENT(datatest::TestHookLog, "TestHookLog");
