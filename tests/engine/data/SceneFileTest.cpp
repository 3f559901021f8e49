/*
 * Tests loading, saving and instantiating scene files against real scenes, with the fixtures
 * folder as content root. The tests read fixture files or pass JSON text directly, then look at
 * the resulting objects, the order of hooks, the references and the error messages. Object counts
 * taken before and after an operation show whether anything was left behind. The tests of hooks
 * share the static log pointer of TestHookLog, which has to be set before loading and cleared
 * before the local list goes out of scope.
 */
#include "engine/data/SceneFile.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/data/TemplateCache.h"
#include "tests/engine/data/DataTestComponents.h"

using namespace engine;
using datatest::FixturesFolder;
using datatest::TestEveryKind;
using datatest::TestHookLog;
using datatest::TestPlug;
using datatest::TestSocket;

namespace {

std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

GameObject& Child(const GameObject& parent, std::string_view name) {
  Transform* t = parent.transform().Find(name);
  EXPECT_NE(t, nullptr) << name;
  return t->gameObject();
}

// Placement and turned vectors are compared within 1e-5 on each axis, as rotation arithmetic
// rounds; the component's stored fields are compared exactly.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

// Checks the loaded values first, then saves, loads the saved text into another scene and saves
// once more. The second half relies on the first: equal texts alone would not show that the values
// were read correctly.
TEST(SceneFileRoundTrip, EveryValueKindSurvivesLoadSaveLoad) {
  const ContentRoot content(FixturesFolder());
  Scene scene;
  const LoadResult loaded = SceneFile::Load(scene, "every-kind.json", content);
  ASSERT_TRUE(loaded.ok()) << Join(loaded.errors);
  ASSERT_EQ(loaded.roots.size(), 1u);
  GameObject& lot = *loaded.roots[0];
  GameObject& plug = Child(lot, "Plug");
  // The spots are taken by position, so the order of the children in the fixture matters: they are
  // the second and third child.
  GameObject& spot1 = lot.transform().GetChild(1)->gameObject();
  GameObject& spot2 = lot.transform().GetChild(2)->gameObject();

  // The object's own fields and transform.
  EXPECT_EQ(lot.name, "Lot A");
  EXPECT_EQ(lot.tag, "Level");
  EXPECT_EQ(lot.layer, 5);
  EXPECT_FALSE(lot.IsTemplate());
  ExpectNear(lot.transform().localPosition(), Vec3(1.0f, 2.0f, 3.0f));
  ExpectNear(lot.transform().localScale(), Vec3(2.0f));
  ExpectNear(lot.transform().localEulerAngles(), Vec3(10.0f, 90.0f, 0.0f));
  // The plug sits 0.5 above the lot in local space. The lot's scale of 2 makes that an offset of
  // length 1, which is then turned by the lot's rotation and added to its position.
  ExpectNear(plug.transform().position(), lot.transform().TransformPoint(Vec3(0.0f, 0.5f, 0.0f)));
  EXPECT_FALSE(spot2.activeSelf());
  // Being active belongs to the object and being enabled to the component, so the two are read
  // from the file and checked separately.
  EXPECT_FALSE(spot2.GetComponent<TestPlug>()->enabled());
  EXPECT_TRUE(plug.GetComponent<TestPlug>()->enabled());

  // Every kind of field value.
  const TestEveryKind& k = *lot.GetComponent<TestEveryKind>();
  EXPECT_EQ(k.count, -42);
  // Too large for 32 bits, so reading it through an int would change it.
  EXPECT_EQ(k.big, 9000000000LL);
  EXPECT_EQ(k.small, 200);
  // Exact equality is intended: the text 0.1 must give the float nearest to it.
  EXPECT_EQ(k.ratio, 0.1f);
  EXPECT_EQ(k.precise, 0.125);
  EXPECT_TRUE(k.flag);
  // The two escaped bytes are one UTF-8 character and must come through unchanged.
  EXPECT_EQ(k.label, "Lot \xC3\xA9 A");
  EXPECT_EQ(k.fuel, datatest::Fuel::Electric);
  // Left is 1 and Right is 4, so the list of two names must give the combined value 5.
  EXPECT_EQ(k.lanes, datatest::Lane::Left | datatest::Lane::Right);
  EXPECT_EQ(k.v2, Vec2(1.5f, -2.0f));
  EXPECT_EQ(k.v3, Vec3(1.0f, 2.0f, 3.0f));
  ExpectNear(k.rotation * Math::Forward, Math::Right);  // +90 about Y turns forward to right
  EXPECT_EQ(k.color, Rgba(1.0f, 0.5f, 0.25f, 1.0f));
  // Hex channels are divided by 255, so 128 gives 128/255, slightly more than 0.5.
  EXPECT_EQ(k.hexColor, Rgba(1.0f, 128.0f / 255.0f, 0.0f, 64.0f / 255.0f));
  EXPECT_EQ(k.numbers, (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(k.weights, (std::vector<float>{0.25f, 0.001f, 3.0f}));
  ASSERT_EQ(k.targets.size(), 2u);
  EXPECT_EQ(k.targets[0].volt, 6);
  ASSERT_TRUE(k.targets[0].targetCar);
  EXPECT_TRUE(k.targets[0].targetCar->IsTemplate());
  EXPECT_EQ(k.targets[0].targetCar->name, "CarRed");
  EXPECT_EQ(k.targets[0].targetCar->GetComponent<TestPlug>()->volt, 12);
  EXPECT_EQ(k.carTemplate, k.targets[0].targetCar);  // one template file, loaded once
  EXPECT_FALSE(k.targets[1].targetCar.WasSet());
  ASSERT_EQ(k.lots.size(), 2u);
  // References to objects in the same file must point at the very objects in the tree, so
  // addresses are compared.
  EXPECT_EQ(k.lots[0].position.Get(), &spot1.transform());
  EXPECT_FALSE(k.lots[0].isFull);
  EXPECT_EQ(k.lots[1].position.Get(), &spot2.transform());
  EXPECT_TRUE(k.lots[1].isFull);
  EXPECT_EQ(k.other.Get(), &spot2);
  EXPECT_EQ(k.plug.Get(), plug.GetComponent<TestPlug>());
  // Records' after-load hooks ran: the curve and gradient sort their keys, the table rebuilds.
  ASSERT_EQ(k.curve.length(), 2);
  EXPECT_EQ(k.curve.keys()[0].time, 0.0f);
  EXPECT_TRUE(std::isinf(k.curve.keys()[1].outTangent));
  EXPECT_EQ(k.curve.keys()[1].inTangent, 0.5f);
  ASSERT_EQ(k.gradient.colorKeys.size(), 2u);
  EXPECT_EQ(k.gradient.colorKeys[0].color, Rgba(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(k.gradient.alphaKeys[0].alpha, 0.5f);
  EXPECT_EQ(k.gradient.mode, GradientMode::Fixed);
  EXPECT_EQ(k.table.table, (std::map<std::string, int>{{"a", 3}, {"b", 2}}));
  // The counter is not among the reflected fields, so it starts at 0 and shows that the hook ran
  // exactly once for this load.
  EXPECT_EQ(k.table.afterLoadCalls, 1);

  // Save: the table's before-save hook rewrites its lists from the dictionary.
  const SaveResult saved = SceneFile::Save(loaded.roots);
  ASSERT_TRUE(saved.ok()) << Join(saved.errors);
  const Json& fields = saved.json["objects"][0]["components"]["TestEveryKind"];
  // The map iterates in key order, so the lists come out as a, b with 3, 2 beside them, whatever
  // order the loaded file had.
  EXPECT_EQ(fields["table"]["keyData"], Json::parse(R"(["a", "b"])"));
  EXPECT_EQ(fields["table"]["valueData"], Json::parse("[3, 2]"));
  EXPECT_EQ(fields["lanes"], Json::parse(R"(["Left", "Right"])"));
  // A template reference is saved as its path, not as a copy of the template's contents.
  EXPECT_EQ(fields["carTemplate"], Json::parse(R"({"template": "cars/car-red.json"})"));
  // The float must be written in its short form; widened to a double it would read
  // 0.10000000149011612.
  EXPECT_EQ(fields["ratio"].dump(), "0.1");

  // Load the saved text into a second scene: the same objects, saved again to the same text.
  Scene second;
  const LoadResult reloaded = SceneFile::LoadText(second, "saved.json", saved.Text(), content);
  ASSERT_TRUE(reloaded.ok()) << Join(reloaded.errors) << saved.Text();
  ASSERT_EQ(reloaded.roots.size(), 1u);
  const SaveResult resaved = SceneFile::Save(reloaded.roots);
  // Saving what was just loaded must change nothing, so the comparison covers the whole text,
  // including field order and number format.
  EXPECT_EQ(resaved.Text(), saved.Text());
  const TestEveryKind& k2 = *reloaded.roots[0]->GetComponent<TestEveryKind>();
  // References must lead into the second scene; one still pointing at the first would have the
  // right values but the wrong owner.
  EXPECT_EQ(&k2.plug->gameObject().scene(), &second);
  EXPECT_EQ(k2.plug->volt, 6);
  EXPECT_EQ(k2.lots[1].position.Get(), &reloaded.roots[0]->transform().GetChild(2)->gameObject().transform());
  EXPECT_EQ(&k2.carTemplate->scene(), &second);
  EXPECT_EQ(k2.table.table, k.table.table);
}

TEST(SceneFileLoad, HooksRunAfterTheWholeFileIsBuiltInFileOrder) {
  std::vector<std::string> log;
  // The pointer is static, so the hooks of every TestHookLog in the process write into this local
  // list until it is cleared below.
  TestHookLog::log = &log;
  Scene scene;
  // Sleeping and Off are inactive and carry the logging component too; their absence from the
  // expected log shows that neither hook ran for them.
  const LoadResult loaded = SceneFile::LoadText(scene, "hooks.json", R"({"objects": [
    {"name": "First", "components": {"TestHookLog": {"plug": "#p"}}},
    {"name": "Second", "children": [
      {"id": "p", "name": "Holder", "components": {"TestPlug": {"volt": 9}, "TestHookLog": {"plug": "#p"}}},
      {"name": "Sleeping", "active": false, "components": {"TestHookLog": {}}}]},
    {"name": "Off", "active": false, "components": {"TestHookLog": {}}}]})");
  TestHookLog::log = nullptr;
  ASSERT_TRUE(loaded.ok()) << Join(loaded.errors);
  // The first object's reference points further down the file, and is already set in its Awake.
  EXPECT_EQ(log, (std::vector<std::string>{"Awake First plug=9", "OnEnable First plug=9",
                                           "Awake Holder plug=9", "OnEnable Holder plug=9"}));
  ASSERT_EQ(loaded.roots.size(), 3u);
  EXPECT_TRUE(loaded.roots[1]->activeInHierarchy());
  EXPECT_FALSE(loaded.roots[2]->activeSelf());
}

// Copies a template twice and checks that each copy's socket refers to the plug of its own copy,
// not to the template's or the other copy's.
TEST(SceneFileInstantiate, ReferencesInsideTheTemplateFollowTheCopyAndOthersAreKept) {
  const ContentRoot content(FixturesFolder());
  Scene scene;
  const LoadResult loaded = SceneFile::LoadTemplate(scene, "charger.json", content);
  ASSERT_TRUE(loaded.ok()) << Join(loaded.errors);
  GameObject& charger = *loaded.roots[0];
  EXPECT_TRUE(charger.IsTemplate());
  // The leading ./ names the same file, so the cache must return the same object instead of
  // loading it again.
  EXPECT_EQ(SceneFile::LoadTemplate(scene, "./charger.json", content).roots.at(0), &charger);
  const GameObject* car = SceneFile::LoadTemplate(scene, "cars/car-red.json", content).roots.at(0);
  // Counted after both template loads, so that only the copies made below can change the number.
  const size_t objectsBefore = scene.ObjectCount();

  GameObject& first = scene.Instantiate(charger);
  GameObject& second = scene.Instantiate(charger);
  // The template is a tree of three objects: the root, Socket and Plug. Two copies add 6.
  EXPECT_EQ(scene.ObjectCount(), objectsBefore + 6);
  for (GameObject* copy : {&first, &second}) {
    EXPECT_FALSE(copy->IsTemplate());
    const TestSocket& socket = *Child(*copy, "Socket").GetComponent<TestSocket>();
    GameObject& plug = Child(*copy, "Plug");
    EXPECT_EQ(socket.plugObject.Get(), &plug);
    EXPECT_EQ(socket.plug.Get(), plug.GetComponent<TestPlug>());
    EXPECT_EQ(socket.plug->volt, 6);
    EXPECT_EQ(socket.spare.Get(), car);  // another template: outside the copied tree, kept
  }
  const TestSocket& original = *Child(charger, "Socket").GetComponent<TestSocket>();
  // Copying must leave the template's own references alone, or later copies would start from the
  // wrong plug.
  EXPECT_EQ(original.plugObject.Get(), &Child(charger, "Plug"));
}

// A template made from text (a generated level): it never runs, is not cached, its template
// references are resolved in the content folder, and a second root is refused like in a file.
TEST(SceneFileTemplateText, NeverRunsIsNotCachedAndHoldsOneRoot) {
  const ContentRoot content(FixturesFolder());
  Scene scene;
  const std::string text = R"({"objects": [{"name": "Made", "components": {"TestHookLog": {}},
    "children": [{"id": "p", "name": "Plug", "components": {"TestPlug": {"volt": 4}}},
                 {"name": "Socket", "components": {"TestSocket": {"plug": "#p", "spare": {"template": "cars/car-red.json"}}}}]}]})";
  std::vector<std::string> log;
  // Set before both loads, so a hook run by either of them would show up in the list.
  TestHookLog::log = &log;
  const LoadResult first = SceneFile::LoadTemplateText(scene, "made.json", text, content);
  const LoadResult second = SceneFile::LoadTemplateText(scene, "made.json", text, content);
  TestHookLog::log = nullptr;
  ASSERT_TRUE(first.ok()) << Join(first.errors);
  ASSERT_TRUE(second.ok()) << Join(second.errors);
  EXPECT_TRUE(log.empty());  // a template's components never run
  GameObject& made = *first.roots.at(0);
  EXPECT_TRUE(made.IsTemplate());
  EXPECT_NE(&made, second.roots.at(0));  // not cached: each call makes its own
  const GameObject* car = SceneFile::LoadTemplate(scene, "cars/car-red.json", content).roots.at(0);
  // The reference must give the cached template, the same object that LoadTemplate returns for
  // this path.
  EXPECT_EQ(Child(made, "Socket").GetComponent<TestSocket>()->spare.Get(), car);
  EXPECT_EQ(Child(made, "Socket").GetComponent<TestSocket>()->plug->volt, 4);
  // Taken while both made templates exist and before the copy, as the base for the two counts
  // below.
  const size_t before = scene.ObjectCount();
  GameObject& copy = scene.Instantiate(made);
  EXPECT_FALSE(copy.IsTemplate());
  scene.DestroyImmediate(copy);
  scene.DestroyImmediate(*second.roots[0]);
  // The copy added three objects and its destruction removed them; destroying the second template
  // takes away three more, which leaves before - 3.
  EXPECT_EQ(scene.ObjectCount(), before - 3);

  const LoadResult two = SceneFile::LoadTemplateText(scene, "two.json", R"({"objects": [{"name": "A"}, {"name": "B"}]})", content);
  EXPECT_FALSE(two.ok());
  EXPECT_TRUE(two.roots.empty());
  EXPECT_NE(Join(two.errors).find("two.json: /objects: a template file holds exactly one root object"), std::string::npos)
      << Join(two.errors);
  // The refused text must not leave its first root behind, although that root alone would have
  // been valid.
  EXPECT_EQ(scene.ObjectCount(), before - 3);
}

