/*
 * Keeps one table of layer names for the whole process and turns layer numbers or names into
 * masks. Names resolve to numbers first, and -1 for an unknown name becomes an empty mask in
 * FromLayer.
 */
#include "engine/physics/LayerMask.h"

#include <array>

namespace engine {
namespace {

// The table is built on first use, so it is ready even for callers that run during static
// initialisation.
std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = [] {
    std::array<std::string, LayerMask::kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

LayerMask LayerMask::FromLayers(std::initializer_list<int> layers) {
  LayerMask mask;
  for (int layer : layers) mask = mask | FromLayer(layer);
  return mask;
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> layerNames) {
  LayerMask mask;
  for (std::string_view layerName : layerNames) mask = mask | FromLayer(NameToLayer(layerName));
  return mask;
}

int LayerMask::NameToLayer(std::string_view layerName) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them,
  // layer 3.
  if (layerName.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == layerName) return i;
  return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
  static const std::string none;
  if (layer < 0 || layer >= kLayerCount) return none;
  return Names()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string layerName) {
  if (layer < 0 || layer >= kLayerCount) return;
  Names()[static_cast<size_t>(layer)] = std::move(layerName);
}

}  // namespace engine
