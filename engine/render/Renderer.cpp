#include "engine/render/Renderer.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace engine {

namespace {
constexpr size_t kSpareCopies = 256;
// A scene may be loaded on a worker thread while another goes. Never destroyed, as the list.
std::mutex& SpareLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

// Material copies of renderers that have gone, for the next material() to copy over once
// nothing else holds them (another component of the object may let go of it after the renderer
// went). Never destroyed: renderers of static scenes may go after any static list.
std::vector<std::shared_ptr<Material>>& SpareCopies() {
  static auto* spares = [] {
    auto* list = new std::vector<std::shared_ptr<Material>>();
    list->reserve(kSpareCopies);
    return list;
  }();
  return *spares;
}
}  // namespace

Renderer::~Renderer() {
  if (_sharedMaterial && _ownMaterial.lock() == _sharedMaterial) {
    _ownMaterial.reset();
    const std::lock_guard<std::mutex> hold(SpareLock());
    std::vector<std::shared_ptr<Material>>& spares = SpareCopies();
    if (spares.size() < kSpareCopies) spares.push_back(std::move(_sharedMaterial));
  }
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  _sharedMaterial = std::move(material);
  _ownMaterial.reset();
}

std::shared_ptr<Material> Renderer::material() {
  if (!_sharedMaterial || _ownMaterial.lock() != _sharedMaterial) {
    const std::lock_guard<std::mutex> hold(SpareLock());
    std::vector<std::shared_ptr<Material>>& spares = SpareCopies();
    // Best a copy of the same material, whose strings and list already have the room.
    const Material* from = _sharedMaterial.get();
    auto unused = std::find_if(spares.rbegin(), spares.rend(), [from](const std::shared_ptr<Material>& m) {
      return m.use_count() == 1 && from && m->name == from->name &&
             m->properties().capacity() >= from->properties().size();
    });
    if (unused == spares.rend())
      unused = std::find_if(spares.rbegin(), spares.rend(),
                            [](const std::shared_ptr<Material>& m) { return m.use_count() == 1; });
    if (unused != spares.rend()) {
      std::shared_ptr<Material> copy = std::move(*unused);
      spares.erase(std::next(unused).base());
      // Assigned, not built: the strings and the property list keep the memory they have.
      if (_sharedMaterial) {
        *copy = *_sharedMaterial;
      } else {
        *copy = Material();
      }
      _sharedMaterial = std::move(copy);
    } else {
      _sharedMaterial =
          _sharedMaterial ? std::make_shared<Material>(*_sharedMaterial) : std::make_shared<Material>();
    }
    _ownMaterial = _sharedMaterial;
  }
  return _sharedMaterial;
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  _sharedMaterial = std::move(material);
  _ownMaterial = _sharedMaterial;
}

Bounds Renderer::bounds() const {
  return localBounds().Transformed(transform().localToWorldMatrix());
}

void Renderer::Awake() {
  scene().System<RenderSystem>().Add(*this);
}

}  // namespace engine
