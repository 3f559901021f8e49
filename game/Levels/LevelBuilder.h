#pragma once
// Turns a level description into the level template's JSON: the ground and the road, the lots
// with their car spawn and finish, the sources with their cables and plugs, the combiner boxes,
// the tutorial hand and the level root. The one builder of level files: the authored levels
// (`chargelot build-levels`, fed by tools/content/make_levels.py) and the daily puzzle both come
// out of it, so they look alike and load alike.
//
// The look (badges behind numbers, cables, boxes) is kept in functions of its own, apart from
// the layout (LevelLayout). The text comes from LevelJson, the same bytes on every platform.

#include <string>

#include "engine/data/Json.h"
#include "game/Levels/LevelDescription.h"

namespace Game {

class LevelBuilder {
 public:
  /// The car templates every level draws its cars from.
  static const char* const kCarFiles[3];

  /// The template file's JSON for `level`; its root is named `rootName` ("Level 7").
  static engine::Json Template(const LevelDescription& level, const std::string& rootName);
  /// The same as a file's text.
  static std::string Text(const LevelDescription& level, const std::string& rootName);

  // The pieces the car templates are made of too (tools/content/ContentBuilder).

  /// One object of a data file: id, name, tag, layer and active (when set), then the transform
  /// (a position's floating-point values rounded to 4 places), the components and the children.
  class Node {
   public:
    explicit Node(std::string name);
    Node& Id(const std::string& id);
    Node& Tag(const std::string& tag);
    Node& Layer(int layer);
    Node& Active(bool active);
    /// Three numbers; integers stay integers.
    Node& Pos(engine::Json xyz);
    Node& Rot(engine::Json xyz);
    Node& Scale(engine::Json xyz);
    /// An object of component name -> fields; left out when empty.
    Node& Components(engine::Json components);
    Node& Child(engine::Json child);
    engine::Json Build() const;

   private:
    std::string _name;
    engine::Json _head = engine::Json::object();  // id first, then the name and the extras
    engine::Json _extra = engine::Json::object();
    engine::Json _transform = engine::Json::object();
    engine::Json _components = engine::Json::object();
    engine::Json _children = engine::Json::array();
  };

  /// A MeshFilter of `shape` and `size` (optionally a centre and a corner radius) with a
  /// MeshRenderer drawing `material`.
  static engine::Json Mesh(const std::string& shape, engine::Json size, const std::string& material,
                           engine::Json center = nullptr, engine::Json corner = nullptr);
  /// A Standard material of one colour.
  static engine::Json Standard(const std::string& color);
};

}  // namespace Game
