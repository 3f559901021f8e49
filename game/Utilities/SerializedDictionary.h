#pragma once
// A hash dictionary that data files can hold: its pairs are stored as two parallel lists, and the
// dictionary is rebuilt from them after loading.

#include <unordered_map>
#include <vector>

template <class K, class V, class Hash = std::hash<K>>
class SerializedDictionary : public std::unordered_map<K, V, Hash> {
 public:
  /// Keys as stored in the data file, at the same positions as their values.
  std::vector<K> keyData;
  /// Values as stored in the data file.
  std::vector<V> valueData;

  /// Before saving: the lists become the dictionary's pairs, in its own enumeration order.
  void OnBeforeSerialize() {
    keyData.clear();
    valueData.clear();
    for (const auto& [key, value] : *this) {
      keyData.push_back(key);
      valueData.push_back(value);
    }
  }

  /// After loading: the dictionary becomes the pairs of the lists, read up to the shorter list;
  /// a repeated key keeps the value of its last occurrence. The lists stay as loaded.
  void OnAfterDeserialize() {
    this->clear();
    for (size_t i = 0; i < keyData.size() && i < valueData.size(); ++i) (*this)[keyData[i]] = valueData[i];
  }

  template <class Visitor>
  void Reflect(Visitor& v) {
    v("keyData", keyData);
    v("valueData", valueData);
  }
};
