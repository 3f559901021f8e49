#pragma once
// Layers 0..31 and masks of them. An object's layer is GameObject::layer; ray casts and overlap
// queries take a mask of the layers they look at, and the physics world keeps a matrix of which
// layers can touch.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  /// Bit n set = layer n included.
  uint32_t value = 0;

  static constexpr int kLayerCount = 32;

  constexpr LayerMask() = default;
  constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

  /// Every layer.
  static constexpr LayerMask Everything() { return LayerMask(0xFFFFFFFFu); }
  /// No layer.
  static constexpr LayerMask Nothing() { return LayerMask(0u); }
  /// Every layer but "Ignore Raycast" (2): what ray casts look at unless told otherwise.
  static constexpr LayerMask DefaultRaycastLayers() { return LayerMask(~(1u << 2)); }
  /// The mask of one layer (out-of-range layers give an empty mask).
  static constexpr LayerMask FromLayer(int layer) {
    return layer >= 0 && layer < kLayerCount ? LayerMask(1u << layer) : LayerMask();
  }
  /// The mask of several layer numbers: LayerMask::FromLayers({8, 9}).
  static LayerMask FromLayers(std::initializer_list<int> layers);
  /// The mask of layers by name: LayerMask::GetMask({"Ground", "Cable"}); unknown names are skipped.
  static LayerMask GetMask(std::initializer_list<std::string_view> layerNames);

  /// The layer called `layerName`, or -1.
  static int NameToLayer(std::string_view layerName);
  /// The name of `layer`, or "" when it has none.
  static const std::string& LayerToName(int layer);
  /// Names a layer for the whole process (the project's layer table). Layers 0, 1, 2, 4 and 5
  /// start as "Default", "TransparentFX", "Ignore Raycast", "Water" and "UI".
  static void SetLayerName(int layer, std::string layerName);

  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && (value & (1u << layer)) != 0;
  }
  constexpr LayerMask operator|(LayerMask other) const { return LayerMask(value | other.value); }
  constexpr LayerMask operator&(LayerMask other) const { return LayerMask(value & other.value); }
  constexpr LayerMask operator~() const { return LayerMask(~value); }
  friend constexpr bool operator==(LayerMask, LayerMask) = default;

  template <class V>
  void Reflect(V& v) {
    v("value", value);
  }
};

}  // namespace engine