// Each bad file is refused with the file, the JSON path and what was expected, and leaves the
// scene exactly as it was: no object and no newly cached template stays behind.
TEST(SceneFileErrors, NameFilePathAndExpectationAndLeaveNothingBehind) {
  // One expected fault. The file is stored with each message because a fault can lie in another
  // file than the one being loaded, as in the template cycle, where cycle-b.json is named first.
  struct Message {
    const char* file;
    const char* path;  // JSON pointer, or "line L, column C" for syntax errors
    const char* what;
  };
  struct Case {
    const char* name;
    const char* text;
    // Each message listed must be found, but further errors do not fail the case, and the order is
    // not checked.
    std::vector<Message> messages;
  };
  // levels/level-07.json is just the name handed to LoadText for its messages; the text comes from
  // the case itself. The template paths inside the texts are looked up in the fixtures folder.
  const Case cases[] = {
      {"syntax error",
       "{\n  \"objects\": [\n    {\"name\": \"A\",, }\n  ]\n}",
       {{"levels/level-07.json", "line 3, column 18", "syntax error"}}},
      {"number too large for any field",
       R"({"objects": [{"name": "A", "layer": 1e3940}]})",
       {{"levels/level-07.json", "line 1, column 37", "number out of range: 1e3940"}}},
      {"wrong type",
       R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "Lot", "components": {"TestEveryKind":
          {"targets": [{"volt": 6}, {"volt": 12}, {"volt": "6V"}]}}}]})",
       {{"levels/level-07.json", "/objects/3/components/TestEveryKind/targets/2/volt",
         "expected an integer, got \"6V\""}}},
      {"unknown component",
       R"({"objects": [{"name": "A", "components": {"TestPlugg": {}}}]})",
       {{"levels/level-07.json", "/objects/0/components/TestPlugg", "unknown component type \"TestPlugg\""}}},
      {"unknown field",
       R"({"objects": [{"name": "A", "components": {"TestPlug": {"volts": 3}}}]})",
       {{"levels/level-07.json", "/objects/0/components/TestPlug/volts",
         "unknown field \"volts\" (fields: volt, enabled)"}}},
      {"missing referenced object",
       R"({"objects": [{"name": "A", "children": [{"name": "S", "components": {"TestSocket":
          {"spare": {"template": "charger.json"}, "plug": "#nobody"}}}]}]})",
       {{"levels/level-07.json", "/objects/0/children/0/components/TestSocket/plug",
         "no object with id \"nobody\""}}},
      {"missing template file",
       R"({"objects": [{"name": "A", "components": {"TestSocket": {"spare": {"template": "cars/nope.json"}}}}]})",
       {{"levels/level-07.json", "/objects/0/components/TestSocket/spare/template",
         "file \"cars/nope.json\" not found in the content folder"}}},
      {"template cycle",
       R"({"objects": [{"name": "A", "components": {"TestSocket": {"spare": {"template": "cycle-a.json"}}}}]})",
       {{"cycle-b.json", "/objects/0/components/TestSocket/spare/template",
         "template cycle: cycle-a.json -> cycle-b.json -> cycle-a.json"},
        {"levels/level-07.json", "/objects/0/components/TestSocket/spare/template",
         "template \"cycle-a.json\" could not be loaded"}}},
      {"unknown enum name",
       R"({"objects": [{"name": "A", "components": {"TestEveryKind": {"fuel": "Diesel"}}}]})",
       {{"levels/level-07.json", "/objects/0/components/TestEveryKind/fuel",
         "expected one of Petrol, Electric, Hybrid, got \"Diesel\""}}},
      {"every fault of a file at once",
       R"({"objects": [{"name": "A", "layer": 40, "components": {"TestEveryKind": {"lanes": ["Left", "Up"],
          "v3": [1, 2]}}}]})",
       {{"levels/level-07.json", "/objects/0/layer", "expected a layer 0..31, got 40"},
        {"levels/level-07.json", "/objects/0/components/TestEveryKind/lanes/1", "got \"Up\""},
        {"levels/level-07.json", "/objects/0/components/TestEveryKind/v3",
         "expected [x, y, z], got a list of 2"}}},
  };
  const ContentRoot content(FixturesFolder());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, so that leftovers of one case cannot hide or cause a failure in
    // the next.
    Scene scene;
    // An object and a cached template are put in first, so that the count also catches a failed
    // load that removes what was already there.
    scene.CreateGameObject("Existing");
    ASSERT_TRUE(SceneFile::LoadTemplate(scene, "cars/car-red.json", content).ok());
    const size_t objectsBefore = scene.ObjectCount();

    const LoadResult result = SceneFile::LoadText(scene, "levels/level-07.json", c.text, content);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.roots.empty());
    for (const Message& m : c.messages) {
      // The start of the message is fixed in full, for example "levels/level-07.json:
      // /objects/0/layer: ", and the text in what may stand anywhere in the same message.
      const std::string start = std::string(m.file) + ": " + m.path + ": ";
      bool found = false;
      for (const std::string& e : result.errors)
        found = found || (e.rfind(start, 0) == 0 && e.find(m.what) != std::string::npos);
      EXPECT_TRUE(found) << "wanted " << start << "..." << m.what << "\ngot:\n" << Join(result.errors);
    }
    // Some cases name templates that are not loaded beforehand, such as charger.json. If one
    // stayed cached after the failure, its objects would raise this count.
    EXPECT_EQ(scene.ObjectCount(), objectsBefore);
    // The list of templates being loaded must be empty again even after a cycle.
    EXPECT_EQ(scene.System<TemplateCache>().loading().size(), 0u);
  }
}
