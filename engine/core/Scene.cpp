/*
 * Owns the scene's objects and takes them through creation, copying, the passes of a frame and
 * destruction. Components sit in the update and start lists as bare pointers and remember their
 * own slot numbers, so taking one out is a direct write of null. The lists therefore have holes
 * during a frame, until FlushDestroyed carries out the queued destruction and Compact closes them.
 * Hooks may create or destroy objects while a pass is running, which is why the loops go by index
 * and queued objects are kept as handles.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Scene* g_active = nullptr;
}  // namespace

// The new scene becomes the active one before the default systems are made, so a factory that asks
// for Active gets this scene. The scene it replaces is remembered for the destructor to put back.
Scene::Scene() : _remap(std::make_unique<RefRemap>()), _previousActive(g_active) {
  g_active = this;
  Time::Reset();
  for (auto create : DefaultSystems()) create(*this);
}

// Read once, in the constructor: a factory added later takes part only in scenes built after that.
std::vector<void (*)(Scene&)>& Scene::DefaultSystems() {
  static std::vector<void (*)(Scene&)> factories;
  return factories;
}

Scene::~Scene() {
  // Every live object gets its OnDisable/OnDestroy, as when the game closes; then templates.
  for (size_t i = 0; i < _objects.size(); ++i) {
    // Roots are enough, since DestroyTree takes the descendants along. The size is read again on
    // each turn, so a root that an OnDestroy hook creates is torn down too.
    GameObject* go = _objects[i].get();
    if (go && !go->_isTemplate && go->transform().parent() == nullptr) DestroyTree(*go);
  }
  for (size_t i = 0; i < _objects.size(); ++i) {
    GameObject* go = _objects[i].get();
    if (go && go->transform().parent() == nullptr) DestroyTree(*go);
  }
  _objects.clear();
  _systems.clear();
  // A scene opened after this one and still active keeps its place.
  if (g_active == this) g_active = _previousActive;
}

Scene* Scene::Active() { return g_active; }

// [SECTION] creation and templates

GameObject& Scene::NewObject(std::string name, Transform* parent, bool isTemplate) {
  // A child of a template is a template whatever the caller asked for, so the finds and the
  // OnDestroy calls pass over the whole tree.
  const bool templ = isTemplate || (parent && parent->gameObject()._isTemplate);
  std::unique_ptr<GameObject> owned(new GameObject(*this, std::move(name), templ));
  GameObject& go = *owned;
  // The index the object is about to take. ReleaseObject empties the slot through it without a
  // search, and Compact rewrites it when objects move up.
  go._sceneSlot = static_cast<uint32_t>(_objects.size());
  _objects.push_back(std::move(owned));
  NoteStructureChange();
  if (parent) {
    go._transform->_parent = parent;
    parent->_children.push_back(go._transform);
    go._activeInHierarchy = parent->gameObject()._activeInHierarchy;
  }
  return go;
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, false);
}

GameObject& Scene::CreateTemplate(std::string name) { return NewObject(std::move(name), nullptr, true); }

// Enters the component in both update lists even if its class overrides neither hook; each pass
// drops it once a first call has shown that there is nothing to run.
void Scene::RegisterComponent(Component& c) {
  c._updateSlot = static_cast<uint32_t>(_updates.size());
  _updates.push_back(&c);
  c._lateUpdateSlot = static_cast<uint32_t>(_lateUpdates.size());
  _lateUpdates.push_back(&c);
  // Queued at creation, so Start runs in creation order even when Awake creates others first.
  QueueStart(c);
}

void Scene::RunAwake(Component& c) {
  if (c._awoken) return;
  // Set before the hook, so that an Awake which leads back here does not run twice.
  c._awoken = true;
  c.Awake();
}

// _enabledCalled pairs the hooks: OnDisable goes only to a component whose OnEnable was called,
// and neither repeats without the other in between. A component that fails a test here is left
// unmarked and can be enabled by a later call.
void Scene::RunEnable(Component& c) {
  if (c._enabledCalled || !c._enabled || c._destroyRequested || !c._gameObject->_activeInHierarchy) return;
  c._enabledCalled = true;
  c.OnEnable();
}

void Scene::RunDisable(Component& c) {
  if (!c._enabledCalled) return;
  c._enabledCalled = false;
  c.OnDisable();
}

// Calling this again while the component is queued, or after its Start, does nothing, so
// Instantiate may call it for components that registration has queued already. The Transform gets
// no Start.
void Scene::QueueStart(Component& c) {
  if (c._started || c._startQueued || &c == c._gameObject->_transform) return;
  c._startQueued = true;
  c._startSlot = static_cast<uint32_t>(_startQueue.size());
  _startQueue.push_back(&c);
}

// Slots are emptied rather than erased because a pass may be walking the list by index; erasing
// would move the later components down and make the pass skip one. The pointer comparison keeps an
// outdated slot number from clearing another component's entry.
void Scene::Unlist(Component& c) {
  if (c._updateSlot < _updates.size() && _updates[c._updateSlot] == &c) _updates[c._updateSlot] = nullptr;
  if (c._lateUpdateSlot < _lateUpdates.size() && _lateUpdates[c._lateUpdateSlot] == &c)
    _lateUpdates[c._lateUpdateSlot] = nullptr;
  if (c._startQueued && c._startSlot < _startQueue.size() && _startQueue[c._startSlot] == &c)
    _startQueue[c._startSlot] = nullptr;
  c._updateSlot = c._lateUpdateSlot = c._startSlot = Component::kNoSlot;
  _needsCompaction = true;
}

// [SECTION] instantiate and destroy

GameObject& Scene::CopyTree(const GameObject& original, Transform* parent, RefRemap& remap,
                            std::vector<Component*>& created) {
  GameObject& copy = NewObject(GameObject::SpareName(original.name), parent, false);
  copy.tag = original.tag;
  copy.layer = original.layer;
  copy._activeSelf = original._activeSelf;
  // Worked out from the new parent, not copied: an active original under an inactive parent gives
  // an active copy when that copy is placed at the root.
  copy._activeInHierarchy = original._activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
  Transform& t = *copy._transform;
  t._localPosition = original._transform->_localPosition;
  t._localRotation = original._transform->_localRotation;
  t._localScale = original._transform->_localScale;
  remap.Add(original, copy);
  remap.Add(*original._transform, t);
  // Component 0 is the Transform, which came with the new object and was filled in above.
  for (size_t i = 1; i < original._components.size(); ++i) {
    const Component& source = *original._components[i];
    const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(source)));
    if (!type || !type->create) {
      Log::Error("Instantiate: " + original.name + ": component type " + typeid(source).name() +
                 " is not registered and is left out of the copy");
      continue;
    }
    std::unique_ptr<Component> c = type->create();
    c->_enabled = source._enabled;
    Component& ref = *c;
    copy.Attach(std::move(c), false);
    remap.Add(source, ref);
    created.push_back(&ref);
  }
  // Children are copied in order, so child k of the copy belongs to child k of the original.
  // Instantiate relies on this when it pairs the trees.
  for (const Transform* child : original._transform->_children)
    CopyTree(child->gameObject(), copy._transform, remap, created);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
  // The buffers are the scene's, kept from one copy to the next. The copy itself runs no hooks,
  // so nothing else uses the map and the stack meanwhile; the list of created components is
  // walked while Awake runs, which may instantiate again: one list per depth.
  RefRemap& remap = *_remap;
  remap.Clear();
  if (_createdLists.size() <= _instantiateDepth) _createdLists.push_back(std::make_unique<std::vector<Component*>>());
  // The lists are held by pointer, so this reference stays good when an Instantiate inside an
  // Awake adds a list for its own depth.
  std::vector<Component*>& created = *_createdLists[_instantiateDepth];
  created.clear();
  struct Depth {
    size_t& depth;
    explicit Depth(size_t& d) : depth(d) { ++depth; }
    // Lowers the depth however the function is left, by an exception too.
    ~Depth() { --depth; }
  } depth(_instantiateDepth);
  const Vec3 worldPos = original.transform().position();
  const Quat worldRot = original.transform().rotation();
  GameObject& root = CopyTree(original, parent, remap, created);
  // The copied local position would otherwise be read against the new parent: a root original at
  // (5,0,0), put under an unturned, unscaled parent at (10,0,0), would appear at (15,0,0). The
  // local scale is kept as it is.
  if (parent && worldPositionStays) {
    root._transform->SetPosition(worldPos);
    root._transform->SetRotation(worldRot);
  }
  // Fields are copied only once every object of the copy exists, so that references into the
  // tree can be remapped. Both trees are walked in the same order to pair copies with sources.
  {
    auto& stack = _copyStack;
    stack.clear();
    stack.emplace_back(&original, &root);
    while (!stack.empty()) {
      auto [from, to] = stack.back();
      stack.pop_back();
      // j counts the copy's components and falls behind i by one for each source left out. If
      // source 2 of 1, 2, 3 has no creatable type, source 3 is copied onto component 2. The test
      // below must therefore stay the same as the one in CopyTree.
      size_t j = 1;
      for (size_t i = 1; i < from->_components.size(); ++i) {
        const Component& s = *from->_components[i];
        const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(s)));
        if (!type || !type->create) continue;
        type->copy(s, *to->_components[j], remap);
        ++j;
      }
      for (size_t k = from->_transform->_children.size(); k-- > 0;)
        stack.emplace_back(&from->_transform->_children[k]->gameObject(),
                           &to->_transform->_children[k]->gameObject());
    }
  }
  root._transform->MarkDirty();
  for (Component* c : created) {
    // Tested for each component in turn, because the Awake of an earlier one may have deactivated
    // or destroyed this one. Each component is woken and enabled before the next is woken.
    if (!c->_gameObject->_activeInHierarchy || c->_destroyRequested) continue;
    RunAwake(*c);
    RunEnable(*c);
    QueueStart(*c);
  }
  return root;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  GameObject& root = Instantiate(original, parent, false);
  root._transform->SetPositionAndRotation(position, rotation);
  return root;
}

// The match is by position in the component list, so copyRoot must be the copy of the very object
// that holds the original, with no components added or removed since.
Component* Scene::FindCopy(const Component& original, GameObject& copyRoot) const {
  const auto& from = original.gameObject()._components;
  size_t skipped = 0;
  for (size_t i = 0; i < from.size(); ++i) {
    if (from[i].get() == &original) return copyRoot._components[i - skipped].get();
    const Component& c = *from[i];
    if (i > 0 && !ComponentRegistry::Find(std::type_index(typeid(c)))) ++skipped;
  }
  return nullptr;
}

// Marks the whole tree now and leaves taking it apart to FlushDestroyed. The marks alone stop
// further Start, Update and LateUpdate calls; only the root is queued, since DestroyTree finds the
// rest.
void Scene::Destroy(GameObject& object) {
  if (object._destroyRequested) return;
  std::vector<Transform*>& stack = _walk;  // no hook runs during the walk
  stack.clear();
  stack.push_back(object._transform);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    GameObject& go = t->gameObject();
    go._destroyRequested = true;
    for (auto& c : go._components) c->_destroyRequested = true;
    for (Transform* child : t->_children) stack.push_back(child);
  }
  // A handle, because the object may be destroyed at once before the queue is worked through; it
  // then resolves to null and is passed over.
  _destroyQueue.push_back(object.Handle());
}

void Scene::Destroy(Component& component) {
  if (&component == component._gameObject->_transform) {
    Log::Error("Destroy: the Transform of " + component.name() + " cannot be removed; destroy the object");
    return;
  }
  if (component._destroyRequested) return;
  component._destroyRequested = true;
  _destroyQueue.push_back(component.Handle());
}

void Scene::DestroyImmediate(GameObject& object) { DestroyTree(object); }

void Scene::DestroyImmediate(Component& component) {
  if (&component == component._gameObject->_transform) {
    Log::Error("DestroyImmediate: the Transform of " + component.name() + " cannot be removed");
    return;
  }
  DestroyComponentNow(component);
}

// Works in phases over the whole tree: mark, OnDisable, OnDestroy, notice to the systems, release.
// Release comes last so that a hook can still reach the other objects of the tree.
void Scene::DestroyTree(GameObject& root) {
  const ObjectHandle rootHandle = root.Handle();
  // The tree is walked while hooks run, which may destroy more at once: one list per depth.
  if (_treeLists.size() <= _destroyDepth) _treeLists.push_back(std::make_unique<std::vector<GameObject*>>());
  std::vector<GameObject*>& tree = *_treeLists[_destroyDepth];
  tree.clear();
  struct Depth {
    size_t& depth;
    explicit Depth(size_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } depth(_destroyDepth);
  // This buffer is shared with Destroy, so the walk must be over before the first hook runs: a
  // hook that destroys something fills it again.
  std::vector<Transform*>& stack = _walk;
  stack.clear();
  stack.push_back(root._transform);
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    tree.push_back(&t->gameObject());
    for (size_t k = t->_children.size(); k-- > 0;) stack.push_back(t->_children[k]);
  }
  for (GameObject* go : tree) {
    go->_destroyRequested = true;
    for (auto& c : go->_components) c->_destroyRequested = true;
  }
  for (GameObject* go : tree)
    for (size_t i = 0; i < go->_components.size(); ++i) RunDisable(*go->_components[i]);
  for (GameObject* go : tree) {
    for (size_t i = 0; i < go->_components.size(); ++i) {
      Component& c = *go->_components[i];
      // OnDestroy answers Awake: a component that was never woken gets neither.
      if (&c != go->_transform && c._awoken && !go->_isTemplate) c.OnDestroy();
    }
  }
  for (GameObject* go : tree)
    for (size_t i = 0; i < go->_components.size(); ++i)
      for (size_t s = 0; s < _systems.size(); ++s) _systems[s].second->OnComponentDestroyed(*go->_components[i]);
  // A hook above may have destroyed the root already (DestroyImmediate on itself).
  if (GameObject* still = static_cast<GameObject*>(Object::Resolve(rootHandle))) ReleaseObject(*still);
}

void Scene::ReleaseObject(GameObject& object) {
  NoteStructureChange();
  Transform& t = *object._transform;
  // Children go last first, so that each one is the last of its parent's list when it leaves it.
  while (!t._children.empty()) ReleaseObject(t._children.back()->gameObject());
  if (t._parent) {
    auto& siblings = t._parent->_children;
    // Holds for children released by the loop above, which saves a search. Otherwise the rest of
    // the siblings close up in their order.
    if (!siblings.empty() && siblings.back() == &t) {
      siblings.pop_back();
    } else {
      siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    }
    t._parent = nullptr;
  }
  // The lists hold bare pointers, so the components must be out of them before the reset below
  // frees them along with their object.
  for (auto& c : object._components) Unlist(*c);
  if (object._sceneSlot < _objects.size() && _objects[object._sceneSlot].get() == &object) {
    _objects[object._sceneSlot].reset();
  }
  _needsCompaction = true;
}

void Scene::DestroyComponentNow(Component& c) {
  const ObjectHandle handle = c.Handle();
  c._destroyRequested = true;
  RunDisable(c);
  if (c._awoken && !c._gameObject->_isTemplate) c.OnDestroy();
  for (size_t s = 0; s < _systems.size(); ++s) _systems[s].second->OnComponentDestroyed(c);
  if (!Object::Resolve(handle)) return;
  NoteStructureChange();
  Unlist(c);
  auto& list = c._gameObject->_components;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &c) {
      // Frees the component: neither c nor the iterator may be used after this.
      list.erase(it);
      break;
    }
  }
  _needsCompaction = true;
}

// [SECTION] finds

GameObject* Scene::Find(std::string_view name) const {
  // Creation order, which Compact preserves, so the oldest of several active objects with the same
  // name is returned.
  for (const auto& go : _objects)
    if (go && !go->_isTemplate && go->_activeInHierarchy && go->name == name) return go.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& go : _objects)
    if (go && !go->_isTemplate && go->_activeInHierarchy && go->tag == tag) return go.get();
  return nullptr;
}

void Scene::GetRootObjects(std::vector<GameObject*>& out, bool includeTemplates) const {
  // Appends to out without emptying it first.
  for (const auto& go : _objects)
    if (go && go->transform().parent() == nullptr && (includeTemplates || !go->_isTemplate)) out.push_back(go.get());
}

size_t Scene::ObjectCount() const {
  // Templates and objects waiting for destruction are counted; emptied slots are not.
  return static_cast<size_t>(std::count_if(_objects.begin(), _objects.end(), [](const auto& go) { return go != nullptr; }));
}

// [SECTION] the frame

void Scene::RunFrame(float unscaledSeconds) {
  Time::BeginFrame(unscaledSeconds);
  RunStage(FrameStage::Input);
  RunStage(FrameStage::PointerEvents);
  // Ahead of the update passes, which skip components not yet started. One created during Update
  // gets its Start in the next frame.
  RunStarts();
  RunStage(FrameStage::Physics);
  RunUpdates();
  RunStage(FrameStage::Routines);
  RunStage(FrameStage::Animation);
  RunStage(FrameStage::Tweens);
  RunLateUpdates();
  RunStage(FrameStage::Draw);
  RunStage(FrameStage::EndOfFrame);
  // Last, so objects destroyed during the frame still exist while it is drawn.
  FlushDestroyed();
}

void Scene::RunStage(FrameStage stage) {
  for (size_t i = 0; i < _systems.size(); ++i) _systems[i].second->RunStage(stage);
}

void Scene::RunStarts() {
  // The queue may grow while it runs: components created by Start start in this same pass.
  for (size_t i = 0; i < _startQueue.size(); ++i) {
    Component* c = _startQueue[i];
    if (!c) continue;
    // Cleared before the tests, so that a component passed over here can be queued again later.
    c->_startQueued = false;
    c->_startSlot = Component::kNoSlot;
    if (c->_started || c->_destroyRequested || !c->IsActiveAndEnabled()) continue;  // queued again when enabled
    c->_started = true;
    c->Start();
  }
  _startQueue.clear();
}

namespace {
bool Runs(const Component* c, bool started, bool enabled, bool destroyRequested, bool active) {
  return c && started && enabled && !destroyRequested && active;
}
}  // namespace

void Scene::RunUpdates() {
  // Components added during the pass are past `count`: their first Update is next frame.
  const size_t count = _updates.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _updates[i];
    // The null test has to stand outside Runs, because the arguments read c's fields before Runs
    // is entered.
    if (!c || !Runs(c, c->_started, c->_enabled, c->_destroyRequested, c->_gameObject->_activeInHierarchy)) continue;
    c->Update();
    // Component's own Update ran: this class has none, and the pass leaves it out from now on.
    // (A component destroyed at once by its Update has emptied its slot already.)
    if (_updates[i] == c && c->_hasNoUpdate) {
      _updates[i] = nullptr;
      c->_updateSlot = Component::kNoSlot;
      _needsCompaction = true;
    }
  }
}

void Scene::RunLateUpdates() {
  const size_t count = _lateUpdates.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = _lateUpdates[i];
    if (!c || !Runs(c, c->_started, c->_enabled, c->_destroyRequested, c->_gameObject->_activeInHierarchy)) continue;
    c->LateUpdate();
    // This list has its own flag and slot: a class with only an Update leaves here and stays in
    // the other pass.
    if (_lateUpdates[i] == c && c->_hasNoLateUpdate) {
      _lateUpdates[i] = nullptr;
      c->_lateUpdateSlot = Component::kNoSlot;
      _needsCompaction = true;
    }
  }
}

void Scene::FlushDestroyed() {
  while (!_destroyQueue.empty()) {
    // Hooks add to _destroyQueue while _flushing is walked, so the walked list does not change
    // underneath. What they add is handled in another round of the same flush.
    _flushing.swap(_destroyQueue);
    for (size_t i = 0; i < _flushing.size(); ++i) {
      Object* o = Object::Resolve(_flushing[i]);
      // Already gone, for example a child queued on its own before its parent was queued and
      // destroyed first by an earlier entry.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) {
        DestroyTree(*go);
      } else {
        DestroyComponentNow(*static_cast<Component*>(o));
      }
    }
    _flushing.clear();
  }
  // Compaction changes slot numbers, so it waits until the update passes of the frame are done.
  if (_needsCompaction) Compact();
}

// Moves the survivors down in their order and gives each its new slot: A, null, C becomes A, C,
// with C's slot going from 2 to 1. Keeping the order keeps the order of updates and finds.
void Scene::Compact() {
  _needsCompaction = false;
  size_t kept = 0;
  for (size_t i = 0; i < _objects.size(); ++i) {
    if (!_objects[i]) continue;
    if (kept != i) _objects[kept] = std::move(_objects[i]);
    _objects[kept]->_sceneSlot = static_cast<uint32_t>(kept);
    ++kept;
  }
  _objects.resize(kept);
  kept = 0;
  for (Component* c : _updates)
    if (c) {
      c->_updateSlot = static_cast<uint32_t>(kept);
      _updates[kept++] = c;
    }
  _updates.resize(kept);
  kept = 0;
  for (Component* c : _lateUpdates)
    if (c) {
      c->_lateUpdateSlot = static_cast<uint32_t>(kept);
      _lateUpdates[kept++] = c;
    }
  _lateUpdates.resize(kept);
}

}  // namespace engine
