/*
 * Drives buttons with pointer events at pixel positions and counts the clicks that come out. The
 * fixture lays out one button and subscribes a counter to it; the tests then send Down, Move, Up
 * or Cancel to the UI event system, mostly through Tap, or queue touches on Input. Between events
 * they change flags, sorting orders or the hierarchy. A click needs the press and the release to
 * land on the same button, with the button able to take input both times.
 */
#include <gtest/gtest.h>

#include "UITestScene.h"
#include "engine/core/Reflection.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::test;

namespace {
using Phase = UIEventSystem::PointerPhase;
const Vec2 kInside{270.0f, 480.0f};  // the button's centre
// The button covers x 170 to 370 and y 430 to 530, so this point is 5 pixels inside its right
// edge, and kOutside at y = 700 is well above it.
const Vec2 kInsideEdge{365.0f, 500.0f};
const Vec2 kOutside{270.0f, 700.0f};
}  // namespace

// A 200 x 100 button in the middle of a 540 x 960 overlay canvas, clicked through the pointer
// feed over fixed-step frames.
class ButtonTest : public UITest {
 protected:
  // A reference member has to be bound here, and the button below needs the canvas as its parent.
  ButtonTest() : canvas(MakeCanvas(scene, "Canvas")) {
    GameObject& go = MakeUIObject(scene, "Play", canvas.transform(),
                                  {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}});
    image = &go.AddComponent<Image>();
    button = &go.AddComponent<Button>();
    button->targetGraphic = image;
    button->onClick.Subscribe([this] { ++clicks; });
    // Gives the scene one layout pass before the first pointer event, since hits are tested
    // against the laid-out rectangles.
    Frame();
  }

  /// Presses at `down`, lets go at `up` a frame later, and runs one more frame.
  void Tap(const Vec2& down, const Vec2& up, int pointerId = 0) {
    ui().ProcessPointer(pointerId, down, Phase::Down);
    Frame();
    ui().ProcessPointer(pointerId, up, Phase::Up);
    Frame();
  }

  /// A full-screen image on a canvas of its own.
  Image& MakeCurtain(int sortingOrder) {
    // Having its own canvas lets a test place the curtain above or below the button by sorting
    // order alone. Anchors from 0 to 1 with no size offset stretch the image over the whole
    // screen.
    Canvas& c = MakeCanvas(scene, "Curtain", sortingOrder);
    return MakeUIObject(scene, "full", c.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}})
        .AddComponent<Image>();
  }

  Canvas& canvas;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonTest, ClickNeedsPressAndReleaseInsideTheSameButton) {
  struct Case {
    const char* name;
    Vec2 down, up;
    int clicks;
  };
  const Case cases[] = {
      {"press and release inside", kInside, kInsideEdge, 1},
      {"press inside, release outside", kInside, kOutside, 0},
      {"press outside, release inside", kOutside, kInside, 0},
      {"press and release outside", kOutside, kOutside, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    Tap(c.down, c.up);
    EXPECT_EQ(clicks, c.clicks);
    // The press ends with the release wherever that happens, so no case leaves the button held for
    // the next one.
    EXPECT_FALSE(button->isPressed());
  }
}

TEST_F(ButtonTest, DraggingOffAndBackStillClicksAndTheTintFollows) {
  ui().ProcessPointer(3, kInside, Phase::Down);
  Frame();
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->tint(), button->pressedColor);
  // No frame is run between the event and the checks: the pressed state and the tint follow within
  // ProcessPointer itself.
  ui().ProcessPointer(3, kOutside, Phase::Move);
  EXPECT_FALSE(button->isPressed());
  EXPECT_EQ(image->tint(), button->normalColor);
  // The press still belongs to this button while the pointer is away, so coming back shows it as
  // pressed again and the release counts as a click.
  ui().ProcessPointer(3, kInside, Phase::Move);
  EXPECT_TRUE(button->isPressed());
  ui().ProcessPointer(3, kInside, Phase::Up);
  EXPECT_EQ(clicks, 1);

  // A cancelled touch never clicks.
  ui().ProcessPointer(4, kInside, Phase::Down);
  ui().ProcessPointer(4, kInside, Phase::Cancel);
  // The cancel has already ended the press, so this release has nothing to complete.
  ui().ProcessPointer(4, kInside, Phase::Up);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, NothingClicksWhileTheButtonIsNotInteractable) {
  // Sits on the canvas object, above the button, so its flag has to reach the button down the
  // hierarchy.
  CanvasGroup& group = canvas.gameObject().AddComponent<CanvasGroup>();
  struct Case {
    const char* name;
    bool buttonFlag, groupInteractable, enabled;
    int clicks;
  };
  const Case cases[] = {
      {"interactable", true, true, true, 1},
      {"own flag off", false, true, true, 0},
      {"canvas group not interactable", true, false, true, 0},
      {"component disabled", true, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    button->interactable = c.buttonFlag;
    group.interactable = c.groupInteractable;
    button->SetEnabled(c.enabled);
    Frame();
    // The disabled tint is checked only while the component is enabled; for the disabled component
    // just the missing click matters.
    if (c.clicks == 0 && c.enabled) {
      EXPECT_EQ(image->tint(), button->disabledColor);
    }
    Tap(kInside, kInside);
    EXPECT_EQ(clicks, c.clicks);
  }

  // Turned off between press and release: no click either.
  button->interactable = true;
  group.interactable = true;
  button->SetEnabled(true);
  clicks = 0;
  ui().ProcessPointer(0, kInside, Phase::Down);
  Frame();
  // No frame is run between this change and the release, so the click must depend on the state at
  // the moment of release and not on one remembered from the press.
  group.interactable = false;
  ui().ProcessPointer(0, kInside, Phase::Up);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, CurtainsAboveBlockAndGroupsThatBlockNothingLetClicksThrough) {
  Image& curtain = MakeCurtain(10);
  CanvasGroup& curtainGroup = curtain.gameObject().AddComponent<CanvasGroup>();
  struct Case {
    const char* name;
    int curtainOrder;
    bool raycastTarget;
    bool groupBlocks;
    float groupAlpha;
    int clicks;
  };
  const Case cases[] = {
      {"open curtain above blocks", 10, true, true, 1.0f, 0},
      {"transparent curtain still blocks", 10, true, true, 0.0f, 0},
      {"curtain group blocking nothing", 10, true, false, 1.0f, 1},
      {"curtain image not a raycast target", 10, false, true, 1.0f, 1},
      {"curtain canvas below the button's", -10, true, true, 1.0f, 1},
  };
  Canvas* curtainCanvas = curtain.canvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clicks = 0;
    curtainCanvas->sortingOrder = c.curtainOrder;
    curtain.raycastTarget = c.raycastTarget;
    curtainGroup.blocksRaycasts = c.groupBlocks;
    curtainGroup.alpha = c.groupAlpha;
    // No button lies at kOutside, so only the curtain can answer there. It does so whenever it
    // takes raycasts, whatever its alpha and even when its canvas is at the bottom.
    EXPECT_EQ(ui().IsPointerOverUI(kOutside), c.raycastTarget && c.groupBlocks);
    Tap(kInside, kInside);
    EXPECT_EQ(clicks, c.clicks);
  }

  // The curtain closing between press and release takes the release.
  curtainCanvas->sortingOrder = 10;
  curtain.raycastTarget = true;
  curtainGroup.blocksRaycasts = false;
  clicks = 0;
  ui().ProcessPointer(0, kInside, Phase::Down);
  Frame();
  curtainGroup.blocksRaycasts = true;
  ui().ProcessPointer(0, kInside, Phase::Up);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonTest, TheTopmostButtonUnderThePointerTakesTheClick) {
  // A second button overlapping the first, as a later sibling: it draws on top.
  GameObject& other = MakeUIObject(scene, "Settings", canvas.transform(),
                                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {50, 0}, {200, 100}});
  other.AddComponent<Image>();
  Button& otherButton = other.AddComponent<Button>();
  int otherClicks = 0;
  otherButton.onClick.Subscribe([&otherClicks] { ++otherClicks; });
  // The second button covers x 220 to 420 and the first 170 to 370 at the same height, so x = 300
  // lies on both and x = 180 on the first alone.
  const Vec2 overlap{300.0f, 480.0f};
  const Vec2 onlyFirst{180.0f, 480.0f};

  Tap(overlap, overlap);
  EXPECT_EQ(otherClicks, 1);
  EXPECT_EQ(clicks, 0);
  Tap(onlyFirst, onlyFirst);
  EXPECT_EQ(clicks, 1);

  // Reordered below the first button, the first is on top where they overlap.
  other.transform().SetSiblingIndex(0);
  Tap(overlap, overlap);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(otherClicks, 1);

  // A button on a higher canvas wins over hierarchy order.
  Canvas& popup = MakeCanvas(scene, "Popup", 1);
  // Covers x 245 to 295 and y 455 to 505, so the centre point lies on all three buttons and only
  // the canvas order can decide.
  GameObject& ok = MakeUIObject(scene, "Ok", popup.transform(),
                                {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
  ok.AddComponent<Image>();
  int okClicks = 0;
  ok.AddComponent<Button>().onClick.Subscribe([&okClicks] { ++okClicks; });
  Tap(kInside, kInside);
  EXPECT_EQ(okClicks, 1);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, ChildGraphicsPressTheirButtonAndLabelsLetThePointerThrough) {
  // An icon inside the button presses the button; a label over it (not a raycast target) does
  // not get in the way.
  GameObject& icon =
      MakeUIObject(scene, "icon", button->transform(), {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {40, 40}});
  icon.AddComponent<Image>();
  GameObject& label =
      MakeUIObject(scene, "label", canvas.transform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  label.AddComponent<Text>().text = "PLAY";
  // The icon sits in the button's bottom-left corner, covering x 170 to 210 and y 430 to 470, so
  // this point is on both.
  const Vec2 onIcon{175.0f, 435.0f};
  // The raycast reports the icon and not the button; the press then has to find the button among
  // the icon's parents.
  EXPECT_EQ(ui().Raycast(onIcon), icon.GetComponent<Image>());
  Tap(onIcon, onIcon);
  EXPECT_EQ(clicks, 1);
  // The label stretches over the whole canvas, so this would be true if text caught the pointer.
  EXPECT_FALSE(ui().IsPointerOverUI(kOutside));
  EXPECT_TRUE(ui().IsPointerOverUI(kInside));

  // Two fingers at once: each press is its own.
  ui().ProcessPointer(1, kInside, Phase::Down);
  // The second finger goes down and up on empty space while the first is still holding the button.
  // Neither event may click the button or end the first finger's press.
  ui().ProcessPointer(2, kOutside, Phase::Down);
  ui().ProcessPointer(2, kOutside, Phase::Up);
  EXPECT_EQ(clicks, 1);
  ui().ProcessPointer(1, kInside, Phase::Up);
  EXPECT_EQ(clicks, 2);
}

TEST_F(ButtonTest, HiddenObjectsAndDestroyedButtonsTakeNoClicks) {
  button->gameObject().SetActive(false);
  EXPECT_FALSE(ui().IsPointerOverUI(kInside));
  Tap(kInside, kInside);
  EXPECT_EQ(clicks, 0);
  button->gameObject().SetActive(true);

  ui().ProcessPointer(0, kInside, Phase::Down);
  // Destroyed while pointer 0 is still holding it, so the release must cope with a pressed button
  // that no longer exists.
  scene.Destroy(button->gameObject());
  Frame();
  ui().ProcessPointer(0, kInside, Phase::Up);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(ui().IsPointerOverUI(kInside));
}

TEST_F(ButtonTest, InstantiatedPopupsKeepTheirLayoutAndTintTheirOwnImage) {
  ASSERT_NE(ComponentRegistry::Find("Button"), nullptr);
  ASSERT_NE(ComponentRegistry::Find("RectTransform"), nullptr);
  GameObject& popup = scene.CreateTemplate("Popup");
  popup.AddComponent<RectTransform>();
  popup.AddComponent<Canvas>().sortingOrder = 3;
  GameObject& ok = scene.CreateGameObject("Ok", &popup.transform());
  // Anchor and pivot are both the bottom-right corner. With the offset of (-10, 10), the right
  // edge is at 540 - 10 = 530 and the left at 530 - 80 = 450, while y runs from 10 to 50.
  AddRect(ok, {{1, 0}, {1, 0}, {1, 0}, {-10, 10}, {80, 40}});
  Image& okImage = ok.AddComponent<Image>();
  ok.AddComponent<Button>().targetGraphic = okImage;

  GameObject& copy = scene.Instantiate(popup);
  Frame();
  Transform* copyOk = copy.transform().Find("Ok");
  ASSERT_NE(copyOk, nullptr);
  Button& copyButton = *copyOk->gameObject().GetComponent<Button>();
  // The reference must have moved to the copy's own image. If it still pointed at the template's,
  // pressing the copy would tint the template.
  EXPECT_EQ(copyButton.targetGraphic, copyOk->gameObject().GetComponent<Image>());
  ExpectPixelRect(*copyOk->gameObject().GetComponent<RectTransform>(), 450.0f, 10.0f, 530.0f, 50.0f);

  int okClicks = 0;
  copyButton.onClick.Subscribe([&okClicks] { ++okClicks; });
  ui().ProcessPointer(0, Vec2(500.0f, 30.0f), Phase::Down);
  EXPECT_EQ(copyOk->gameObject().GetComponent<Image>()->tint(), copyButton.pressedColor);
  // The template's image stays white while the copy is held, which shows that the two share no
  // tint.
  EXPECT_EQ(okImage.tint(), Rgba::White());
  ui().ProcessPointer(0, Vec2(500.0f, 30.0f), Phase::Up);
  EXPECT_EQ(okClicks, 1);
}

// The same click made the way a finger or the mouse makes it: through engine::Input, which the
// UI reads at the pointer-events step of each frame.
TEST_F(ButtonTest, TouchesFromInputReachTheUIInTheFrameTheyAreSampled) {
  // Queued events wait for the next frame, so unlike with ProcessPointer a frame must run before
  // the button reacts.
  Input::QueuePointerDown(Input::MouseTouchId, kInside.x, kInside.y);
  Frame();
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(clicks, 0);
  Input::QueuePointerUp(Input::MouseTouchId, kInsideEdge.x, kInsideEdge.y);
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isPressed());
  // Input is shared by the whole process, so its state is cleared before another test uses it.
  Input::Reset();
}
