#pragma once
// Memory for scene objects (GameObjects, Transforms, components), reused as objects come and go.
//
// A level instantiates cars, plugs and coins and destroys them again all game long; each object
// is a fresh instance (its constructor runs, its fields start over), but the memory it lives in
// comes from free lists kept per size, so that once a level has been played through, building
// and destroying objects no longer goes to the heap. Blocks are carved from chunks that are
// never returned; all of it runs on the main thread.

#include <cstddef>

namespace engine {

class ObjectMemory {
 public:
  /// A block of at least `size` bytes aligned to `alignment` (a power of two, at most 64).
  static void* Allocate(std::size_t size, std::size_t alignment);
  /// Gives back a block from Allocate with the same size and alignment.
  static void Release(void* block, std::size_t size, std::size_t alignment);
};

}  // namespace engine
