/*
 * Builds scene objects from JSON documents and writes object trees back as JSON. A load parses the
 * text, and FileLoad creates the objects and components first and fills component fields
 * afterwards. References met in those fields come back to FindObject and LoadTemplate, and the
 * latter runs a nested FileLoad on the same Transaction. LoadDocument then either rolls that
 * transaction back or, for live files, activates the roots. Saving runs the other way: FileSave
 * gathers the tree, writes each object, and adds ids last, when it is known which objects were
 * referred to.
 */
#include "engine/data/SceneFile.h"

#include <exception>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>

#include "engine/data/ComponentFormats.h"
#include "engine/data/DataReader.h"
#include "engine/data/DataWriter.h"
#include "engine/data/TemplateCache.h"

namespace engine {
namespace {

// [SECTION] loading

// TemplateText: a template read from text, never cached (its owner destroys it).
enum class Mode { Live, Template, Check, TemplateText };

// Deeper nesting than any level needs; the limit keeps a malicious file from exhausting the stack.
constexpr int kMaxDepth = 64;

// Build reports any key outside this list, so a new object field has to be added here, in the
// message there and in the code that reads it.
constexpr std::string_view kObjectKeys[] = {"id",     "name",      "tag",        "layer",
                                            "active", "transform", "components", "children"};

// Uses the JSON writer for quotes and escapes. The replace handler matters because names come from
// files: the default one throws on invalid UTF-8.
std::string Quote(std::string_view s) {
  return Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// Everything one top-level call made, so that a fault anywhere can undo all of it.
struct Transaction {
  // Includes the roots of nested templates, not only those of the top-level file. Children are not
  // listed, as they hang below a root.
  std::vector<Ref<GameObject>> created;  // root objects, in creation order
  std::vector<std::string> cachedKeys;   // template files entered in the cache
  std::vector<std::string> failedKeys;   // template files that failed, reported once

  // Cache entries go first, so the cache never holds a root that is already destroyed. Objects
  // then go newest first, and a Ref whose object is already gone is skipped.
  void Rollback(Scene& scene, TemplateCache& cache) {
    for (const std::string& key : cachedKeys) cache.Remove(key);
    for (size_t i = created.size(); i-- > 0;)
      if (GameObject* go = created[i].Get()) scene.DestroyImmediate(*go);
    created.clear();
    cachedKeys.clear();
  }
};

/// Marks a template file as being loaded while it lives.
class LoadingGuard {
 public:
  // The destructor pops the last entry, so guards must end in the reverse order of their creation.
  // Being tied to a scope, the entry also goes away when loading throws.
  LoadingGuard(TemplateCache& cache, std::string key, std::string path) : _cache(cache) {
    _cache.loading().emplace_back(std::move(key), std::move(path));
  }
  ~LoadingGuard() { _cache.loading().pop_back(); }
  LoadingGuard(const LoadingGuard&) = delete;
  LoadingGuard& operator=(const LoadingGuard&) = delete;

 private:
  TemplateCache& _cache;
};

/// One file being read: objects are built first, fields read second, so that a reference may
/// name an object further down the file.
class FileLoad final : public DataReader::References {
 public:
  FileLoad(Scene& scene, const ContentRoot& content, Mode mode, std::string fileName, Transaction& tx)
      : _scene(scene),
        _content(content),
        _mode(mode),
        _reader(std::move(fileName), this),
        _tx(tx),
        _cache(scene.System<TemplateCache>()) {}

  // Faults do not stop the run where it can go on, so the author sees as many as possible at once.
  // The document must outlive this call's ReadComponents step, which follows pointers into it.
  void Run(const Json& document) {
    if (!document.is_object()) {
      _reader.Error("expected an object {\"objects\": [...]}, got " + DescribeJson(document));
      return;
    }
    for (const auto& item : document.items()) {
      if (item.key() == "objects") continue;
      DataReader::Scope scope = _reader.At(item.key());
      _reader.Error("unknown field " + Quote(item.key()) + " (a file holds \"objects\")");
    }
    const auto objects = document.find("objects");
    if (objects == document.end()) {
      _reader.Error("missing \"objects\": the list of objects in this file");
      return;
    }
    DataReader::Scope scope = _reader.At("objects");
    if (!objects->is_array()) {
      _reader.Error("expected a list of objects [...], got " + DescribeJson(*objects));
      return;
    }
    if ((_mode == Mode::Template || _mode == Mode::TemplateText) && objects->size() != 1)
      _reader.Error("a template file holds exactly one root object, got " + std::to_string(objects->size()));
    for (size_t i = 0; i < objects->size(); ++i) {
      DataReader::Scope at = _reader.At(i);
      Build((*objects)[i], nullptr, 0);
    }
    ReadComponents();
  }

  DataReader& reader() { return _reader; }
  const std::vector<GameObject*>& roots() const { return _roots; }
  const std::vector<bool>& rootActive() const { return _rootActive; }

  // Knows the ids of this file alone. A nested template has its own FileLoad, so the same id may
  // occur in both files without a clash.
  GameObject* FindObject(std::string_view id) override {
    const auto it = _ids.find(std::string(id));
    return it == _ids.end() ? nullptr : it->second;
  }

  // Tries the cache, then the files now being loaded, then those that already failed, and reads
  // the file only after that. The key is the resolved file path; the normalized name serves the
  // messages.
  GameObject* LoadTemplate(std::string_view path, DataReader& reader) override {
    std::filesystem::path file;
    std::string error;
    if (!_content.Resolve(path, file, error)) {
      reader.Error("cannot load template: " + error);
      return nullptr;
    }
    const std::string key = file.string();
    const std::string name = ContentRoot::Normalize(path);
    if (GameObject* root = _cache.Find(key)) return root;
    const auto& loading = _cache.loading();
    // The chain starts at the first entry for this file, leaving out outer files that are not part
    // of the loop. If a.json refers to b.json and b.json back to a.json, the message reads "a.json
    // -> b.json -> a.json".
    for (size_t i = 0; i < loading.size(); ++i) {
      if (loading[i].first != key) continue;
      std::string chain;
      for (size_t j = i; j < loading.size(); ++j) chain += loading[j].second + " -> ";
      reader.Error("template cycle: " + chain + name);
      return nullptr;
    }
    // A second reference to a failed file gets one short message instead of a new attempt that
    // would list the same faults again.
    for (const std::string& failed : _tx.failedKeys) {
      if (failed == key) {
        reader.Error("template " + Quote(name) + " could not be loaded (its faults are listed above)");
        return nullptr;
      }
    }
    std::string text;
    if (!_content.ReadText(path, text, error)) {
      reader.Error("cannot load template: " + error);
      return nullptr;
    }
    Json document;
    if (!ParseJson(name, text, document, error)) {
      _tx.failedKeys.push_back(key);
      reader.AddMessages({error});
      reader.Error("template " + Quote(name) + " could not be loaded");
      return nullptr;
    }
    // Sharing the transaction means that a later fault in the outer file also undoes what this
    // nested load made.
    FileLoad nested(_scene, _content, Mode::Template, name, _tx);
    {
      LoadingGuard guard(_cache, key, name);
      nested.Run(document);
    }
    // The nested objects are not destroyed here. They are already in the transaction, and the
    // error added to the outer reader makes the whole load fail and roll back.
    if (!nested.reader().errors().empty()) {
      _tx.failedKeys.push_back(key);
      reader.AddMessages(nested.reader().errors());
      reader.Error("template " + Quote(name) + " could not be loaded");
      return nullptr;
    }
    // A root surely exists here: without errors, the list held exactly one entry and Build
    // accepted it.
    GameObject& root = *nested.roots().front();
    _cache.Add(key, name, root);
    // Recorded so that a rollback takes the entry out of the cache before its root is destroyed.
    _tx.cachedKeys.push_back(key);
    return &root;
  }

 private:
  // A component whose fields are still to be read. The json pointer refers into the parsed
  // document, and the path is kept as text because the reader's scopes have closed by the time it
  // is used.
  struct Pending {
    Component* component = nullptr;
    const ComponentFormat* format = nullptr;
    const Json* json = nullptr;
    std::string path;
  };

  void Build(const Json& json, Transform* parent, int depth) {
    if (!json.is_object()) {
      _reader.Error("expected an object {...}, got " + DescribeJson(json));
      return;
    }
    // Roots have depth 0, so depth 64 still passes and 65 is reported. The check comes before the
    // object is created and before any further recursion.
    if (depth > kMaxDepth) {
      _reader.Error("objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
      return;
    }
    for (const auto& item : json.items()) {
      bool known = false;
      for (const std::string_view k : kObjectKeys) known = known || k == item.key();
      if (known) continue;
      DataReader::Scope scope = _reader.At(item.key());
      _reader.Error("unknown field " + Quote(item.key()) +
                    " (fields: id, name, tag, layer, active, transform, components, children)");
    }
    std::string id;
    _reader.ReadField(json, "id", id);
    // The id doubles as the default name: {"id": "door"} gives an object called "door", and with
    // neither field it is "GameObject".
    std::string name = id.empty() ? std::string("GameObject") : id;
    _reader.ReadField(json, "name", name);

    // A child is created under its parent in every mode. Only a root differs: live in Live mode, a
    // template in the other three, Check included.
    GameObject& go =
        parent ? _scene.CreateGameObject(name, parent)
               : (_mode == Mode::Live ? _scene.CreateGameObject(name) : _scene.CreateTemplate(name));
    if (!parent) {
      _tx.created.emplace_back(go);
      _roots.push_back(&go);
    }
    if (json.contains("id")) {
      DataReader::Scope scope = _reader.At("id");
      // An id of the wrong type also leaves the string empty, but ReadField has dealt with that
      // case, so only a real empty string is reported here.
      if (id.empty()) {
        if (json["id"].is_string()) _reader.Error("an id must not be empty");
      } else if (!_ids.emplace(id, &go).second) {
        _reader.Error("id " + Quote(id) + " is used twice in this file");
      }
    }
    _reader.ReadField(json, "tag", go.tag);
    if (json.contains("layer")) {
      DataReader::Scope scope = _reader.At("layer");
      int layer = go.layer;
      // The error count tells whether the read itself failed, so a value of the wrong type does
      // not draw a range message as well.
      const size_t before = _reader.errors().size();
      _reader.Read(json["layer"], layer);
      if (_reader.errors().size() == before && (layer < 0 || layer > 31)) {
        _reader.Error("expected a layer 0..31, got " + std::to_string(layer));
      } else {
        go.layer = layer;
      }
    }
    bool active = true;
    _reader.ReadField(json, "active", active);
    // A live root stays inactive until the whole file is read, so that no Awake or OnEnable
    // runs on a half-built object or sees an unset reference.
    if (!parent && _mode == Mode::Live) {
      go.SetActive(false);
      // Remembers the wanted state for LoadDocument to apply. Entries match _roots by index, but
      // in Live mode only; in the other modes the list stays empty.
      _rootActive.push_back(active);
    } else {
      go.SetActive(active);
    }
    if (json.contains("transform")) {
      DataReader::Scope scope = _reader.At("transform");
      _reader.ReadRecord(json["transform"], go.transform());
      go.transform().MarkDirty();
    }
    if (json.contains("components")) BuildComponents(json["components"], go);
    if (json.contains("children")) {
      const Json& children = json["children"];
      DataReader::Scope scope = _reader.At("children");
      if (!children.is_array()) {
        _reader.Error("expected a list of objects [...], got " + DescribeJson(children));
        return;
      }
      for (size_t i = 0; i < children.size(); ++i) {
        DataReader::Scope at = _reader.At(i);
        Build(children[i], &go.transform(), depth + 1);
      }
    }
  }

  // Adds the components but leaves their fields unread, since a field may refer to an object that
  // has not been built yet. A bad entry is reported and skipped so that the rest are still
  // checked.
  void BuildComponents(const Json& components, GameObject& go) {
    DataReader::Scope scope = _reader.At("components");
    if (!components.is_object()) {
      _reader.Error("expected an object {\"TypeName\": {...}}, got " + DescribeJson(components));
      return;
    }
    for (const auto& item : components.items()) {
      DataReader::Scope at = _reader.At(item.key());
      const ComponentFormat* format = ComponentFormats::Find(item.key());
      const ComponentType* type = format ? ComponentRegistry::Find(format->type) : nullptr;
      // A type needs a data format as well as a registered create function; lacking either, it
      // counts as unknown.
      if (!format || !type || !type->create) {
        _reader.Error("unknown component type " + Quote(item.key()) +
                      (item.key() == "Transform" ? " (the transform is written under \"transform\")" : ""));
        continue;
      }
      if (!item.value().is_object()) {
        _reader.Error("expected an object of fields {...}, got " + DescribeJson(item.value()));
        continue;
      }
      Component& component = go.AddComponent(type->create());
      _pending.push_back(Pending{&component, format, &item.value(), _reader.path()});
    }
  }

  // Runs once every object of the file exists, so FindObject can resolve ids in both directions.
  // AtPath puts back the path saved with each entry, so messages still point to the right place.
  void ReadComponents() {
    for (const Pending& p : _pending) {
      DataReader::Scope scope = _reader.AtPath(p.path);
      p.format->read(*p.component, *p.json, _reader);
      bool enabled = true;
      _reader.ReadField(*p.json, "enabled", enabled);
      // Set after the fields are read, and to true when the file says nothing, which is why saving
      // writes "enabled" only when it is false.
      p.component->SetEnabled(enabled);
    }
  }

  Scene& _scene;
  const ContentRoot& _content;
  Mode _mode;
  DataReader _reader;
  Transaction& _tx;
  TemplateCache& _cache;
  // Filled by Build and complete before ReadComponents looks anything up.
  std::unordered_map<std::string, GameObject*> _ids;
  std::vector<GameObject*> _roots;
  std::vector<bool> _rootActive;
  std::vector<Pending> _pending;
};

// For faults found before any object is made, when there is nothing to roll back.
LoadResult Failed(std::string message) {
  LoadResult result;
  result.errors.push_back(std::move(message));
  return result;
}

/// Loads one parsed-or-not document; `key` identifies the file for the template cache.
LoadResult LoadDocument(Scene& scene, const ContentRoot& content, Mode mode, const std::string& name,
                        const std::string& key, std::string_view text) {
  LoadResult result;
  Json document;
  std::string error;
  if (!ParseJson(name, text, document, error)) return Failed(error);
  TemplateCache& cache = scene.System<TemplateCache>();
  Transaction tx;
  FileLoad load(scene, content, mode, name, tx);
  try {
    if (mode == Mode::Template) {
      // Enters this file among those being loaded, so a template that refers back to it is
      // reported as a cycle instead of recursing without end.
      LoadingGuard guard(cache, key, name);
      load.Run(document);
    } else {
      load.Run(document);
    }
  } catch (const std::exception& e) {
    // Every JSON access is checked first; this is the last line that keeps a fault we did not
    // foresee from taking the game down with it.
    load.reader().Error(std::string("internal fault while loading: ") + e.what());
  }
  if (!load.reader().errors().empty()) {
    // The errors live in the reader, not in the transaction, so they can still be copied after the
    // rollback.
    tx.Rollback(scene, cache);
    result.errors = load.reader().errors();
    return result;
  }
  // Added only after success, so unlike a nested template it needs no entry in the transaction's
  // cachedKeys.
  if (mode == Mode::Template) cache.Add(key, name, *load.roots().front());
  // Activating a root runs component code, which may destroy this root or another one. Holding
  // Refs lets the loops below skip those, and the result lists only the survivors.
  std::vector<Ref<GameObject>> roots(load.roots().begin(), load.roots().end());
  if (mode == Mode::Live) {
    for (size_t i = 0; i < roots.size(); ++i)
      if (load.rootActive()[i] && roots[i]) roots[i]->SetActive(true);
  }
  for (const Ref<GameObject>& root : roots)
    if (root) result.roots.push_back(root.Get());
  return result;
}

LoadResult LoadFile(Scene& scene, std::string_view path, const ContentRoot& content, Mode mode) {
  const std::string name = ContentRoot::Normalize(path);
  std::filesystem::path file;
  std::string error;
  if (!content.Resolve(path, file, error)) return Failed(name + ": " + error);
  // Only Template mode asks the cache. A hit returns the existing root without reading the file;
  // Live and Check build new objects each time.
  if (mode == Mode::Template) {
    if (GameObject* root = scene.System<TemplateCache>().Find(file.string())) {
      LoadResult cached;
      cached.roots.push_back(root);
      return cached;
    }
  }
  std::string text;
  if (!content.ReadText(path, text, error)) return Failed(name + ": " + error);
  return LoadDocument(scene, content, mode, name, file.string(), text);
}

// [SECTION] saving

class FileSave final : public DataWriter::References {
 public:
  // Collects the roots and all their descendants before anything is written, so a reference to an
  // object that comes later in the file is still recognised. An explicit stack takes the place of
  // recursion.
  FileSave(const std::vector<GameObject*>& roots, const TemplateCache* cache) : _cache(cache) {
    std::vector<const GameObject*> stack(roots.begin(), roots.end());
    while (!stack.empty()) {
      const GameObject* go = stack.back();
      stack.pop_back();
      _inTree.insert(go);
      for (const Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
    }
  }

  // Membership in the saved tree is tested first, so a template that is itself being saved is
  // referred to by id and not by path. Asking for the id is also what creates it.
  Json WriteObjectRef(const GameObject& target, DataWriter& writer) override {
    if (_inTree.count(&target)) return "#" + IdOf(target);
    if (_cache) {
      if (const std::string* path = _cache->PathOf(target)) {
        Json ref = Json::object();
        ref["template"] = *path;
        return ref;
      }
    }
    writer.Error("refers to " + Quote(target.name) +
                 ", which is neither among the saved objects nor a template loaded from a file");
    return nullptr;
  }

  // Leaves out tag, layer and active when they have their default values. It tests activeSelf, the
  // object's own flag, so a child below an inactive parent is not marked inactive itself.
  Json WriteObject(GameObject& go, DataWriter& writer) {
    Json object = Json::object();
    object["name"] = go.name;
    if (go.tag != "Untagged") object["tag"] = go.tag;
    if (go.layer != 0) object["layer"] = go.layer;
    if (!go.activeSelf()) object["active"] = false;
    {
      DataWriter::Scope scope = writer.At("transform");
      object["transform"] = writer.WriteRecord(go.transform());
    }
    Json components = Json::object();
    {
      DataWriter::Scope scope = writer.At("components");
      // Begins at index 1, as the transform has its own field, written above.
      for (size_t i = 1; i < go.components().size(); ++i) {
        Component& c = *go.components()[i];
        // typeid on the reference gives the component's actual class, which is how its format is
        // found.
        const ComponentFormat* format = ComponentFormats::Find(std::type_index(typeid(c)));
        if (!format) {
          writer.Error(std::string("a component of type ") + typeid(c).name() +
                       " is not registered and cannot be saved");
          continue;
        }
        DataWriter::Scope at = writer.At(format->name);
        // Components are keyed by type name, so a second one of the same type would overwrite the
        // first; it is reported instead.
        if (components.contains(format->name)) {
          writer.Error("a second " + format->name + " on one object cannot be saved");
          continue;
        }
        Json fields = format->write(c, writer);
        if (!c.enabled()) fields["enabled"] = false;
        components[format->name] = std::move(fields);
      }
    }
    if (!components.empty()) object["components"] = std::move(components);
    if (go.transform().childCount() > 0) {
      DataWriter::Scope scope = writer.At("children");
      Json children = Json::array();
      // Children are written in GetChild order, one entry each. InsertIds relies on this to pair
      // JSON entries with objects by index.
      for (int k = 0; k < go.transform().childCount(); ++k) {
        DataWriter::Scope at = writer.At(static_cast<size_t>(k));
        children.push_back(WriteObject(go.transform().GetChild(k)->gameObject(), writer));
      }
      object["children"] = std::move(children);
    }
    return object;
  }

  /// Puts "id" first in the objects that were referenced (ids are known only after writing).
  void InsertIds(Json& json, const GameObject& go) const {
    // Copies the fields into a new object after "id", because a key added to the existing one
    // would not come first. The values are moved, so the old object is replaced at once.
    if (const auto it = _ids.find(&go); it != _ids.end()) {
      Json withId = Json::object();
      withId["id"] = it->second;
      for (auto& item : json.items()) withId[item.key()] = std::move(item.value());
      json = std::move(withId);
    }
    if (!json.contains("children")) return;
    Json& children = json["children"];
    for (int k = 0; k < go.transform().childCount(); ++k)
      InsertIds(children[static_cast<size_t>(k)], go.transform().GetChild(k)->gameObject());
  }

 private:
  // Gives an object the same id on every call. Characters outside letters, digits, '-' and '_'
  // become '-', so "Red Cable" gives "Red-Cable", and a second object of that name gets
  // "Red-Cable-2". The numbered form is tested too, so it cannot collide with an id already handed
  // out.
  std::string IdOf(const GameObject& go) {
    if (const auto it = _ids.find(&go); it != _ids.end()) return it->second;
    std::string base;
    for (const char c : go.name) {
      const bool plain =
          (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
      base += plain ? c : '-';
    }
    if (base.empty()) base = "object";
    std::string id = base;
    for (int n = 2; _usedIds.count(id); ++n) id = base + "-" + std::to_string(n);
    _usedIds.insert(id);
    _ids.emplace(&go, id);
    return id;
  }

  const TemplateCache* _cache = nullptr;
  std::unordered_set<const GameObject*> _inTree;
  // Holds only objects that some reference asked for; the others are saved without an id.
  std::unordered_map<const GameObject*, std::string> _ids;
  std::unordered_set<std::string> _usedIds;
};

}  // namespace

LoadResult SceneFile::Load(Scene& scene, std::string_view path, const ContentRoot& content) {
  return LoadFile(scene, path, content, Mode::Live);
}

LoadResult SceneFile::LoadText(Scene& scene, std::string_view fileName, std::string_view text,
                               const ContentRoot& content) {
  // The key stays empty because it is used in Template mode alone, and text has no file to
  // identify it.
  return LoadDocument(scene, content, Mode::Live, std::string(fileName), std::string(), text);
}

LoadResult SceneFile::LoadTemplateText(Scene& scene, std::string_view fileName, std::string_view text,
                                       const ContentRoot& content) {
  return LoadDocument(scene, content, Mode::TemplateText, std::string(fileName), std::string(), text);
}

LoadResult SceneFile::LoadTemplate(Scene& scene, std::string_view path, const ContentRoot& content) {
  return LoadFile(scene, path, content, Mode::Template);
}

LoadResult SceneFile::Check(Scene& scene, std::string_view path, const ContentRoot& content) {
  return LoadFile(scene, path, content, Mode::Check);
}

SaveResult SceneFile::Save(const std::vector<GameObject*>& roots, std::string_view fileName) {
  SaveResult result;
  // The cache is taken from the first root's scene, so the roots are expected to share one scene.
  // With no roots there is no cache, and the result is an empty object list.
  const TemplateCache* cache = roots.empty() ? nullptr : roots.front()->scene().FindSystem<TemplateCache>();
  FileSave save(roots, cache);
  DataWriter writer{std::string(fileName), &save};
  Json objects = Json::array();
  {
    DataWriter::Scope scope = writer.At("objects");
    for (size_t i = 0; i < roots.size(); ++i) {
      DataWriter::Scope at = writer.At(i);
      objects.push_back(save.WriteObject(*roots[i], writer));
    }
  }
  // Has to wait until every root is written, since the last root may refer to an object in the
  // first. The JSON is filled in even when errors were recorded, so callers should test ok()
  // before using it.
  for (size_t i = 0; i < roots.size(); ++i) save.InsertIds(objects[i], *roots[i]);
  result.json = Json::object();
  result.json["objects"] = std::move(objects);
  result.errors = writer.errors();
  return result;
}

std::string SaveResult::Text() const {
  // Invalid UTF-8 in a name is replaced in the output; the default handler would throw.
  return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace engine
