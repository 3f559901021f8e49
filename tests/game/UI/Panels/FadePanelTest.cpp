/*
 * Plays the curtain between screens frame by frame and checks when it has covered the screen, when
 * it has uncovered it, and that touches stay blocked in between. PlayFadeAnimation takes two
 * callbacks, one for the covered moment and one for the end, and the tests record the frame and
 * the curtain's look inside them. The CanvasGroup on the curtain shows whether it is visible and
 * blocks input.
 */
#include <gtest/gtest.h>

#include "tests/game/UI/ScreensRig.h"

using namespace screens_test;
using FadeType = UI::Panels::FadePanel::FadeType;

namespace {
class FadePanelTest : public ScreensTest {};
}  // namespace

TEST_F(FadePanelTest, EachEffectCoversReportsUncoversAndClosesOnTime) {
  struct Case {
    const char* name;
    FadeType type;
    float fadeDuration;
    float closedAfter;    // seconds from the start of the run
    float finishedAfter;  // seconds from the start of the run
  };
  // The vertical fade spends fadeDuration on each half, so 0.8 s closes at 0.8 and finishes at
  // 1.6. The other two close after 0.25 s whatever fadeDuration says; grow takes 0.25 s each way
  // plus one frame held covered.
  const Case cases[] = {
      {"vertical", FadeType::VerticalFade, 0.5f, 0.5f, 1.0f},
      {"vertical, longer", FadeType::VerticalFade, 0.8f, 0.8f, 1.6f},
      {"horizontal ignores fadeDuration", FadeType::HorizontalFade, 2.0f, 0.25f, 0.65f},
      {"grow waits one frame when covered", FadeType::Grow, 0.5f, 0.25f, 0.5f + kFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Scene caseScene;
    ScreensRig::Options options;
    options.fadeType = c.type;
    ScreensRig rig(caseScene, options);
    rig.Run(2);
    UI::Panels::FadePanel& curtain = *rig.curtain;
    curtain.fadeDuration = c.fadeDuration;
    engine::CanvasGroup& group = *curtain.GetComponent<engine::CanvasGroup>();

    // The counter goes up before each frame is run, so a callback in the first frame records 1,
    // which matches Frames(). A value of -1 means the callback has not come.
    int frame = 0;
    int closedAt = -1;
    int finishedAt = -1;
    bool coveredWhenClosed = false;
    bool openAtFinish = false;
    curtain.PlayFadeAnimation(
        [&] {
          closedAt = frame;
          // Each effect covers the screen by its own means, so the look is read here, before the
          // uncovering starts to change it.
          switch (c.type) {
            case FadeType::VerticalFade:
              coveredWhenClosed = curtain.fullImage->color.a == 1.0f;
              break;
            case FadeType::HorizontalFade:
              coveredWhenClosed = curtain.left->anchoredPosition() == Vec2(0.0f) &&
                                  curtain.right->anchoredPosition() == Vec2(0.0f);
              break;
            case FadeType::Grow:
              coveredWhenClosed = curtain.growImage->transform().localScale() == Vec3(50.0f);
              break;
          }
        },
        [&] {
          finishedAt = frame;
          openAtFinish = group.alpha == 1.0f && group.blocksRaycasts;
        });
    // No frame has run yet: the curtain must block touches from the call itself.
    EXPECT_EQ(group.alpha, 1.0f);
    EXPECT_TRUE(group.blocksRaycasts);
    // The cap of 300 frames ends the loop if the finish callback never comes.
    while (finishedAt < 0 && frame < 300) {
      ++frame;
      rig.Run(1);
      // On the finishing frame the canvas closes right after the callback, so blocking is checked
      // only on frames before it.
      if (finishedAt < 0) {
        EXPECT_TRUE(group.blocksRaycasts) << "frame " << frame;
      }
    }
    EXPECT_EQ(closedAt, Frames(c.closedAfter));
    EXPECT_EQ(finishedAt, Frames(c.finishedAfter));
    EXPECT_TRUE(coveredWhenClosed);
    EXPECT_TRUE(openAtFinish) << "the finish callback runs before the canvas closes";
    EXPECT_EQ(group.alpha, 0.0f);
    EXPECT_FALSE(group.blocksRaycasts);
    // Uncovered again.
    EXPECT_EQ(curtain.fullImage->color.a, 0.0f);
    EXPECT_EQ(curtain.left->anchoredPosition(), Vec2(-780.0f, 0.0f));
    EXPECT_EQ(curtain.growImage->transform().localScale(), Vec3(0.0f));
  }
}

TEST_F(FadePanelTest, ARunWithoutCallbacksStillPlaysAndOverlappingRunsKeepTheScreenBlockedUntilTheLast) {
  ScreensRig rig(scene, {});
  rig.Run(2);
  UI::Panels::FadePanel& curtain = *rig.curtain;
  engine::CanvasGroup& group = *curtain.GetComponent<engine::CanvasGroup>();
  curtain.PlayFadeAnimation({}, {});
  rig.RunSeconds(0.25f);
  int finished = 0;
  // The second run starts 0.25 s after the first. Each takes 1 s, so they end at 1.0 s and 1.25 s,
  // and the first one's end must not open the screen.
  curtain.PlayFadeAnimation({}, [&] { ++finished; });
  rig.RunSeconds(0.75f);  // the first run has ended; the second still uncovers
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(group.blocksRaycasts);
  EXPECT_EQ(group.alpha, 1.0f);
  rig.RunSeconds(0.25f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(group.blocksRaycasts);
  EXPECT_EQ(group.alpha, 0.0f);
  EXPECT_EQ(curtain.RunningCount(), 0);
}
