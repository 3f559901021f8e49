/*
 * Runs tweens inside a real Scene, one fixed-length frame at a time, and checks values, callbacks
 * and handle states on exact frames. Tweens are started through the Tween functions, which hand
 * back a TweenHandle that the tests use to pause, kill or query them. The callbacks write into
 * locals captured by reference, and the assertions read those locals after the frames have run.
 * Expected numbers come from counting frames: a tween started before the first frame takes its
 * first step in frame 1, so a 1 s tween ends on frame 60.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

// Thirty of these steps make half a second and sixty a full one, which is how the frame counts
// below are worked out.
constexpr float kFrame = 1.0f / 60.0f;

// The step can be made coarser than a frame, as the loop test does with 0.3 s, so that a single
// step crosses a cycle boundary.
void RunFrames(Scene& scene, int frames, float seconds = kFrame) {
  for (int i = 0; i < frames; ++i) scene.RunFrame(seconds);
}

// Runs a piece of test code from its Update, on one chosen frame.
class UpdateProbe : public Component {
 public:
  // Frames count from 1 in these tests, so the default of 0 matches no frame that is run.
  int frame = 0;
  std::function<void()> action;

 protected:
  void Update() override {
    // Calling an empty std::function throws, so a probe without an action has to be skipped.
    if (Time::FrameCount() == frame && action) action();
  }
};

}  // namespace

TEST(Tween, MoveOfHalfASecondEasesOutAndLandsOnTheThirtiethFrame) {
  Scene scene;
  GameObject& plug = scene.CreateGameObject("plug");
  plug.transform().SetPosition(Vec3(1.0f, 0.0f, 2.0f));
  const Vec3 end(3.0f, 1.0f, 2.0f);
  // Declared outside the action because the handle is assigned inside the callback in frame 1 and
  // queried long after that callback has returned.
  TweenHandle move;
  int completed = 0;
  // Started from an Update in frame 1: its first step is frame 2, so it lands on frame 31.
  auto& probe = plug.AddComponent<UpdateProbe>();
  probe.frame = 1;
  // Adds up the value of `completed` seen at each kill, so it ends at 1 only if the kill came once
  // and after the completion. A kill that came first would add 0.
  int killedAfterCompleting = 0;
  probe.action = [&] {
    move = Tween::Move(plug.transform(), end, 0.5f).OnComplete([&] { ++completed; }).OnKill([&] {
      killedAfterCompleting += completed;
    });
  };

  scene.RunFrame(kFrame);
  EXPECT_EQ(plug.transform().position(), Vec3(1.0f, 0.0f, 2.0f));
  for (int frame = 2; frame <= 30; ++frame) {
    scene.RunFrame(kFrame);
    if (frame == 16) {  // 15 frames in: half the time, three quarters of the way (OutQuad)
      // Worked out from the rounded float step so that its error is in the expectation too: t is
      // 0.5, eased is 1 - 0.5 * 0.5 = 0.75, and x should be 1 + 2 * 0.75 = 2.5.
      const double t = 15.0 * static_cast<double>(kFrame) / 0.5;
      const double eased = 1.0 - (1.0 - t) * (1.0 - t);
      EXPECT_NEAR(plug.transform().position().x, 1.0 + 2.0 * eased, 1e-4);
      EXPECT_NEAR(plug.transform().position().y, eased, 1e-4);
      EXPECT_NEAR(eased, 0.75, 1e-4);
    }
  }
  // Twenty-nine of the thirty steps are done, so x is about 2.998: close to the end, but not there
  // and not yet completed.
  EXPECT_TRUE(move.IsActive());
  EXPECT_LT(plug.transform().position().x, end.x);
  EXPECT_EQ(completed, 0);

  scene.RunFrame(kFrame);
  // Compared exactly, because the last step has to write the end value itself and not an eased
  // value close to it.
  EXPECT_EQ(plug.transform().position(), end);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killedAfterCompleting, 1);
  EXPECT_FALSE(move.IsActive());
  // Extra frames after the end show that neither callback is repeated.
  RunFrames(scene, 10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(killedAfterCompleting, 1);
}

TEST(Tween, DelayedCallsCountScaledOrRealTime) {
  struct Case {
    float seconds;
    bool unscaled;
    int expectedFrame;  // 0: not within 400 frames
  };
  // At a time scale of 0.01, 300 frames are 5 s of real time and 0.05 s of game time.
  const Case cases[] = {{5.0f, true, 300}, {0.05f, false, 300}, {5.0f, false, 0}};
  for (const Case& c : cases) {
    Scene scene;
    Time::SetTimeScale(0.01f);
    // Stays 0 if the call is not made, which is why 0 can stand for "did not fire" in the table.
    int firedAt = 0;
    int calls = 0;
    Tween::DelayedCall(
        c.seconds,
        [&] {
          firedAt = Time::FrameCount();
          ++calls;
        },
        c.unscaled);
    RunFrames(scene, 400);
    // Both firing cases expect frame 300 although they run one after the other, so the test relies
    // on the frame count starting again with each Scene.
    EXPECT_EQ(firedAt, c.expectedFrame) << c.seconds << " s, unscaled " << c.unscaled;
    EXPECT_EQ(calls, c.expectedFrame ? 1 : 0);
  }
  // The time scale is set on Time and not on the scene, so it is put back here for whatever test
  // runs next.
  Time::Reset();
}

TEST(Tween, LoopsRestartOrYoyoAndCarryTheOvershoot) {
  struct Case {
    LoopType type;
    float at1200ms;  // 0.2 s into the second cycle
    float atEnd;
  };
  // At 1.2 s Restart is 0.2 into a fresh climb, while Yoyo is coming down from 1 and stands at 1 -
  // 0.2 = 0.8. Both end at 1 because the count is odd: the third Yoyo cycle goes up again.
  const Case cases[] = {{LoopType::Restart, 0.2f, 1.0f}, {LoopType::Yoyo, 0.8f, 1.0f}};
  for (const Case& c : cases) {
    Scene scene;
    // Keeps every value passed to the setter, so its size also tells how many times the setter
    // ran.
    std::vector<float> values;
    int completed = 0;
    TweenHandle h = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { values.push_back(v); })
                        .SetEase(Ease::Linear)
                        .SetLoops(3, c.type)
                        .OnComplete([&] { ++completed; });
    const std::string label(EnumToString(c.type));
    RunFrames(scene, 4, 0.3f);  // 1.2 s: the frame boundary overshoots the first cycle
    // One call per frame: none when the tween is created, and no second one in the frame that
    // crosses from the first cycle into the next.
    ASSERT_EQ(values.size(), 4u) << label;
    EXPECT_NEAR(values[3], c.at1200ms, 1e-5f) << label;
    RunFrames(scene, 5, 0.3f);  // 2.7 s
    EXPECT_EQ(completed, 0) << label;
    scene.RunFrame(0.3f);  // 3.0 s: the end of the third cycle
    // The tenth step ends the last cycle, and the value must be exactly 1 despite the rounding in
    // ten additions of 0.3.
    EXPECT_EQ(values.back(), c.atEnd) << label;
    EXPECT_EQ(completed, 1) << label;
    EXPECT_FALSE(h.IsActive()) << label;
  }
}

TEST(Tween, YoyoTurnsExactlyAtCycleBoundaries) {
  Scene scene;
  GameObject& lamp = scene.CreateGameObject("lamp");
  int completed = 0;
  // OutQuad (the default) played back in time: the way back starts slow and ends fast.
  Tween::MoveLocal(lamp.transform(), Vec3(0.0f, 2.0f, 0.0f), 1.0f)
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete([&] { ++completed; });
  RunFrames(scene, 60);
  EXPECT_NEAR(lamp.transform().localPosition().y, 2.0f, 1e-5f);
  // The way back retraces the way out, so its midpoint has the same eased value as the midpoint
  // out: 0.75 of 2 is 1.5.
  RunFrames(scene, 30);  // halfway back in time, a quarter of the way back in space
  EXPECT_NEAR(lamp.transform().localPosition().y, 1.5f, 1e-3f);
  // 60 + 30 + 29 = 119 frames, one short of the two seconds that both cycles take.
  RunFrames(scene, 29);
  EXPECT_EQ(completed, 0);
  scene.RunFrame(kFrame);
  EXPECT_EQ(lamp.transform().localPosition(), Vec3(0.0f));  // two yoyo cycles end where they began
  EXPECT_EQ(completed, 1);
}

TEST(Tween, InfiniteLoopsNeverComplete) {
  Scene scene;
  float value = 0.0f;
  TweenHandle h = Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Yoyo);
  // Up and down together take 1 s, so 20 s is twenty whole rounds. The remaining 0.25 s is half of
  // a 0.5 s climb, which gives 0.5.
  RunFrames(scene, 60 * 20 + 15);  // 20 s and a quarter second: on the way up again
  EXPECT_TRUE(h.IsActive());
  EXPECT_NEAR(value, 0.5f, 1e-3f);
}

TEST(Tween, DelayWaitsAndStartValuesAreReadWhenItEnds) {
  Scene scene;
  GameObject& car = scene.CreateGameObject("car");
  // The delay comes on top of the duration: 30 frames of waiting and 30 of movement.
  TweenHandle h =
      Tween::Move(car.transform(), Vec3(10.0f, 0.0f, 0.0f), 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  RunFrames(scene, 20);
  EXPECT_EQ(car.transform().position(), Vec3(0.0f));
  // Elapsed leaves the delay out, so it is still 0 after 20 frames.
  EXPECT_EQ(h.Elapsed(), 0.0f);
  car.transform().SetPosition(Vec3(6.0f, 0.0f, 0.0f));  // moved by something else during the delay
  RunFrames(scene, 25);                                 // 0.25 s past the delay
  // Halfway from 6 to 10 is 8. Had the start been read when the tween was created, this would be
  // halfway from 0 to 10, which is 5.
  EXPECT_NEAR(car.transform().position().x, 8.0f, 1e-3f);
  EXPECT_NEAR(h.Elapsed(), 0.25f, 1e-4f);
  RunFrames(scene, 15);
  EXPECT_EQ(car.transform().position().x, 10.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST(Tween, PauseHoldsThePlaceAndPlayResumes) {
  Scene scene;
  float value = 0.0f;
  TweenHandle h = Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
  RunFrames(scene, 30);
  h.Pause();
  // A paused tween still counts as active; IsPlaying is what tells the two states apart.
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  const float held = value;
  // Far more frames than the 30 the tween has left, so it would have finished if paused time
  // counted.
  RunFrames(scene, 100);
  EXPECT_EQ(value, held);
  h.Play();
  EXPECT_TRUE(h.IsPlaying());
  // Thirty frames before the pause and 29 after it make 59, so the tween has one step to go.
  RunFrames(scene, 29);
  EXPECT_TRUE(h.IsActive());
  scene.RunFrame(kFrame);
  EXPECT_EQ(value, 1.0f);
  EXPECT_FALSE(h.IsActive());
}

TEST(Tween, RotateTurnsTheShortestWay) {
  struct Case {
    Quat start;
    Quat end;
    float halfwayAngle;  // degrees from the start at half time
  };
  // Its negation describes the same rotation, but interpolating towards that without a sign check
  // would go 270 degrees round instead of 90.
  const Quat quarter = Math::AngleAxis(90.0f, Math::Up);
  const Case cases[] = {
      // 10 degrees to 350 degrees is 20 degrees back through 0, not 340 forward.
      {Math::Euler(0.0f, 10.0f, 0.0f), Math::Euler(0.0f, 350.0f, 0.0f), 10.0f},
      // The same end written as the opposite quaternion: still a 45 degree half-turn.
      {Quat(1.0f, 0.0f, 0.0f, 0.0f), -quarter, 45.0f},
  };
  for (const Case& c : cases) {
    Scene scene;
    GameObject& cable = scene.CreateGameObject("cable");
    cable.transform().SetRotation(c.start);
    Tween::Rotate(cable.transform(), c.end, 1.0f).SetEase(Ease::Linear);
    RunFrames(scene, 30);
    // Measuring from both ends shows which arc was taken. The long way from 10 to 350 degrees
    // would be 170 degrees from each end at half time, not 10.
    EXPECT_NEAR(Math::Angle(c.start, cable.transform().rotation()), c.halfwayAngle, 0.05f);
    EXPECT_NEAR(Math::Angle(c.end, cable.transform().rotation()), c.halfwayAngle, 0.05f);
    RunFrames(scene, 30);
    EXPECT_LT(Math::Angle(c.end, cable.transform().rotation()), 0.01f);
  }
}

TEST(Tween, LocalTweensWorkUnderAParentAndWorldOnesInWorldSpace) {
  Scene scene;
  GameObject& lot = scene.CreateGameObject("lot");
  lot.transform().SetPosition(Vec3(10.0f, 0.0f, 0.0f));
  lot.transform().SetRotation(Math::AngleAxis(90.0f, Math::Up));
  GameObject& car = scene.CreateGameObject("car", &lot.transform());
  GameObject& coin = scene.CreateGameObject("coin", &lot.transform());
  // A world target: the car must reach (0, 0, 5) in the scene although its parent is moved and
  // turned. The same vector given to MoveLocal below is measured inside the parent.
  Tween::Move(car.transform(), Vec3(0.0f, 0.0f, 5.0f), 0.25f);
  Tween::MoveLocal(coin.transform(), Vec3(0.0f, 0.0f, 5.0f), 0.25f);
  Tween::RotateLocal(coin.transform(), Vec3(0.0f, 90.0f, 0.0f), 0.25f);
  // A single number scales all three axes, hence Vec3(2) at the end. The coin runs three tweens at
  // once, each on its own property.
  Tween::Scale(coin.transform(), 2.0f, 0.25f);
  RunFrames(scene, 15);
  EXPECT_LT(glm::length(car.transform().position() - Vec3(0.0f, 0.0f, 5.0f)), 1e-4f);
  EXPECT_EQ(coin.transform().localPosition(), Vec3(0.0f, 0.0f, 5.0f));
  // The parent stands at x = 10 and turns the local 5 along Z into 5 along X, giving x = 15. World
  // positions go through the parent's rotation, so they are compared with a tolerance, unlike the
  // local one.
  EXPECT_LT(glm::length(coin.transform().position() - Vec3(15.0f, 0.0f, 0.0f)),
            1e-4f);  // parent turned +Z to +X
  EXPECT_LT(Math::Angle(coin.transform().localRotation(), Math::Euler(0.0f, 90.0f, 0.0f)), 0.01f);
  EXPECT_EQ(coin.transform().localScale(), Vec3(2.0f));
}

TEST(Tween, ColourFadeAndGenericTweensGoThroughGetterAndSetter) {
  Scene scene;
  Rgba tint(1.0f, 0.0f, 0.0f, 1.0f);
  Rgba glow(0.2f, 0.4f, 0.6f, 1.0f);
  Vec2 anchored(0.0f, 0.0f);
  Tween::Color([&] { return tint; }, [&](const Rgba& c) { tint = c; }, Rgba(0.0f, 0.0f, 1.0f, 0.5f), 0.5f)
      .SetEase(Ease::Linear);
  Tween::Fade([&] { return glow; }, [&](const Rgba& c) { glow = c; }, 0.0f, 0.5f).SetEase(Ease::Linear);
  Tween::To<Vec2>([&] { return anchored; }, [&](const Vec2& v) { anchored = v; }, Vec2(100.0f, -50.0f), 0.5f)
      .SetEase(Ease::Linear);
  RunFrames(scene, 15);
  // Halfway, red has gone from 1 to 0.5, blue from 0 to 0.5, and alpha from 1 towards 0.5, which
  // is 0.75.
  EXPECT_NEAR(tint.r, 0.5f, 1e-4f);
  EXPECT_NEAR(tint.b, 0.5f, 1e-4f);
  EXPECT_NEAR(tint.a, 0.75f, 1e-4f);
  EXPECT_NEAR(glow.a, 0.5f, 1e-4f);
  glow.g = 0.9f;  // a fade leaves the colour channels to others
  EXPECT_NEAR(anchored.x, 50.0f, 1e-2f);
  RunFrames(scene, 15);
  EXPECT_EQ(tint, Rgba(0.0f, 0.0f, 1.0f, 0.5f));
  // Green keeps the 0.9 written halfway, so the fade must combine each new alpha with the colour
  // as it is now and not with one stored at the start.
  EXPECT_EQ(glow, Rgba(0.2f, 0.9f, 0.6f, 0.0f));
  EXPECT_EQ(anchored, Vec2(100.0f, -50.0f));
}

TEST(Tween, KillStopsWithOrWithoutCompleting) {
  for (const bool complete : {false, true}) {
    Scene scene;
    GameObject& plug = scene.CreateGameObject("plug");
    std::vector<std::string> log;
    TweenHandle h = Tween::Move(plug.transform(), Vec3(4.0f, 0.0f, 0.0f), 1.0f)
                        .OnUpdate([&] { log.push_back("update"); })
                        .OnComplete([&] { log.push_back("complete"); })
                        .OnKill([&] { log.push_back("kill"); });
    RunFrames(scene, 30);
    const float x = plug.transform().position().x;
    // Drops the thirty updates logged so far, leaving just what Kill itself causes.
    log.clear();
    h.Kill(complete);
    EXPECT_FALSE(h.IsActive());
    // Passes true so that, in the case without completing, a kill that still had an effect would
    // show as a jump to x = 4.
    h.Kill(true);  // a second kill of the same tween does nothing
    RunFrames(scene, 60);
    if (complete) {
      EXPECT_EQ(plug.transform().position().x, 4.0f);
      // Completing early takes the same path as a normal end: the end value is applied and
      // reported first, then the completion, then the kill.
      EXPECT_EQ(log, (std::vector<std::string>{"update", "complete", "kill"}));
    } else {
      EXPECT_EQ(plug.transform().position().x, x);
      EXPECT_EQ(log, (std::vector<std::string>{"kill"}));
    }
    EXPECT_EQ(scene.System<TweenManager>().ActiveCount(), 0);
  }
}

TEST(Tween, KillTweensOfATargetLeavesTheOthers) {
  Scene scene;
  GameObject& a = scene.CreateGameObject("a");
  GameObject& b = scene.CreateGameObject("b");
  float meter = 0.0f;
  TweenHandle moveA = Tween::Move(a.transform(), Vec3(1.0f), 1.0f);
  TweenHandle scaleA = Tween::Scale(a.transform(), 3.0f, 1.0f);
  // Built from a getter and a setter, this tween has no object of its own to be found by until
  // SetTarget names one.
  TweenHandle meterA = Tween::To([&] { return meter; }, [&](float v) { meter = v; }, 1.0f, 1.0f)
                           .SetTarget(a);  // a module's own tween, filed under the object
  TweenHandle moveB = Tween::Move(b.transform(), Vec3(1.0f), 1.0f);
  RunFrames(scene, 10);
  // Counts the move and the scale. The meter is filed under the GameObject, which is a different
  // target from its Transform.
  EXPECT_EQ(Tween::KillTweensOf(a.transform()), 2);
  EXPECT_FALSE(moveA.IsActive());
  EXPECT_FALSE(scaleA.IsActive());
  EXPECT_TRUE(meterA.IsActive());
  // The second argument completes the tweens it kills, so the meter jumps to its end value of 1.
  EXPECT_EQ(Tween::KillTweensOf(a, true), 1);
  EXPECT_EQ(meter, 1.0f);
  EXPECT_EQ(Tween::KillTweensOf(a.transform()), 0);
  // With the earlier 10 frames this makes the full second, so b arrives on time, untouched by the
  // kills on a.
  RunFrames(scene, 50);
  EXPECT_EQ(b.transform().position(), Vec3(1.0f));
  EXPECT_FALSE(moveB.IsActive());
}

TEST(Tween, CallbacksMayStartAndKillTweensWhileTheyAdvance) {
  Scene scene;
  std::vector<std::string> log;
  // Puts the frame number in front of each entry, so the log checks when things happen as well as
  // in what order.
  auto note = [&](const std::string& what) {
    log.push_back(std::to_string(Time::FrameCount()) + " " + what);
  };
  // The handles exist before the tweens because the callbacks refer to them, including the
  // callback of the very tween being created.
  TweenHandle victim;
  TweenHandle self;
  TweenHandle spawned;
  // Created in this order, so they advance in this order.
  Tween::DelayedCall(0.1f, [&] {
    note("a done");
    spawned = Tween::DelayedCall(0.0f, [&] { note("spawned done"); });
  });
  Tween::DelayedCall(0.1f, [&] {
    note("b done");
    // The victim comes later in the order and has not advanced yet in frame 6. Killing it here
    // must keep it from updating in this same pass.
    victim.Kill();
  });
  victim = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) {
             // Silent before frame 6 to keep the log short, so an entry here would mean the victim
             // ran after it had been killed.
             if (Time::FrameCount() >= 6) note("victim update");
           }).OnKill([&] { note("victim killed"); });
  self = Tween::Value(0.0f, 1.0f, 1.0f, [&](float) {
           note("self update");
           // Kills the tween from inside its own setter: it must be reported as killed once,
           // without completing and without a second update.
           self.Kill();
         }).OnComplete([&] {
             note("self complete");
           }).OnKill([&] { note("self killed"); });
  RunFrames(scene, 10);
  // 0.1 s is six frames; the tween made in frame 6 first runs in frame 7 (a zero-length one
  // completes on its first step).
  EXPECT_EQ(log, (std::vector<std::string>{"1 self update", "1 self killed", "6 a done", "6 b done",
                                           "6 victim killed", "7 spawned done"}));
  EXPECT_EQ(scene.System<TweenManager>().ActiveCount(), 0);
}
