#include "game/Levels/LevelBuilder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/EnumNames.h"
#include "game/Levels/LevelJson.h"
#include "game/Levels/LevelLayout.h"

namespace Game {
namespace {

using J = engine::Json;
using Op = CableAttachment::OperationType;
using L = LevelLayout;

// ---- look: labels, cables, boxes ----------------------------------------------------------------
// Only how things look: sizes of the numbers, their badges, the cables' tubes and colours. Touch
// targets and sockets keep their places (LevelLayout).
constexpr const char* kLabelBack =
    "#263238";  // an opaque dark badge behind a number: it reads on a lit box and on the ground
constexpr double kCableRadius = 0.085;  // world units: a cable a third as thick as its plug
constexpr double kCableSlack =
    1.03;  // a source cable's length over the straight way: it sags a little, never coils
const J kBoxCore = J::array({1.0, 0.8, 1.0});  // the box's body between its two input sockets
constexpr double kBoxCoreHeight = 0.8;

// A number drawn in a cable's colour on a dark badge: a lighter tint of the cable colour, at least
// 4.5:1 against the badge, with red and yellow kept apart for red-green colour blindness (both
// checked by AuthoredLevelsTest).
const char* NumberHex(ColorType c) {
  switch (c) {
    case ColorType::Red:
      return "#ff8a80";
    case ColorType::Blue:
      return "#82b1ff";
    case ColorType::Yellow:
      return "#f5c935";
    case ColorType::Purple:
      return "#d1a3ff";
  }
  return "#ffeb3b";
}

const char* Letter(ColorType c) {
  switch (c) {
    case ColorType::Red:
      return "R";
    case ColorType::Blue:
      return "B";
    case ColorType::Yellow:
      return "Y";
    case ColorType::Purple:
      return "P";
  }
  return "?";
}

std::string Key(const std::optional<ColorType>& c) {
  if (!c) return "plain";
  std::string name(engine::EnumToString(*c));
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
  return name;
}

const char* OpSymbol(Op op) {
  switch (op) {
    case Op::Additive:
      return "+";
    case Op::Remove:
      return "-";
    case Op::Multiplier:
    case Op::ColorMix:
    case Op::ColorFill:
      return "x";
  }
  return "?";
}

J Size(int w, int h) {
  return J::array({w, h});
}

J Component(std::initializer_list<std::pair<const char*, J>> fields) {
  J o = J::object();
  for (const auto& [k, v] : fields) o[k] = v;
  return o;
}

J WorldCanvas() {
  return Component({{"renderMode", "WorldSpace"}, {"receivesPointer", false}});
}

J TextComponent(const std::string& text, int font, const std::string& color, bool bold) {
  return Component(
      {{"text", text}, {"fontSize", font}, {"color", color}, {"bold", bold}, {"raycastTarget", false}});
}

/// A world-space canvas holding one Text, tilted to face the game camera.
J Label(const std::string& name, const std::string& text, J pos, J size, int font, const std::string& color,
        J rot = J::array({66, 0, 0}), const std::string& id = "", bool bold = true) {
  J components = J::object();
  components["Canvas"] = WorldCanvas();
  components["RectTransform"] = Component({{"sizeDelta", size}});
  components["Text"] = TextComponent(text, font, color, bold);
  return LevelBuilder::Node(name)
      .Id(id)
      .Pos(std::move(pos))
      .Rot(std::move(rot))
      .Scale(J::array({0.01, 0.01, 0.01}))
      .Components(components)
      .Build();
}

/// A world-space canvas: a badge (Image) with one Text on it, tilted to face the game camera. The
/// Text sits on a child named after the label, which carries `id` (what scripts write into).
J Badge(const std::string& name, const std::string& text, J pos, J size, int font,
        const std::string& color = "#ffffff", const std::string& back = kLabelBack,
        const std::string& sprite = "rounded:24", J rot = J::array({66, 0, 0}), const std::string& id = "") {
  J components = J::object();
  components["Canvas"] = WorldCanvas();
  components["RectTransform"] = Component({{"sizeDelta", size}});
  components["Image"] = Component({{"sprite", sprite}, {"color", back}, {"raycastTarget", false}});
  J textComponents = J::object();
  textComponents["RectTransform"] = Component({{"sizeDelta", size}});
  textComponents["Text"] = TextComponent(text, font, color, true);
  return LevelBuilder::Node(name + " Badge")
      .Pos(std::move(pos))
      .Rot(std::move(rot))
      .Scale(J::array({0.01, 0.01, 0.01}))
      .Components(components)
      .Child(LevelBuilder::Node(name).Id(id).Components(textComponents).Build())
      .Build();
}

/// A straight keyframed curve (tangents equal to its slope), for steady motion.
template <class V>
J LinearCurve(int t0, V v0, int t1, V v1) {
  const double slope = static_cast<double>(v1 - v0) / static_cast<double>(t1 - t0);
  J keys = J::array();
  keys.push_back(Component({{"time", t0}, {"value", v0}, {"inTangent", slope}, {"outTangent", slope}}));
  keys.push_back(Component({{"time", t1}, {"value", v1}, {"inTangent", slope}, {"outTangent", slope}}));
  return Component({{"keys", keys}});
}

/// The energy stripe along the middle of the road, its texture scrolling towards the finish.
J RoadStripe() {
  J components = LevelBuilder::Mesh("Box", J::array({40, 0.01, 0.12}), "materials/road-stripe.json");
  components["ScrollingUVs_Layers"] =
      Component({{"uvAnimationRate", J::array({0.6, 0})}, {"textureName", "_MainTex"}});
  return LevelBuilder::Node("Road Stripe").Pos(J::array({0, 0.015, 0})).Components(components).Build();
}

/// A fan turning on the generator's back corner: the source is live.
J GeneratorFan(const std::string& sid, double width) {
  J components = LevelBuilder::Mesh("Cylinder", J::array({0.45, 0.06, 0.45}), "materials/fan.json");
  J rotation = J::object();
  rotation["local"] = true;
  rotation["animVector"] = J::array({"Y"});
  rotation["y"] = LinearCurve(0, 0, 1, 360);
  components["AutoAnimation"] =
      Component({{"rotation", rotation}, {"animationMode", "Loop"}, {"speed", 0.8}});
  J blade = LevelBuilder::Node("Source " + sid + " Fan Blade")
                .Pos(J::array({0, 0.04, 0}))
                .Components(LevelBuilder::Mesh("Box", J::array({0.5, 0.03, 0.1}), "materials/source.json"))
                .Build();
  return LevelBuilder::Node("Source " + sid + " Fan")
      .Pos(J::array({-width / 2 + 0.3, 0.83, -0.2}))
      .Components(components)
      .Child(blade)
      .Build();
}

/// The source's voltage, big, on a badge above its body (yellow, or the cable's colour).
J SourceVoltLabel(const std::string& sid, int volt, const std::optional<ColorType>& colour,
                  const std::string& id) {
  return Badge("Source " + sid + " Volt", std::to_string(volt), J::array({0, 1.15, -0.1}), Size(120, 96), 84,
               colour ? NumberHex(*colour) : "#ffeb3b", kLabelBack, "rounded:24", J::array({66, 0, 0}), id);
}

/// The box's body, base, sign and output label: the core between the two input sockets (the
/// renderer the box lights up), a low base joining the sockets, the operation's sign lying on the
/// core and the output's number on a badge standing behind it.
void BoxLook(const std::string& bid, Op op, const std::string& lamp, J& kids, J& components) {
  kids.push_back(LevelBuilder::Node("Box " + bid + " Base")
                     .Pos(J::array({0, 0.08, 0}))
                     .Components(LevelBuilder::Mesh("RoundedBox", J::array({2.3, 0.16, 1.1}),
                                                    "materials/box-base.json", nullptr, 0.06))
                     .Build());
  kids.push_back(Label("Box " + bid + " Sign", OpSymbol(op), J::array({0.0, kBoxCoreHeight + 0.02, -0.28}),
                       Size(100, 90), op == Op::Remove ? 130 : 80, "#263238", J::array({90, 0, 0})));
  kids.push_back(Badge("Box " + bid + " Volt", "0", J::array({0.0, 1.2, 0.3}), Size(124, 80), 76, "#ffffff",
                       kLabelBack, "rounded:24", J::array({66, 0, 0}), "text" + bid));
  if (!lamp.empty())
    kids.push_back(LevelBuilder::Node("Box " + bid + " Lamp")
                       .Pos(J::array({0, kBoxCoreHeight + 0.02, 0.38}))
                       .Id(lamp)
                       .Components(LevelBuilder::Mesh("RoundedBox", J::array({0.8, 0.06, 0.16}),
                                                      "materials/box-lamp.json", nullptr, 0.03))
                       .Build());
  components = LevelBuilder::Mesh("RoundedBox", kBoxCore, "materials/box-off.json",
                                  J::array({0, kBoxCoreHeight / 2, 0}), 0.15);
}

// ---- level templates ---------------------------------------------------------------------------

J PlugObject(const std::string& name, const std::string& id, J x, double z, int volt,
             const std::optional<ColorType>& colour, const std::string& anchor, const std::string& cable) {
  const std::string key = Key(colour);
  LevelBuilder::Node node(name);
  node.Id(id).Tag("CableEnd").Layer(L::kPlugLayer).Pos(J::array({x, L::kPlugY, z}));
  J components = J::object();
  components["SphereCollider"] = Component({{"radius", L::kPlugRadius}});
  components["Rigidbody"] = Component({{"isKinematic", true}, {"useGravity", false}});
  components["MeshFilter"] = Component({{"shape", "Capsule"}, {"size", J::array({0.45, 0.6, 0.45})}});
  components["MeshRenderer"] = Component({{"sharedMaterial", "materials/plug-" + key + ".json"}});
  components["CableEndPoint"] =
      Component({{"volt", volt},
                 {"colorType", colour ? std::string(engine::EnumToString(*colour)) : "Red"},
                 {"_activeMat", "materials/cable-" + key + ".json"},
                 {"collider", "#" + id},
                 {"_renderer", "#" + cable}});
  components["CableCarrier"] =
      Component({{"startPoint", "#" + anchor}, {"ropeCursor", "#" + cable}, {"rope", "#" + cable}});
  node.Components(components);
  // The colour's letter rides on the plug: colour never speaks alone.
  if (colour)
    node.Child(Badge(name + " Letter", Letter(*colour), J::array({0.0, 0.7, 0.0}), Size(64, 64), 50,
                     "#ffffff", kLabelBack, "circle"));
  return node.Build();
}

J CableObject(const std::string& name, const std::string& id, const std::string& anchor,
              const std::string& plug, double length, const std::optional<ColorType>& colour) {
  // The rope's tube: thick enough to read, resting on the ground, drawn with the plug's material
  // (a MeshRenderer without a mesh holds the rope's material for the renderer).
  J rope = Component({{"particleCount", 16},
                      {"restLength", LevelJson::Round(length, 3)},
                      {"startAttachment", "#" + anchor},
                      {"endAttachment", "#" + plug}});
  rope["radius"] = kCableRadius;
  rope["hasFloor"] = true;
  rope["floorHeight"] = 0.0;
  J components = J::object();
  components["Rope"] = rope;
  components["RopeCursor"] = Component({{"rope", "#" + id}});
  components["MeshRenderer"] = Component({{"sharedMaterial", "materials/plug-" + Key(colour) + ".json"}});
  return LevelBuilder::Node(name).Id(id).Components(components).Build();
}

double Distance(double ax, double ay, double az, double bx, double by, double bz) {
  const double dx = ax - bx, dy = ay - by, dz = az - bz;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

J NumberJson(const LevelDescription::Number& n) {
  return n.isFloat ? J(n.value) : J(static_cast<int64_t>(n.value));
}

/// The tutorial hand, on a canvas scaled like the screens: it follows the finger, and its ghost
/// drags `ghostFrom` (the first plug) to `ghostTo` (the first lot's socket) until the player picks
/// a plug up.
J HandCanvas(const std::string& ghostFrom, const std::string& ghostTo) {
  J canvas = J::object();
  canvas["Canvas"] =
      Component({{"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", -1}, {"receivesPointer", false}});
  canvas["CanvasScaler"] = Component({{"uiScaleMode", "ScaleWithScreenSize"},
                                      {"referenceResolution", Size(1080, 1920)},
                                      {"screenMatchMode", "Expand"}});
  canvas["RectTransform"] = J::object();
  auto handImage = [](const char* name, const char* id, const char* sprite, const char* color) {
    J c = J::object();
    c["RectTransform"] =
        Component({{"anchoredPosition", J::array({40, -60})}, {"sizeDelta", Size(140, 180)}});
    c["Image"] = Component({{"sprite", sprite}, {"color", color}, {"raycastTarget", false}});
    return LevelBuilder::Node(name).Id(id).Components(c).Build();
  };
  J ghost = J::object();
  ghost["RectTransform"] = Component({{"pivot", J::array({0.3, 0.85})}, {"sizeDelta", Size(150, 190)}});
  ghost["Image"] = Component({{"sprite", "hand_down"}, {"color", "#ff9800"}, {"raycastTarget", false}});
  J hand = J::object();
  hand["RectTransform"] = Component({{"sizeDelta", Size(180, 180)}});
  hand["HandController"] = Component({{"normalHand", "#handUp"},
                                      {"handDown", "#handDown"},
                                      {"parentCanvas", "#handCanvas"},
                                      {"ghostHand", "#ghostHand"},
                                      {"ghostFrom", ghostFrom},
                                      {"ghostTo", ghostTo},
                                      {"ghostDelay", 2.5},
                                      {"ghostDuration", 1.6}});
  return LevelBuilder::Node("Tutorial Hand Canvas")
      .Id("handCanvas")
      .Components(canvas)
      .Child(LevelBuilder::Node("Tutorial Ghost Hand").Id("ghostHand").Components(ghost).Build())
      .Child(LevelBuilder::Node("Tutorial Hand")
                 .Components(hand)
                 .Child(handImage("Hand Up", "handUp", "hand_up", "#fff3e0"))
                 .Child(handImage("Hand Down", "handDown", "hand_down", "#ffe0b2"))
                 .Build())
      .Build();
}

// ---- the surroundings ---------------------------------------------------------------------------
// Round the lot: where no touch target, label or car path is, at the sides of the play area
// (seen whole on wider windows, their edges on a phone) and beyond the road.

struct Tree {
  double x, z, size;
};
constexpr Tree kTrees[] = {{-5.8, 6.1, 1.15}, {6.0, 3.4, 1.1},   {-6.2, -0.8, 1.2},
                           {5.9, -3.2, 1.0},  {-3.4, 11.6, 1.1}, {3.1, 12.0, 1.25}};
constexpr double kBushes[][2] = {{-5.1, 6.9}, {5.3, 6.8}, {-0.9, 10.8}, {0.9, 10.6}};
constexpr double kPavementHalf = 4.6;  // the pavement's half width; lawns lie beyond it

J Segments(J mesh, int segments) {
  mesh["MeshFilter"]["segments"] = segments;
  return mesh;
}

/// A low-poly tree: a trunk and a round crown that sways a little in the wind.
J TreeObject(int k, const Tree& t) {
  const std::string n = "Tree " + std::to_string(k);
  J rotation = J::object();
  rotation["local"] = true;
  rotation["animVector"] = J::array({"Z"});
  rotation["z"] = LinearCurve(0, -2.5, 1, 2.5);
  J sway = Component({{"rotation", rotation},
                      {"animationMode", "PingPong"},
                      {"speed", 0.35 + 0.05 * (k % 3)},
                      {"randomStart", true},
                      {"startRange", J::array({0.0, 1.5})}});
  const char* leaves = k % 2 ? "materials/tree-leaves.json" : "materials/tree-leaves-dark.json";
  const double s = t.size;
  return LevelBuilder::Node(n)
      .Pos(J::array({t.x, 0, t.z}))
      .Child(LevelBuilder::Node(n + " Trunk")
                 .Pos(J::array({0, 0.5 * s, 0}))
                 .Components(Segments(LevelBuilder::Mesh("Cylinder", J::array({0.26 * s, 1.0 * s, 0.26 * s}),
                                                         "materials/tree-trunk.json"),
                                      6))
                 .Build())
      .Child(
          LevelBuilder::Node(n + " Crown")
              .Pos(J::array({0, 0.9 * s, 0}))
              .Components(Component({{"AutoAnimation", sway}}))
              .Child(LevelBuilder::Node(n + " Leaves")
                         .Pos(J::array({0, 0.6 * s, 0}))
                         .Components(Segments(
                             LevelBuilder::Mesh("Sphere", J::array({1.5 * s, 1.4 * s, 1.5 * s}), leaves), 10))
                         .Build())
              .Build())
      .Build();
}

/// The ground the camera sees, in pieces that never overlap (no pixel is drawn twice): the
/// pavement under the board and the lots, lawns at its sides and beyond the road (the road's box
/// lies between them). Children of the ground's collider, which stands 0.5 down and 3 forward.
void GroundSurfaces(LevelBuilder::Node& ground) {
  const double nearZ = -19.0, farZ = L::kRoadZ - 1.2, roadFar = L::kRoadZ + 1.2;
  const double side = 20.0 - kPavementHalf;
  const double midZ = (nearZ + farZ) / 2 - 3;
  const auto plane = [&](const char* name, double x, double z, double w, double d, const char* material) {
    ground.Child(LevelBuilder::Node(name)
                     .Pos(J::array({x, 0.5, z}))
                     .Components(LevelBuilder::Mesh("Plane", J::array({w, 0, d}), material))
                     .Build());
  };
  plane("Ground Surface", 0, midZ, 2 * kPavementHalf, farZ - nearZ, "materials/ground.json");
  plane("Lawn Left", -(kPavementHalf + side / 2), midZ, side, farZ - nearZ, "materials/lawn.json");
  plane("Lawn Right", kPavementHalf + side / 2, midZ, side, farZ - nearZ, "materials/lawn.json");
  plane("Lawn Far", 0, (roadFar + 25.0) / 2 - 3, 40, 25.0 - roadFar, "materials/lawn.json");
}

/// Kerbs along the road, trees and bushes: the lot stands in a park.
J Surroundings() {
  LevelBuilder::Node node("Surroundings");
  for (const auto& [name, z] : {std::pair<const char*, double>{"Kerb Near", L::kRoadZ - 1.25},
                                std::pair<const char*, double>{"Kerb Far", L::kRoadZ + 1.25}})
    node.Child(LevelBuilder::Node(name)
                   .Pos(J::array({0, 0.04, z}))
                   .Components(LevelBuilder::Mesh("Box", J::array({40, 0.08, 0.14}), "materials/kerb.json"))
                   .Build());
  int k = 0;
  for (const Tree& t : kTrees) node.Child(TreeObject(++k, t));
  k = 0;
  for (const auto& b : kBushes)
    node.Child(LevelBuilder::Node("Bush " + std::to_string(++k))
                   .Pos(J::array({b[0], 0.28, b[1]}))
                   .Components(Segments(
                       LevelBuilder::Mesh("Sphere", J::array({0.9, 0.56, 0.7}), "materials/bush.json"), 10))
                   .Build());
  return node.Build();
}

}  // namespace

const char* const LevelBuilder::kCarFiles[3] = {"cars/hatchback.json", "cars/van.json", "cars/pickup.json"};

// ---- objects ------------------------------------------------------------------------------------

LevelBuilder::Node::Node(std::string name) : _name(std::move(name)) {}

LevelBuilder::Node& LevelBuilder::Node::Id(const std::string& id) {
  if (!id.empty()) _head["id"] = id;
  return *this;
}
LevelBuilder::Node& LevelBuilder::Node::Tag(const std::string& tag) {
  _extra["tag"] = tag;
  return *this;
}
LevelBuilder::Node& LevelBuilder::Node::Layer(int layer) {
  _extra["layer"] = layer;
  return *this;
}
LevelBuilder::Node& LevelBuilder::Node::Active(bool active) {
  _extra["active"] = active;
  return *this;
}
LevelBuilder::Node& LevelBuilder::Node::Pos(J xyz) {
  for (J& v : xyz)
    if (v.is_number_float()) v = LevelJson::Round(v.get<double>(), 4);
  _transform["localPosition"] = std::move(xyz);
  return *this;
}
LevelBuilder::Node& LevelBuilder::Node::Rot(J xyz) {
  _transform["localRotation"] = std::move(xyz);
  return *this;
}
LevelBuilder::Node& LevelBuilder::Node::Scale(J xyz) {
  _transform["localScale"] = std::move(xyz);
  return *this;
}
LevelBuilder::Node& LevelBuilder::Node::Components(J components) {
  _components = std::move(components);
  return *this;
}
LevelBuilder::Node& LevelBuilder::Node::Child(J child) {
  _children.push_back(std::move(child));
  return *this;
}

J LevelBuilder::Node::Build() const {
  J o = _head;
  o["name"] = _name;
  for (const auto& item : _extra.items()) o[item.key()] = item.value();
  // The transform's fields keep the order position, rotation, scale whatever order they were set in.
  J t = J::object();
  for (const char* key : {"localPosition", "localRotation", "localScale"})
    if (_transform.contains(key)) t[key] = _transform[key];
  if (!t.empty()) o["transform"] = t;
  if (_components.is_object() && !_components.empty()) o["components"] = _components;
  if (!_children.empty()) o["children"] = _children;
  return o;
}

J LevelBuilder::Mesh(const std::string& shape, J size, const std::string& material, J center, J corner) {
  J filter = Component({{"shape", shape}, {"size", std::move(size)}});
  if (!center.is_null()) filter["center"] = std::move(center);
  if (!corner.is_null()) filter["cornerRadius"] = std::move(corner);
  J mesh = J::object();
  mesh["MeshFilter"] = filter;
  mesh["MeshRenderer"] = Component({{"sharedMaterial", material}});
  return mesh;
}

J LevelBuilder::Standard(const std::string& color) {
  return Component({{"shader", "Standard"}, {"color", color}});
}

// ---- the level --------------------------------------------------------------------------------

J LevelBuilder::Template(const LevelDescription& level, const std::string& rootName) {
  const auto plugList = L::PlugPositions(level);
  const std::map<std::string, L::Point> plugs(plugList.begin(), plugList.end());
  J children = J::array();
  // The ground: one collider under the whole view, on the ground layer.
  Node ground("Ground");
  ground.Pos(J::array({0, -0.5, 3}))
      .Layer(L::kGroundLayer)
      .Components(Component({{"BoxCollider", Component({{"size", J::array({40, 1, 44})}})}}));
  GroundSurfaces(ground);
  children.push_back(ground.Build());
  children.push_back(Node("Road")
                         .Pos(J::array({0, 0.01, L::kRoadZ}))
                         .Components(Mesh("Box", J::array({40, 0.02, 2.4}), "materials/road.json"))
                         .Child(RoadStripe())
                         .Build());
  children.push_back(Surroundings());

  // Lots, spawn and finish.
  J lots = J::array();
  Node cars("Cars");
  const char* lineMaterial = level.destroy ? "materials/lot-danger.json" : "materials/lot-line.json";
  const std::vector<double> lotX = L::LotX(level.lots);
  for (int k = 0; k < level.lots; ++k) {
    const std::string n = std::to_string(k + 1);
    const std::string lid = "lot" + n;
    Node lot("Lot " + n);
    lot.Pos(J::array({lotX[static_cast<size_t>(k)], 0, L::kLotZ})).Rot(J::array({0, 0, 0})).Id(lid);
    lot.Child(Node("Lot " + n + " Socket").Pos(J::array({0, 0, L::kSocketBack})).Id(lid + "socket").Build());
    for (const int side : {-1, 1})
      lot.Child(Node("Lot " + n + " Line")
                    .Pos(J::array({side * 1.15, 0.02, 0}))
                    .Components(Mesh("Box", J::array({0.12, 0.02, 3.4}), lineMaterial))
                    .Build());
    if (level.destroy) {
      for (int s = 0; s < 3; ++s)  // red stripes across the lot's mouth: a lot that bites
        lot.Child(Node("Lot " + n + " Stripe")
                      .Pos(J::array({-0.7 + s * 0.7, 0.02, -1.95}))
                      .Components(Mesh("Box", J::array({0.4, 0.02, 0.25}), "materials/lot-danger.json"))
                      .Build());
    }
    cars.Child(lot.Build());
    lots.push_back(Component({{"position", "#" + lid}}));
  }
  cars.Child(Node("Spawn").Pos(J::array({-12, 0, L::kRoadZ})).Rot(J::array({0, 90, 0})).Id("spawn").Build());
  cars.Child(Node("Finish").Pos(J::array({12, 0, L::kRoadZ})).Rot(J::array({0, 90, 0})).Id("finish").Build());
  J templates = J::array();
  for (const char* f : kCarFiles) templates.push_back(Component({{"template", f}}));
  J targets = J::array();
  for (const int v : level.targets) targets.push_back(Component({{"volt", v}}));
  J stage = Component({{"carLots", lots},
                       {"carTemplates", templates},
                       {"carSpawnPositions", J::array({"#spawn"})},
                       {"carFinishPositions", J::array({"#finish"})},
                       {"targetVolts", targets}});
  children.push_back(cars.Id("cars").Components(Component({{"CarStageController", stage}})).Build());

  // A level whose cars explode says so in the gameplay screen's top row (UI::DangerBadge), where
  // no car covers it; the lots' red lines and stripes say it on the board.

  // Sources and their cables.
  for (const LevelDescription::Source& source : level.sources) {
    std::vector<std::string> names;
    for (int k = 1; k <= source.plugs; ++k) names.push_back(source.id + std::to_string(k));
    double sum = 0.0;
    double lo = 0.0, hi = 0.0;
    for (size_t i = 0; i < names.size(); ++i) {
      const double x = plugs.at(names[i]).x;
      sum += x;
      lo = i == 0 ? x : std::min(lo, x);
      hi = i == 0 ? x : std::max(hi, x);
    }
    const double cx = sum / static_cast<double>(names.size());
    const double width = (hi - lo) + 1.1;
    const std::string srcId = "src" + source.id;
    Node node("Source " + source.id);
    node.Child(Node("Source " + source.id + " Body")
                   .Pos(J::array({0, 0.4, 0}))
                   .Components(Mesh("RoundedBox", J::array({width, 0.8, 1.0}), "materials/source.json",
                                    nullptr, 0.15))
                   .Build());
    node.Child(SourceVoltLabel(source.id, source.volt, source.colour, srcId + "text"));
    node.Child(GeneratorFan(source.id, width));
    J plugRefs = J::array();
    for (size_t k = 0; k < names.size(); ++k) {
      const std::string& pname = names[k];
      const std::string pid = "plug" + pname, aid = "anchor" + pname, cid = "cable" + pname;
      const L::Point at = plugs.at(pname);
      node.Child(Node("Source " + source.id + " Anchor " + std::to_string(k + 1))
                     .Pos(J::array({at.x - cx, 0.35, 0.5}))
                     .Id(aid)
                     .Components(Mesh("Cylinder", J::array({0.3, 0.2, 0.3}), "materials/anchor.json"))
                     .Build());
      const double dist = Distance(at.x, L::kPlugY, at.z, at.x, 0.35, L::kSourceZ + 0.5);
      node.Child(CableObject("Cable " + pname, cid, aid, pid, dist * kCableSlack, source.colour));
      node.Child(PlugObject("Plug " + pname, pid, at.x - cx, at.z - L::kSourceZ, source.volt, source.colour,
                            aid, cid));
      plugRefs.push_back("#" + pid);
    }
    node.Pos(J::array({cx, 0, L::kSourceZ})).Id(srcId);
    node.Components(Component({{"SourceController", Component({{"sourceVolt", source.volt},
                                                               {"cableEndPoints", plugRefs},
                                                               {"sourceVoltText", "#" + srcId + "text"}})}}));
    children.push_back(node.Build());
  }

  // Combiner boxes.
  for (const LevelDescription::Box& box : level.boxes) {
    const std::string& bid = box.id;
    const bool colourBox = box.op == Op::ColorMix || box.op == Op::ColorFill;
    J kids = J::array();
    J inputs = J::array();
    for (int i = 0; i < 2; ++i) {
      const L::Point in = L::BoxInput(box, i);
      const std::string sid = "in" + bid + std::to_string(i);
      const std::string n = "Box " + bid + " In " + std::to_string(i);
      J sizes = J::array();
      for (const double h : L::kBoxSocketHalf) sizes.push_back(2 * h);
      // iz - z: an integer z stays an integer (the table's 1 and 1.0 print differently).
      const J dz = box.z.isFloat ? J(in.z - box.z.value) : J(0);
      kids.push_back(
          Node(n)
              .Pos(J::array({in.x - box.x.value, 0.5, dz}))
              .Id(sid)
              .Components(Component(
                  {{"BoxCollider", Component({{"isTrigger", true}, {"size", sizes}})},
                   {"AttachPoint", Component({{"connectPoint", "#seat" + sid}, {"isEmpty", true}})}}))
              .Child(Node(n + " Port")
                         .Pos(J::array({0, -0.35, 0}))
                         .Components(Mesh("Cylinder", J::array({0.5, 0.3, 0.5}), "materials/socket.json"))
                         .Build())
              .Child(Node(n + " Seat").Pos(J::array({0, -0.15, 0})).Id("seat" + sid).Build())
              .Build());
      inputs.push_back("#" + sid);
    }
    if (box.op == Op::Remove)  // which input takes away: a red minus badge standing beside it
      kids.push_back(Badge("Box " + bid + " Minus Mark", "\u2013", J::array({L::kInputDx + 0.68, 0.6, -0.05}),
                           Size(100, 100), 100, "#ffffff", "#c62828", "circle"));
    const std::string oid = "out" + bid, aid = "outanchor" + bid, cid = "outcable" + bid;
    kids.push_back(Node("Box " + bid + " Out Anchor").Pos(J::array({0, 0.35, 0.45})).Id(aid).Build());
    const double dist = Distance(0, L::kPlugY, L::kOutputDz, 0, 0.35, 0.45);
    kids.push_back(
        CableObject("Box " + bid + " Out Cable", cid, aid, oid, std::max(dist, 0.4) * 1.4, std::nullopt));
    const std::string lamp = colourBox ? "lamp" + bid : "";
    J components;
    BoxLook(bid, box.op, lamp, kids, components);
    kids.push_back(PlugObject("Box " + bid + " Out", oid, 0, L::kOutputDz, 0, std::nullopt, aid, cid));
    components["CableAttachment"] =
        Component({{"operationType", std::string(engine::EnumToString(box.op))},
                   {"renderer", "#box" + bid},
                   {"attachPoints", inputs},
                   {"cableEndPoint", "#" + oid},
                   {"cableVoltText", "#text" + bid},
                   {"attachmentRenderer", lamp.empty() ? J(nullptr) : J("#" + lamp)},
                   {"onMaterial", "materials/box-on.json"},
                   {"offMaterial", "materials/box-off.json"}});
    Node node("Box " + bid);
    node.Pos(J::array({NumberJson(box.x), 0, NumberJson(box.z)})).Id("box" + bid).Components(components);
    for (J& kid : kids) node.Child(std::move(kid));
    children.push_back(node.Build());
  }

  if (level.hand && !level.sources.empty())
    children.push_back(HandCanvas("#plug" + level.sources.front().id + "1", "#lot1socket"));

  Node root(rootName);
  root.Tag("Level").Components(
      Component({{"LevelManager", Component({{"levelType", std::string(engine::EnumToString(level.kind))},
                                             {"isCarDestroyed", level.destroy}})}}));
  for (J& child : children) root.Child(std::move(child));
  J file = J::object();
  file["objects"] = J::array({root.Build()});
  return file;
}

std::string LevelBuilder::Text(const LevelDescription& level, const std::string& rootName) {
  return LevelJson::Dump(Template(level, rootName));
}

}  // namespace Game
