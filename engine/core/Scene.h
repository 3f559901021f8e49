#pragma once
// The scene: owns every GameObject (live ones and loaded templates), runs the frame and carries
// out destruction at its end.
//
// [SECTION] creation and templates
// [SECTION] instantiate and destroy
// [SECTION] finds
// [SECTION] the frame
// [SECTION] scene systems

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class RefRemap;

/// The steps of a frame that engine systems take part in, in frame order: input sampled, pointer
/// events dispatched to the UI, physics, routines, animators, tweens, drawing, end of frame.
enum class FrameStage { Input, PointerEvents, Physics, Routines, Animation, Tweens, Draw, EndOfFrame };

/// A scene-wide engine service created on first use (physics world, routine scheduler, tween
/// manager...). The scene calls it at its stages and tells it about destroyed objects.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// Called once per frame for every stage, in frame order.
  virtual void RunStage(FrameStage stage) { (void)stage; }
  /// Called at the end of the frame for each component being destroyed, after its OnDestroy.
  virtual void OnComponentDestroyed(Component& component) { (void)component; }
};

class Scene {
 public:
  /// A new scene becomes the active one; time restarts at 0.
  Scene();
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  /// The scene most recently created and still alive, or nullptr.
  static Scene* Active();

  // [SECTION] creation and templates
  /// A new active object at the root, or under `parent`. A child of a template is a template.
  GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
  /// A new template root: its components never run; Instantiate copies it.
  GameObject& CreateTemplate(std::string name);

  // [SECTION] instantiate and destroy
  /// Deep-copies `original` (a template or a live object): objects, components and their
  /// authored fields; references inside the copied tree point into the copy. Awake/OnEnable of
  /// the copy run before this returns. Names are kept as they are in the original.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr, bool worldPositionStays = false);
  GameObject& Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);
  /// Instantiates the object `component` is on and returns the matching component of the copy.
  template <class T>
  T& Instantiate(const T& component, Transform* parent = nullptr, bool worldPositionStays = false) {
    GameObject& copy = Instantiate(component.gameObject(), parent, worldPositionStays);
    return *static_cast<T*>(FindCopy(component, copy));
  }

  /// Destroys the object and everything under it at the end of this frame.
  void Destroy(GameObject& object);
  /// Destroys one component at the end of this frame (a Transform cannot be removed).
  void Destroy(Component& component);
  /// Destroys at once: for tools, loaders and tests, never from inside a hook that iterates.
  void DestroyImmediate(GameObject& object);
  void DestroyImmediate(Component& component);

  // [SECTION] finds (live, non-template objects only)
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (const auto& go : _objects)
      if (go && !go->_isTemplate && (includeInactive || go->activeInHierarchy()))
        if (T* c = go->GetComponent<T>()) return c;
    return nullptr;
  }
  template <class T>
  void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
    for (const auto& go : _objects)
      if (go && !go->_isTemplate && (includeInactive || go->activeInHierarchy())) go->GetComponents<T>(out);
  }
  /// A number that changes whenever the shape of the scene may have changed: an object created,
  /// re-parented or released, a component added or removed, an object activated or deactivated,
  /// a component enabled or disabled. Caches of look-ups along the hierarchy (the UI layout's
  /// parent rectangles and canvases) stay good while it stays the same.
  uint64_t structureVersion() const { return _structureVersion; }
  /// Root objects (live and templates) in creation order.
  void GetRootObjects(std::vector<GameObject*>& out, bool includeTemplates = false) const;
  size_t ObjectCount() const;

  // [SECTION] the frame
  /// One whole frame of `unscaledSeconds` real time, in the order of docs/engine-contract.md.
  void RunFrame(float unscaledSeconds);
  /// The steps of a frame, for loops that interleave their own work (drawing, input).
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  void RunStage(FrameStage stage);
  /// Carries out the destructions requested so far. It runs last in the frame, because anything
  /// earlier in the frame may still read an object that was destroyed during it.
  void FlushDestroyed();

  // [SECTION] scene systems
  /// The scene's instance of system T, created on first use.
  template <class T>
  T& System() {
    for (auto& [type, system] : _systems)
      if (type == std::type_index(typeid(T))) return static_cast<T&>(*system);
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    _systems.emplace_back(std::type_index(typeid(T)), std::move(owned));
    return ref;
  }
  /// Makes every new scene create system T up front (for systems that must run in a scene that
  /// has none of their components yet, such as the "_Time" shader global or input). Call from a
  /// static initialiser.
  template <class T>
  static bool AddDefaultSystem() {
    DefaultSystems().push_back([](Scene& scene) { scene.System<T>(); });
    return true;
  }

  /// The scene's system T if it exists already, else nullptr.
  template <class T>
  T* FindSystem() const {
    for (auto& [type, system] : _systems)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    return nullptr;
  }

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;

  static std::vector<void (*)(Scene&)>& DefaultSystems();
  void NoteStructureChange() { ++_structureVersion; }
  GameObject& NewObject(std::string name, Transform* parent, bool isTemplate);
  void RegisterComponent(Component& c);
  void RunAwake(Component& c);
  void RunEnable(Component& c);
  void RunDisable(Component& c);
  void QueueStart(Component& c);
  void DestroyTree(GameObject& root);
  void DestroyComponentNow(Component& c);
  void ReleaseObject(GameObject& object);
  Component* FindCopy(const Component& original, GameObject& copyRoot) const;
  GameObject& CopyTree(const GameObject& original, Transform* parent, class RefRemap& remap,
                       std::vector<Component*>& created);

  /// Empties a component's slots in the update lists and the start queue.
  void Unlist(Component& c);
  /// Closes the gaps left in the lists by released objects and components.
  void Compact();

  std::vector<std::unique_ptr<GameObject>> _objects;  // creation order; null slots until the flush
  // Components that may have an Update, and those that may have a LateUpdate, in creation order
  // (null slots until the flush). A component whose class has neither leaves both after the first
  // frame, and costs the passes nothing from then on.
  std::vector<Component*> _updates;
  std::vector<Component*> _lateUpdates;
  std::vector<Component*> _startQueue;
  std::vector<Component*> _startWaiting;
  std::vector<ObjectHandle> _destroyQueue;
  std::vector<ObjectHandle> _flushing;
  std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> _systems;
  bool _needsCompaction = false;
  uint64_t _structureVersion = 1;
  // Instantiate's buffers, kept from one call to the next (see Instantiate).
  std::unique_ptr<RefRemap> _remap;
  std::vector<std::pair<const GameObject*, GameObject*>> _copyStack;
  std::vector<std::unique_ptr<std::vector<Component*>>> _createdLists;
  size_t _instantiateDepth = 0;
  // Destroy's and DestroyTree's buffers, the same way.
  std::vector<Transform*> _walk;
  std::vector<std::unique_ptr<std::vector<GameObject*>>> _treeLists;
  size_t _destroyDepth = 0;
  Scene* _previousActive = nullptr;
};

/// Shorthands for the active scene, as components write them.
inline void Destroy(GameObject& object) { object.scene().Destroy(object); }
inline void Destroy(Component& component) { component.scene().Destroy(component); }

}  // namespace engine
