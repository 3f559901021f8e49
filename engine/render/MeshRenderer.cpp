/*
 * Looks up the MeshFilter on the same object at each call and passes its box on as the renderer's
 * own.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/render/MeshFilter.h"

namespace engine {
MeshFilter* MeshRenderer::meshFilter() const {
  return GetComponent<MeshFilter>();
}

Bounds MeshRenderer::localBounds() const {
  const MeshFilter* filter = meshFilter();
  return filter ? filter->localBounds() : Bounds();
}

}  // namespace engine
