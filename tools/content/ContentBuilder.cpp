/*
 * Turns a JSON table of levels, read from a stream, into content files: materials, car templates
 * and one file per level. BuildLevels drives it: each row is parsed and passed to CheckRow, and
 * when no fault was found ContentFiles builds everything in memory as a map from path to JSON,
 * which is then written file by file. Materials and cars come from the tables kCables and kCars,
 * levels from the rows. The pieces refer to each other by text, files by path and nodes by "#id",
 * so a renamed one must be renamed wherever it is used.
 */
#include "tools/content/ContentBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <iterator>
#include <ostream>

#include "engine/data/ContentRoot.h"
#include "game/Levels/LevelBuilder.h"
#include "game/Levels/LevelJson.h"
#include "game/Levels/LevelLayout.h"

namespace tools {
namespace {

using J = engine::Json;
using Game::LevelBuilder;
using Game::LevelLayout;
using Node = LevelBuilder::Node;

J Fields(std::initializer_list<std::pair<const char*, J>> fields) {
  J o = J::object();
  for (const auto& [k, v] : fields) o[k] = v;
  return o;
}

// ---- materials ----------------------------------------------------------------------------------

struct Cable {
  // The key goes into two file names: "red" gives materials/plug-red.json and
  // materials/cable-red.json, both in the colour hex.
  const char* key;
  const char* hex;
};
// Plug and cable colours: the four colour cables and the plain one.
constexpr Cable kCables[] = {{"red", "#e8453c"},
                             {"blue", "#3c7ee8"},
                             {"yellow", "#f5c935"},
                             {"purple", "#9b4fd1"},
                             {"plain", "#37474f"}};

// The key names the car's files: "van" gives cars/van.json, materials/car-van.json and
// materials/car-van-fill.json. Sizes are full extents in x, y and z, with z along the car and its
// rear at negative z. bed is read only when hasBed is set.
struct Car {
  const char* name;
  const char* key;
  const char* color;
  double body[3];
  double cabin[3];
  double cabinZ;
  bool hasBed;
  double bed[3];
};
// (name, body colour, body size, cabin size, cabin z, bed): every car's socket is at the same
// place behind its root, so a lot's "Lot N Socket" marker finds it whichever car parks.
constexpr Car kCars[] = {
    {"Hatchback", "hatchback", "#2bb3a3", {1.6, 0.7, 2.9}, {1.4, 0.6, 1.6}, -0.2, false, {0, 0, 0}},
    {"Van", "van", "#ece6d6", {1.7, 1.0, 3.1}, {1.55, 0.75, 2.4}, -0.2, false, {0, 0, 0}},
    {"Pickup", "pickup", "#ef8a3c", {1.7, 0.75, 3.2}, {1.5, 0.65, 1.2}, 0.5, true, {1.5, 0.25, 1.4}},
};
constexpr double kCarRear =
    -1.05;  // every car's rear, from its root: the charge socket stands clear behind it

void Materials(std::map<std::string, J>& files) {
  const auto standard = [&](const char* name, const char* color) {
    files[std::string("materials/") + name + ".json"] = LevelBuilder::Standard(color);
  };
  standard("ground", "#cfd8dc");
  standard("road", "#455a64");
  // The energy stripe down the road: its texture scrolls (ScrollingUVs_Layers), so the road hums.
  files["materials/road-stripe.json"] = Fields(
      {{"shader", "Standard"},
       {"color", "#ffd54f"},
       {"textures",
        Fields({{"_MainTex", Fields({{"offset", J::array({0, 0})}, {"scale", J::array({10, 1})}})}})}});
  standard("fan", "#90a4ae");
  standard("lot-line", "#fafafa");
  standard("lot-danger", "#d32f2f");
  standard("sign", "#ffca28");
  standard("source", "#263238");
  standard("box-off", "#78909c");
  files["materials/box-on.json"] =
      Fields({{"shader", "Standard"},
              {"color", "#ffd54f"},
              {"colors", Fields({{"_EmissionColor", J::array({0.25, 0.18, 0.02, 1})}})}});
  standard("box-base", "#90a4ae");
  standard("box-lamp", "#546e7a");
  standard("socket", "#212121");
  standard("anchor", "#37474f");
  for (const Car& car : kCars) standard((std::string("car-") + car.key).c_str(), car.color);
  standard("car-glass", "#90caf9");
  standard("car-wheel", "#212121");
  standard("car-bed", "#78909c");
  standard("car-burned", "#2b2b2b");
  files["materials/charge-indicator.json"] =
      Fields({{"shader", "ChargeIndicator"}, {"color", "#66bb6a"}, {"floats", Fields({{"_VClip", 1.0}})}});
  files["materials/explosion.json"] = Fields({{"shader", "Unlit"}, {"color", "#ff7043"}});
  // Each entry gives a plug in the Standard material and a cable with its own shader, whose
  // emission starts black and whose _StartTime and isFast start at zero.
  for (const Cable& c : kCables) {
    files[std::string("materials/plug-") + c.key + ".json"] = LevelBuilder::Standard(c.hex);
    files[std::string("materials/cable-") + c.key + ".json"] =
        Fields({{"shader", "Cable"},
                {"color", c.hex},
                {"colors", Fields({{"_EmissionColor", J::array({0, 0, 0, 1})}})},
                {"vectors", Fields({{"_StartTime", J::array({0, 0, 0, 0})}})},
                {"ints", Fields({{"isFast", 0}})}});
  }
  // The body's colour again, under the ColorFill shader; _Cutoff starts at 0.0, the value
  // CarTemplate passes as cutOffStart.
  for (const Car& car : kCars)
    files[std::string("materials/car-") + car.key + "-fill.json"] =
        Fields({{"shader", "ColorFill"}, {"color", car.color}, {"floats", Fields({{"_Cutoff", 0.0}})}});
}

// ---- car templates ------------------------------------------------------------------------------

J Array3(const double (&v)[3]) {
  return J::array({v[0], v[1], v[2]});
}

J Image(const char* sprite, const char* color) {
  return Fields({{"sprite", sprite}, {"color", color}, {"raycastTarget", false}});
}

/// Over the parked car, facing the game camera: a dark disc with the required voltage, the
/// countdown as a ring round it (the CarController fills and colours it) and the colour swatch
/// beside it on colour levels.
J CarCanvas(double roof) {
  const int ring = LevelLayout::kCarRing;
  const auto rect = [](J size) { return Fields({{"sizeDelta", std::move(size)}}); };
  J timer = Image("ring", "#4caf50");
  // Erased here and set again to the same false at the end, so only the key's place in the object
  // can change.
  timer.erase("raycastTarget");
  timer["type"] = "Filled";
  timer["fillMethod"] = "Radial360";
  timer["fillOrigin"] = 2;
  timer["fillAmount"] = 1.0;
  timer["fillClockwise"] = false;
  timer["raycastTarget"] = false;
  // The scale of 0.01 makes 100 canvas units one unit of the car. Countdown and its track share
  // the size ring - 8, so they coincide and the back disc shows 4 units round both. The swatch is
  // centred 36 units past the disc's edge and is 56 wide, which leaves a gap of 8; dividing by 2.0
  // keeps the half of an odd ring. CarTemplate hands the ids "canvas", "timer", "volt" and
  // "swatch" to the CarController.
  return Node("Car Canvas")
      .Pos(J::array({0, roof + LevelLayout::kCanvasAboveRoof, LevelLayout::kCanvasBack}))
      .Rot(J::array({66, 0, 0}))
      .Scale(J::array({0.01, 0.01, 0.01}))
      .Id("canvas")
      .Components(Fields({{"Canvas", Fields({{"renderMode", "WorldSpace"}, {"receivesPointer", false}})},
                          {"RectTransform", rect(J::array({ring, ring}))}}))
      .Child(Node("Countdown Back")
                 .Components(Fields({{"RectTransform", rect(J::array({ring, ring}))},
                                     {"Image", Image("circle", "#263238eb")}}))
                 .Build())
      .Child(Node("Countdown Track")
                 .Components(Fields({{"RectTransform", rect(J::array({ring - 8, ring - 8}))},
                                     {"Image", Image("ring", "#ffffff33")}}))
                 .Build())
      .Child(
          Node("Countdown")
              .Id("timer")
              .Components(Fields({{"RectTransform", rect(J::array({ring - 8, ring - 8}))}, {"Image", timer}}))
              .Build())
      .Child(Node("Required Volt")
                 .Id("volt")
                 .Components(Fields({{"RectTransform", rect(J::array({ring - 40, ring - 50}))},
                                     {"Text", Fields({{"text", "0"},
                                                      {"fontSize", 80},
                                                      {"bold", true},
                                                      {"color", "#ffffff"},
                                                      {"raycastTarget", false}})}}))
                 .Build())
      .Child(Node("Colour Swatch")
                 .Id("swatch")
                 .Active(false)
                 .Components(
                     Fields({{"RectTransform", Fields({{"anchoredPosition", J::array({ring / 2.0 + 36, 0})},
                                                       {"sizeDelta", J::array({56, 56})}})},
                             {"Image", Image("rounded:14", "#ffffff")}}))
                 .Build())
      .Build();
}

// One burst of 60 particles and nothing more: there is no emission over time and no loop, and a
// maxParticles of 80 leaves room for the whole burst. With playOnAwake off it waits to be started;
// CarTemplate passes its id "explode" to the CarController.
J Explosion() {
  const auto range = [](double lo, double hi) { return Fields({{"min", lo}, {"max", hi}}); };
  J system = Fields({{"duration", 1.0},
                     {"loop", false},
                     {"playOnAwake", false},
                     {"startLifetime", range(0.5, 1.1)},
                     {"startSpeed", range(3.0, 7.0)},
                     {"startSize", range(0.25, 0.6)},
                     {"startColor", "#ff7043"},
                     {"gravityModifier", 0.6},
                     {"simulationSpace", "World"},
                     {"maxParticles", 80},
                     {"rateOverTime", 0}});
  system["bursts"] =
      J::array({Fields({{"time", 0}, {"count", 60}, {"cycles", 1}, {"repeatInterval", 0.01}})});
  system["shape"] = Fields({{"shapeType", "Sphere"}, {"radius", 0.8}});
  system["colorOverLifetimeEnabled"] = true;
  system["colorOverLifetime"] = Fields(
      {{"colorKeys",
        J::array({Fields({{"color", "#ffeb3b"}, {"time", 0}}), Fields({{"color", "#424242"}, {"time", 1}})})},
       {"alphaKeys", J::array({Fields({{"alpha", 1}, {"time", 0}}), Fields({{"alpha", 0}, {"time", 1}})})},
       {"mode", "Blend"}});
  system["material"] = "materials/explosion.json";
  return Node("Explosion")
      .Pos(J::array({0, 1.0, 0}))
      .Id("explode")
      .Components(Fields({{"ParticleSystem", system}}))
      .Build();
}

// Lays out a car from its row in kCars, working up from the ground at y = 0, then wires the parts
// to the CarController by id. Body, cabin, bed and wheels shift with dz, while the socket and its
// port keep the same place for every car.
J CarTemplate(const Car& car) {
  // The body's underside is at 0.3. For the hatchback the centre is 0.3 + 0.7 / 2 = 0.65 and the
  // roof 0.3 + 0.7 + 0.6 = 1.6.
  const double bodyY = 0.3 + car.body[1] / 2;
  const double roof = 0.3 + car.body[1] + car.cabin[1];
  // Puts the rear face at kCarRear for any length: the van gets 3.1 / 2 - 1.05 = 0.5, and 0.5 -
  // 1.55 is -1.05 again.
  const double dz =
      car.body[2] / 2 + kCarRear;  // the body sits forward, so a plug in the socket is seen behind it
  const double cabinZ = car.cabinZ + dz;
  const double wheelX = car.body[0] / 2 - 0.05, wheelZ = car.body[2] / 2 - 0.6;
  const std::string key = car.key;
  Node root(car.name);
  root.Child(Node("Body")
                 .Pos(J::array({0, bodyY, dz}))
                 .Id("body")
                 .Components(LevelBuilder::Mesh("RoundedBox", Array3(car.body),
                                                "materials/car-" + key + ".json", nullptr, 0.2))
                 .Build());
  root.Child(Node("Cabin")
                 .Pos(J::array({0, 0.3 + car.body[1] + car.cabin[1] / 2, cabinZ}))
                 .Components(LevelBuilder::Mesh("RoundedBox", Array3(car.cabin), "materials/car-glass.json",
                                                nullptr, 0.15))
                 .Build());
  // For the pickup dz is 0.55, so the bed spans z from -0.95 to 0.45 and ends where the cabin
  // begins (1.05 - 0.6). Changing the bed's length or cabinZ means adjusting the 0.8 too.
  if (car.hasBed)
    root.Child(Node("Bed")
                   .Pos(J::array({0, 0.3 + car.body[1] + 0.02, dz - 0.8}))
                   .Components(LevelBuilder::Mesh("Box", Array3(car.bed), "materials/car-bed.json"))
                   .Build());
  const int wheels[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
  // The turn of 90 degrees about z lays the cylinder's axis across the car; 0.6 across and centred
  // at 0.3, the wheel stands on the ground.
  for (int i = 0; i < 4; ++i)
    root.Child(
        Node("Wheel " + std::to_string(i + 1))
            .Pos(J::array({wheels[i][0] * wheelX, 0.3, dz + wheels[i][1] * wheelZ}))
            .Rot(J::array({0, 0, 90}))
            .Components(LevelBuilder::Mesh("Cylinder", J::array({0.6, 0.3, 0.6}), "materials/car-wheel.json"))
            .Build());
  root.Child(Node("Charge Display")
                 .Pos(J::array({0, roof + 0.25, cabinZ}))
                 .Id("display")
                 .Child(Node("Charge Indicator")
                            .Id("indicator")
                            .Components(LevelBuilder::Mesh("Box", J::array({0.5, 0.25, 0.25}),
                                                           "materials/charge-indicator.json"))
                            .Build())
                 .Build());
  J socketSize = J::array();
  // The constant holds half extents while the collider takes full sizes, hence the doubling.
  for (const double h : LevelLayout::kCarSocketHalf) socketSize.push_back(2 * h);
  // The port's z is relative to the socket: subtracting kSocketBack cancels the socket's own
  // offset and leaves the port at -1.05 - 0.06 = -1.11 from the root, whatever kSocketBack is.
  // connectPoint names the seat, another child, by its id.
  root.Child(
      Node("Charge Socket")
          .Pos(J::array({0, 0.6, LevelLayout::kSocketBack}))
          .Id("socket")
          .Components(Fields({{"BoxCollider", Fields({{"isTrigger", true}, {"size", socketSize}})},
                              {"AttachPoint", Fields({{"connectPoint", "#seat"}, {"isEmpty", true}})}}))
          .Child(Node("Charge Port")
                     .Pos(J::array({0, -0.05, kCarRear - LevelLayout::kSocketBack - 0.06}))
                     .Rot(J::array({90, 0, 0}))
                     .Components(LevelBuilder::Mesh("Cylinder", J::array({0.42, 0.12, 0.42}),
                                                    "materials/socket.json"))
                     .Build())
          .Child(Node("Charge Seat").Pos(J::array({0, 0.05, -0.1})).Id("seat").Build())
          .Build());
  root.Child(CarCanvas(roof));
  root.Child(Explosion());
  J gradient = Fields(
      {{"colorKeys",
        J::array({Fields({{"color", "#e53935"}, {"time", 0}}), Fields({{"color", "#fdd835"}, {"time", 0.5}}),
                  Fields({{"color", "#43a047"}, {"time", 1}})})},
       {"alphaKeys", J::array({Fields({{"alpha", 1}, {"time", 0}}), Fields({{"alpha", 1}, {"time", 1}})})},
       {"mode", "Blend"}});
  // Each "#name" must match an Id given above or in CarCanvas and Explosion, and the two material
  // paths must match the ones Materials adds.
  root.Components(Fields({{"CarController", Fields({{"voltText", "#volt"},
                                                    {"attachPoint", "#socket"},
                                                    {"timer", "#timer"},
                                                    {"canvas", "#canvas"},
                                                    {"gradient", gradient},
                                                    {"explode", "#explode"},
                                                    {"burnMat", "materials/car-burned.json"},
                                                    {"renderer", "#body"},
                                                    {"fillRender", "#indicator"},
                                                    {"colorPicker", "#swatch"},
                                                    {"fillMaterial", "materials/car-" + key + "-fill.json"},
                                                    {"cutOffEnd", 1.0},
                                                    {"cutOffStart", 0.0},
                                                    {"chargeDisplay", "#display"}})}}));
  J file = J::object();
  file["objects"] = J::array({root.Build()});
  return file;
}

// Pads to two digits: 3 gives level-03.json and 120 gives level-120.json. The longest 32-bit int
// still fits: 13 + 11 + 5 characters and the terminator make 30 of the 32 bytes.
std::string LevelFile(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "levels/level-%02d.json", number);
  return name;
}

}  // namespace

// The list holds 2, 3, 5 and 7 and every product of two of them, squares included; 8 or 30, with
// three prime factors, is refused.
bool IsColourVolt(int volt) {
  static const int kVolts[] = {2, 3, 5, 7, 4, 9, 25, 49, 6, 10, 15, 14, 21, 35};
  return std::find(std::begin(kVolts), std::end(kVolts), volt) != std::end(kVolts);
}

// Builds the whole content in memory and writes nothing. Levels are numbered from 1 by position,
// so reordering the rows changes which file each one lands in.
std::map<std::string, J> ContentFiles(const std::vector<Game::LevelDescription>& levels) {
  std::map<std::string, J> files;
  Materials(files);
  for (const Car& car : kCars) files[std::string("cars/") + car.key + ".json"] = CarTemplate(car);
  for (size_t i = 0; i < levels.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    files[LevelFile(number)] = LevelBuilder::Template(levels[i], "Level " + std::to_string(number));
  }
  return files;
}

// Gathers a row's faults instead of stopping at the first; an empty result means it passed. The
// level needs at least one target, since the result of max_element is dereferenced.
std::vector<std::string> CheckRow(const Game::LevelDescription& level, int number) {
  const std::string name = "level " + std::to_string(number);
  std::vector<std::string> faults;
  for (const std::string& f : level.CheckPlan()) faults.push_back(name + ": the plan fails: " + f);
  if (*std::max_element(level.targets.begin(), level.targets.end()) > 99)
    faults.push_back(name + ": a car number has more than two digits");
  if (level.kind != LevelManager::LevelType::Default)
    for (const int v : level.targets)
      if (!IsColourVolt(v)) faults.push_back(name + ": voltColor has no colour for " + std::to_string(v));
  for (std::string& f : LevelLayout::Check(level, name)) faults.push_back(std::move(f));
  return faults;
}

// Returns 0 on success and 1 for a malformed table, a faulty row or a failed write. With checkOnly
// it ends after the checks and writes no files.
int BuildLevels(std::istream& in, bool checkOnly, std::ostream& out) {
  // The extra parentheses keep this from being read as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The false turns parse exceptions off; bad input comes back as a discarded value.
  J table = J::parse(text, nullptr, false);
  if (table.is_discarded()) {
    out << "build-levels: the table on stdin is not JSON\n";
    return 1;
  }
  // Anything but an object gets end() here and is refused below, with the same message as a
  // missing key, a value that is no array, or an empty array.
  const auto rows = table.is_object() ? table.find("levels") : table.end();
  if (!table.is_object() || rows == table.end() || !rows->is_array() || rows->empty()) {
    out << "build-levels: expected {\"levels\": [row, ...]} on stdin\n";
    return 1;
  }
  std::vector<std::string> faults;
  std::vector<Game::LevelDescription> levels;
  for (size_t i = 0; i < rows->size(); ++i) {
    Game::LevelDescription level;
    const int number = static_cast<int>(i) + 1;
    // The path counts from 0 and the number from 1: the first row is "levels/0" here and "level 1"
    // in CheckRow. A row that does not parse is not checked further.
    if (Game::LevelDescription::FromJson((*rows)[i], "levels/" + std::to_string(i), level, faults)) {
      for (std::string& f : CheckRow(level, number)) faults.push_back(std::move(f));
    }
    levels.push_back(level);
  }
  for (const std::string& f : faults) out << f << "\n";
  if (!faults.empty()) return 1;
  if (checkOnly) {
    out << levels.size() << " levels: plans and layout check out\n";
    return 0;
  }
  const std::map<std::string, J> files = ContentFiles(levels);
  const std::filesystem::path root = engine::ContentRoot::Default().folder();
  int materials = 0, cars = 0;
  // The map runs in path order: cars, levels, then materials. A failed write ends the run, with
  // the files renamed so far already in their new form.
  for (const auto& [path, json] : files) {
    const std::filesystem::path file = root / path;
    std::error_code ec;
    // The error is not tested here: a folder that could not be made shows up when the temporary
    // file fails to open.
    std::filesystem::create_directories(file.parent_path(), ec);
    // Written next to the file and renamed over it, so a failed write leaves the old file whole.
    const std::filesystem::path temp = file.string() + ".tmp";
    {
      // The inner block closes the stream before the rename. Binary mode keeps the line ends the
      // same on every platform.
      std::ofstream f(temp, std::ios::binary | std::ios::trunc);
      f << Game::LevelJson::Dump(json);
      if (!f) {
        out << "build-levels: cannot write " << file.string() << "\n";
        return 1;
      }
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
      out << "build-levels: cannot write " << file.string() << ": " << ec.message() << "\n";
      return 1;
    }
    materials += path.rfind("materials/", 0) == 0;
    cars += path.rfind("cars/", 0) == 0;
  }
  out << "wrote " << materials << " materials, " << cars << " cars, " << levels.size() << " levels\n";
  return 0;
}

}  // namespace tools
