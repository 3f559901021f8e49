/*
 * Checks how canvas groups combine from parent to child and what ends up in the list of graphics
 * to draw. The first test reads the combined state of single objects through EffectiveState. The
 * others ask the event system for its draw list, where group alpha is already multiplied into each
 * colour and the items run from the bottom of the picture to the top.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using namespace engine;
using namespace engine::test;

class CanvasGroupTest : public UITest {};

TEST_F(CanvasGroupTest, EffectiveValuesCombineDownTheHierarchy) {
  // panel (0.5, interactable) > list (0.5, blocks nothing) > row (no group) > popup (ignores parents, 0.8)
  //                                                                         > badge (group disabled)
  Canvas& canvas = MakeCanvas(scene, "Canvas");
  GameObject& panel = MakeUIObject(scene, "panel", canvas.transform(), {});
  GameObject& list = MakeUIObject(scene, "list", panel.transform(), {});
  GameObject& row = MakeUIObject(scene, "row", list.transform(), {});
  GameObject& popup = MakeUIObject(scene, "popup", row.transform(), {});
  GameObject& badge = MakeUIObject(scene, "badge", row.transform(), {});
  CanvasGroup& panelGroup = panel.AddComponent<CanvasGroup>();
  panelGroup.alpha = 0.5f;
  CanvasGroup& listGroup = list.AddComponent<CanvasGroup>();
  listGroup.alpha = 0.5f;
  listGroup.blocksRaycasts = false;
  CanvasGroup& popupGroup = popup.AddComponent<CanvasGroup>();
  popupGroup.alpha = 0.8f;
  popupGroup.ignoreParentGroups = true;
  CanvasGroup& badgeGroup = badge.AddComponent<CanvasGroup>();
  badgeGroup.alpha = 0.0f;
  badgeGroup.interactable = false;
  // Its alpha of 0 and its switched-off input must have no effect now, so the badge gets the same
  // values as the row.
  badgeGroup.SetEnabled(false);

  struct Case {
    GameObject* object;
    float alpha;
    bool interactable;
    bool blocksRaycasts;
  };
  // Alpha multiplies on the way down: 0.5 * 0.5 = 0.25 for the list, and the row without a group
  // passes that on. The popup starts afresh at 0.8 instead of 0.25 * 0.8 = 0.2. One group that
  // blocks nothing is enough to turn blocking off below it.
  const Case before[] = {{&panel, 0.5f, true, true},
                         {&list, 0.25f, true, false},
                         {&row, 0.25f, true, false},
                         {&popup, 0.8f, true, true},
                         {&badge, 0.25f, true, false}};
  for (const Case& c : before) {
    SCOPED_TRACE(c.object->name);
    const CanvasGroup::State s = CanvasGroup::EffectiveState(c.object->transform());
    EXPECT_FLOAT_EQ(s.alpha, c.alpha);
    EXPECT_EQ(s.interactable, c.interactable);
    EXPECT_EQ(s.blocksRaycasts, c.blocksRaycasts);
  }

  // A hidden panel (alpha 0, input off) turns everything below it off, except the popup that
  // ignores its parents.
  panelGroup.alpha = 0.0f;
  panelGroup.interactable = false;
  // The panel's change brings alpha to 0 and interactable to false. Blocking was already off here
  // through the list's own group.
  const Case hidden[] = {{&list, 0.0f, false, false}, {&row, 0.0f, false, false}, {&popup, 0.8f, true, true}};
  for (const Case& c : hidden) {
    SCOPED_TRACE(c.object->name);
    const CanvasGroup::State s = CanvasGroup::EffectiveState(c.object->transform());
    EXPECT_FLOAT_EQ(s.alpha, c.alpha);
    EXPECT_EQ(s.interactable, c.interactable);
    EXPECT_EQ(s.blocksRaycasts, c.blocksRaycasts);
  }
}

TEST_F(CanvasGroupTest, DrawListCarriesTheGroupAlphaAndTheHierarchyOrder) {
  Canvas& canvas = MakeCanvas(scene, "Canvas");
  GameObject& panel = MakeUIObject(scene, "panel", canvas.transform(), {});
  Image& back = panel.AddComponent<Image>();
  back.color = Rgba(1.0f, 0.0f, 0.0f, 0.5f);
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  GameObject& icon = MakeUIObject(scene, "icon", panel.transform(), {});
  icon.AddComponent<Image>();
  Canvas& top = MakeCanvas(scene, "Top", 5);
  Image& curtain = MakeUIObject(scene, "curtain", top.transform(), {}).AddComponent<Image>();
  // Made last but with the lowest order, so its image must come first in the list.
  Canvas& bottom = MakeCanvas(scene, "Bottom", -1);
  Image& backdrop = MakeUIObject(scene, "backdrop", bottom.transform(), {}).AddComponent<Image>();

  std::vector<UIEventSystem::DrawItem> items;
  ui().GetDrawList(items);
  // An assertion that stops the test, because the lines below index four items.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].graphic, &backdrop);
  EXPECT_EQ(items[1].graphic, &back);
  // The image's own alpha of 0.5 times the group's 0.5 is 0.25. Red stays at 1, so the group
  // scales alpha and leaves the colour channels alone. The icon starts from full alpha and gets
  // 0.5.
  EXPECT_FLOAT_EQ(items[1].color.a, 0.25f);
  EXPECT_FLOAT_EQ(items[1].color.r, 1.0f);
  // A child comes after its parent and is therefore drawn over it.
  EXPECT_EQ(items[2].graphic, icon.GetComponent<Image>());
  EXPECT_FLOAT_EQ(items[2].color.a, 0.5f);
  EXPECT_EQ(items[3].graphic, &curtain);
  EXPECT_EQ(items[3].canvas, &top);
}

TEST_F(CanvasGroupTest, AWorldCanvasWithoutACameraDrawsUnderTheScreensHoweverLateItCame) {
  // A label over a car: a world canvas made after the screens, with no camera of its own.
  Canvas& screens = MakeCanvas(scene, "Screens");
  Image& card = MakeUIObject(scene, "card", screens.transform(), {}).AddComponent<Image>();
  // The order of 50 would put this canvas on top if sorting order alone decided, so the test shows
  // that the world render mode counts first.
  Canvas& label = MakeCanvas(scene, "CarLabel", 50);
  label.renderMode = Canvas::RenderMode::WorldSpace;
  Image& badge = MakeUIObject(scene, "badge", label.transform(), {}).AddComponent<Image>();

  std::vector<UIEventSystem::DrawItem> items;
  ui().GetDrawList(items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].graphic, &badge);
  EXPECT_EQ(items[1].graphic, &card);
}
