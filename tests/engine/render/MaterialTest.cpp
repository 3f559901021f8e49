#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"

using namespace engine;

namespace {

// One property kind: how to write a value into a material, and how to read it back as a Vec4
// so that every kind can be compared the same way.
struct KindCase {
  const char* kind;
  std::function<void(Material&, int)> set;  // writes a value derived from the int
  std::function<Vec4(const Material&)> get;
  Vec4 missing;  // what a material without the property reads
};

const KindCase kKinds[] = {
    {"float", [](Material& m, int v) { m.SetFloat("_Cutoff", 0.25f * static_cast<float>(v)); },
     [](const Material& m) { return Vec4(m.GetFloat("_Cutoff"), 0.0f, 0.0f, 0.0f); }, Vec4(0.0f)},
    {"int", [](Material& m, int v) { m.SetInt("isFast", v); },
     [](const Material& m) { return Vec4(static_cast<float>(m.GetInt("isFast")), 0.0f, 0.0f, 0.0f); },
     Vec4(0.0f)},
    {"vector",
     [](Material& m, int v) { m.SetVector("_StartTime", Vec4(static_cast<float>(v), 2.0f, 3.0f, 4.0f)); },
     [](const Material& m) { return m.GetVector("_StartTime"); }, Vec4(0.0f)},
    {"colour",
     [](Material& m, int v) {
       m.SetColor("_EmissionColor", Rgba(0.1f * static_cast<float>(v), 0.5f, 0.25f, 1.0f));
     },
     [](const Material& m) { return m.GetColor("_EmissionColor").ToVec4(); }, Vec4(0.0f)},
    {"texture offset",
     [](Material& m, int v) { m.SetTextureOffset("_MainTex", Vec2(static_cast<float>(v), 0.5f)); },
     [](const Material& m) { return Vec4(m.GetTextureOffset("_MainTex"), 0.0f, 0.0f); }, Vec4(0.0f)},
    {"texture scale",
     [](Material& m, int v) { m.SetTextureScale("_MainTex", Vec2(2.0f, static_cast<float>(v))); },
     [](const Material& m) { return Vec4(m.GetTextureScale("_MainTex"), 0.0f, 0.0f); },
     Vec4(1.0f, 1.0f, 0.0f, 0.0f)},
};

}  // namespace

TEST(Material, EveryKindReadsBackAndCopiesIndependently) {
  for (const KindCase& k : kKinds) {
    SCOPED_TRACE(k.kind);
    auto shared = std::make_shared<Material>("Cable");
    EXPECT_EQ(k.get(*shared), k.missing);
    k.set(*shared, 1);
    const Vec4 first = k.get(*shared);
    EXPECT_NE(first, k.missing);

    auto copy = std::make_shared<Material>(*shared);
    EXPECT_EQ(copy->shader, "Cable");
    EXPECT_EQ(k.get(*copy), first);  // the copy starts with the original's values
    k.set(*copy, 3);
    EXPECT_NE(k.get(*copy), first);
    EXPECT_EQ(k.get(*shared), first);  // ... and changing it leaves the original alone
    k.set(*shared, 5);
    EXPECT_NE(k.get(*copy), k.get(*shared));
  }
}

TEST(Material, MissingPropertiesReadAsDefaultsWithoutComplaint) {
  Log::SetEcho(false);
  Log::Capture log;
  const Material m;
  EXPECT_EQ(m.GetFloat("_Nothing"), 0.0f);
  EXPECT_EQ(m.GetInt("_Nothing"), 0);
  EXPECT_EQ(m.GetVector("_Nothing"), Vec4(0.0f));
  EXPECT_EQ(m.GetColor("_Nothing"), Rgba::Clear());
  EXPECT_EQ(m.GetTexture("_Nothing"), "");
  EXPECT_FALSE(m.HasProperty("_Nothing"));
  EXPECT_TRUE(log.Entries().empty()) << log.Text();
  Log::SetEcho(true);
}

TEST(Material, RelatedKindsReadAsEachOtherAndASetReplacesTheKind) {
  Material m;
  m.SetInt("isFast", 1);
  EXPECT_EQ(m.GetFloat("isFast"), 1.0f);
  EXPECT_TRUE(m.HasFloat("isFast"));
  EXPECT_FALSE(m.HasVector("isFast"));
  EXPECT_EQ(m.GetVector("isFast"), Vec4(0.0f));  // a number is not a vector

  // A vector written by one script is read as a colour by another.
  m.SetVector("_EmissionColor", Vec4(0.5f, 0.25f, 1.0f, 0.75f));
  EXPECT_EQ(m.GetColor("_EmissionColor"), Rgba(0.5f, 0.25f, 1.0f, 0.75f));
  EXPECT_TRUE(m.HasColor("_EmissionColor"));
  EXPECT_FALSE(m.HasFloat("_EmissionColor"));

  m.SetFloat("_EmissionColor", 2.0f);
  EXPECT_EQ(m.GetFloat("_EmissionColor"), 2.0f);
  EXPECT_FALSE(m.HasColor("_EmissionColor"));
  EXPECT_EQ(m.properties().size(), 2u);  // replaced, not added
}

TEST(Material, TexturesKeepPathOffsetAndScaleApart) {
  Material m;
  m.SetTextureOffset("_MainTex", Vec2(0.5f, 0.0f));
  EXPECT_EQ(m.GetTextureScale("_MainTex"), Vec2(1.0f));  // an offset alone keeps the tiling at 1
  m.SetTexture("_MainTex", "textures/road.png");
  m.SetTextureScale("_MainTex", Vec2(2.0f, 3.0f));
  EXPECT_EQ(m.GetTexture("_MainTex"), "textures/road.png");
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), Vec2(0.5f, 0.0f));
  EXPECT_TRUE(m.HasTexture("_MainTex"));
  EXPECT_FALSE(m.HasTexture("_Cutoff"));
}

TEST(Material, IdsAndNamesReachTheSameProperty) {
  const int cutoff = Shader::PropertyToID("_Cutoff");
  EXPECT_EQ(Shader::PropertyToID("_Cutoff"), cutoff);
  EXPECT_NE(Shader::PropertyToID("_VClip"), cutoff);
  EXPECT_EQ(Shader::PropertyName(cutoff), "_Cutoff");
  EXPECT_EQ(Shader::PropertyName(-1), "");

  Material m;
  m.SetFloat(cutoff, 0.75f);
  EXPECT_EQ(m.GetFloat("_Cutoff"), 0.75f);
  m.SetFloat("_Cutoff", 0.5f);
  EXPECT_EQ(m.GetFloat(cutoff), 0.5f);
  ASSERT_EQ(m.properties().size(), 1u);
  EXPECT_EQ(m.properties()[0].name, "_Cutoff");
}

TEST(Material, LoadedPropertiesGetTheirIdsBack) {
  // A loader writes the reflected fields; the ids are not among them.
  struct Writer {
    void operator()(const char* name, std::vector<MaterialProperty>& properties) {
      if (std::string_view(name) != "properties") return;
      MaterialProperty p;
      p.name = "_VClip";
      p.type = MaterialPropertyType::Float;
      p.value.x = 0.4f;
      properties.push_back(p);
    }
    void operator()(const char*, std::string&) {}
  };
  Material m;
  Writer w;
  m.Reflect(w);
  m.OnAfterDeserialize();
  EXPECT_EQ(m.GetFloat("_VClip"), 0.4f);
}
