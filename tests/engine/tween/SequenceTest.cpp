/*
 * Checks sequences, which place tweens, callbacks and pauses on one timeline. Each test builds a
 * timeline, runs a scene at 60 frames per second, and compares a log of frame-stamped events with
 * times worked out by hand. Frame counts are therefore seconds times 60, counted from 1 in each
 * new scene. Loops, time-based insertion and both ways of killing a sequence are covered as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct EventLog {
  std::vector<std::string> entries;
  // The frame number is read when the callback fires, not when Note is called. The callback keeps
  // a pointer to this log, so the log must stay in place while the callback can still run.
  std::function<void()> Note(std::string what) {
    return [this, what] { entries.push_back(std::to_string(Time::FrameCount()) + " " + what); };
  }
};

void RunFrames(Scene& scene, int frames) {
  for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
}

}  // namespace

TEST(Sequence, PlaysAppendedJoinedCallbacksAndIntervalsInOrder) {
  Scene scene;
  GameObject& plug = scene.CreateGameObject("plug");
  EventLog log;
  float glow = 0.0f;
  SequenceHandle s = Tween::Sequence();
  // Join starts its tween together with the one appended before it, so the glow ends at 0.1 + 0.25
  // = 0.35 s, frame 21, while the move ends at 0.6 s, frame 36. The pause then lasts until 0.85 s,
  // frame 51.
  s.Append(Tween::Move(plug.transform(), Vec3(1.0f, 0.0f, 0.0f), 0.5f).OnComplete(log.Note("to socket")))
      .Join(Tween::Value(0.0f, 1.0f, 0.25f, [&](float v) { glow = v; }).OnComplete(log.Note("glow")))
      .AppendCallback(log.Note("plugged"))
      .AppendInterval(0.25f)
      .AppendCallback(log.Note("pause over"))
      .Append(Tween::Move(plug.transform(), Vec3(1.0f, 1.0f, 0.0f), 0.5f).SetEase(Ease::Linear))
      .PrependInterval(0.1f);  // 6 frames: everything above moves later
  s.OnComplete(log.Note("sequence done"));
  // 0.1 + 0.5 + 0.25 + 0.5 = 1.35 s, or 81 frames. The joined tween adds nothing, as it runs
  // inside the first move.
  EXPECT_FLOAT_EQ(s.Duration(), 1.35f);

  // These six frames are the interval put in front, so nothing has moved yet.
  RunFrames(scene, 6);
  EXPECT_EQ(plug.transform().position(), Vec3(0.0f));
  RunFrames(scene, 45 + 15);  // 15 frames into the second move, which starts where the first ended
  EXPECT_NEAR(plug.transform().position().x, 1.0f, 1e-6f);
  EXPECT_NEAR(plug.transform().position().y, 0.5f, 1e-3f);
  EXPECT_EQ(glow, 1.0f);
  // Brings the count to 80, one frame short of the end, to show that the sequence finishes on
  // frame 81 and not before.
  RunFrames(scene, 14);
  EXPECT_TRUE(s.IsActive());
  scene.RunFrame(kFrame);
  EXPECT_EQ(plug.transform().position(), Vec3(1.0f, 1.0f, 0.0f));
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(log.entries, (std::vector<std::string>{"21 glow", "36 to socket", "36 plugged", "51 pause over",
                                                   "81 sequence done"}));
  EXPECT_EQ(scene.System<TweenManager>().ActiveCount(), 0);
}

TEST(Sequence, LoopsReplayTheTimelineOrPlayItBack) {
  struct Case {
    LoopType type;
    std::vector<std::string> expected;
    float endValue;
  };
  // Both cycles last 30 frames. With Restart, the end of one cycle and the start of the next fall
  // in the same frame, so frame 30 logs both. With Yoyo, the end callback fires once, at the turn.
  const Case cases[] = {
      {LoopType::Restart, {"1 begin", "30 end", "30 begin", "60 end", "60 done"}, 1.0f},
      // Played back, the second cycle passes the start callback at its very end.
      {LoopType::Yoyo, {"1 begin", "30 end", "60 begin", "60 done"}, 0.0f},
  };
  for (const Case& c : cases) {
    Scene scene;
    EventLog log;
    // Starts outside the range of 0 to 1, so a tween that never wrote would be noticed.
    float value = -1.0f;
    SequenceHandle s = Tween::Sequence();
    s.AppendCallback(log.Note("begin"))
        .Append(Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear))
        .AppendCallback(log.Note("end"));
    s.SetLoops(2, c.type).OnComplete(log.Note("done"));
    RunFrames(scene, 45);
    EXPECT_NEAR(value, 0.5f, 1e-3f);  // a quarter second into the second cycle, either way
    // Runs to frame 75, past the end at 60, so an extra cycle or a repeated callback would show up
    // in the log.
    RunFrames(scene, 30);
    EXPECT_EQ(value, c.endValue);
    EXPECT_EQ(log.entries, c.expected) << EnumToString(c.type);
  }
}

TEST(Sequence, InsertPlacesTweensAtATimeAndKillTakesItsTweensAlong) {
  Scene scene;
  GameObject& car = scene.CreateGameObject("car");
  EventLog log;
  float a = 0.0f;
  float b = 0.0f;
  // The handle is kept so the test can ask about this tween after it has been handed to the
  // sequence.
  TweenHandle late = Tween::Value(0.0f, 1.0f, 0.5f, [&](float v) { b = v; }).OnKill(log.Note("late killed"));
  SequenceHandle s = Tween::Sequence();
  s.Insert(0.5f, late)
      .Insert(0.0f, Tween::Value(0.0f, 1.0f, 0.25f, [&](float v) { a = v; }))
      .InsertCallback(0.5f, log.Note("half"))
      .Insert(0.25f, Tween::Move(car.transform(), Vec3(2.0f), 1.0f));
  s.SetLink(car);
  RunFrames(scene, 15);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 0.0f);
  // Frame 35 is about 0.58 s, just past the start of the late tween at 0.5 s and inside the car's
  // move, so both are cut off partway.
  RunFrames(scene, 20);
  EXPECT_GT(b, 0.0f);
  EXPECT_TRUE(late.IsActive());
  const Vec3 where = car.transform().position();
  s.Kill();
  EXPECT_FALSE(late.IsActive());  // tweens inside a sequence belong to it
  RunFrames(scene, 60);
  EXPECT_EQ(car.transform().position(), where);
  // The late tween's own kill callback is absent: killing the sequence ends its tweens without
  // calling it.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"30 half"}));
  EXPECT_EQ(scene.System<TweenManager>().ActiveCount(), 0);
}

TEST(Sequence, KillWithCompleteRunsTheRestOfTheTimeline) {
  Scene scene;
  EventLog log;
  float value = 0.0f;
  SequenceHandle s = Tween::Sequence();
  s.Append(Tween::Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }))
      .AppendCallback(log.Note("callback"))
      .AppendInterval(1.0f);
  s.OnComplete(log.Note("complete")).OnKill(log.Note("kill"));
  RunFrames(scene, 10);
  // Frame 10 is well inside the first tween. Completing jumps over the rest, including the
  // one-second pause, and fires the callbacks in timeline order, then complete, then kill, all in
  // the same frame.
  s.Kill(true);
  EXPECT_EQ(value, 1.0f);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"10 callback", "10 complete", "10 kill"}));
}
