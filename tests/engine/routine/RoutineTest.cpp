/*
 * Runs coroutines owned by components through real scene frames and compares a log of what
 * happened, and in which frame, with the exact lines expected. The routines write to a Recorder,
 * and Guard locals add a line when a coroutine frame is destroyed, so the log shows both
 * resumption and cleanup. At 60 frames a second a wait of s seconds takes about s * 60 frames.
 * StartCoroutine runs a body up to its first wait; later steps come from RunFrame, between Update
 * and LateUpdate or at the end of the frame. Order within a frame matters as much as the frame
 * number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/routine/RoutineScheduler.h"
#include "tests/engine/support/HeapCounter.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The event log: every line carries the frame it happened in ("resumed@30"); frame 0 is before
// the first RunFrame.
struct Recorder {
  std::vector<std::string> lines;
  // The frame number is read at the moment of the call, so a note made between two RunFrame calls
  // carries the number of the frame that ran last.
  void Note(const std::string& what) { lines.push_back(what + "@" + std::to_string(Time::FrameCount())); }
};

// A routine local that records its destruction.
struct Guard {
  Recorder* rec = nullptr;
  std::string name;
  Guard(Recorder* r, std::string n) : rec(r), name(std::move(n)) {}
  // No copies: a second Guard would add a second destruction line and spoil the exact comparisons.
  Guard(const Guard&) = delete;
  Guard& operator=(const Guard&) = delete;
  ~Guard() { rec->Note(name + "~"); }
};

// The owner of the routines under test. Its hooks stay silent unless a test asks for them, so most
// logs hold only the routines' own lines, and onUpdate lets a test act from inside a frame's
// Update.
class Probe : public Component {
 public:
  Recorder* rec = nullptr;
  bool logHooks = false;    // Update and LateUpdate
  bool logDestroy = false;  // OnDestroy
  std::function<void()> onUpdate;

 protected:
  void Update() override {
    if (logHooks) rec->Note("Update");
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (logHooks) rec->Note("LateUpdate");
  }
  void OnDestroy() override {
    if (logDestroy) rec->Note("OnDestroy");
  }
};

// Waits once, then notes. The wait and the name are taken by value because the coroutine frame
// keeps its own copies; a reference to a temporary argument would dangle after the first
// suspension.
template <class W>
Routine NoteAfter(Recorder* rec, W wait, std::string name) {
  co_await wait;
  rec->Note(name);
}

// Has no end of its own: only destroying its frame while it waits gets rid of it, and the guard
// then logs the name with a tilde.
Routine Ticker(Recorder* rec, std::string name) {
  Guard guard(rec, name);
  while (true) {
    co_await NextFrame{};
    rec->Note(name);
  }
}

class RoutineTest : public ::testing::Test {
 public:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }

  Probe& MakeProbe(const std::string& name = "probe") {
    Probe& p = scene.CreateGameObject(name).AddComponent<Probe>();
    p.rec = &rec;
    return p;
  }
  // Frame numbers keep counting across calls within one test, so a second Run continues where the
  // first stopped.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) scene.RunFrame(kFrame);
  }
  using Lines = std::vector<std::string>;

  Recorder rec;  // before the scene: routines still running when the scene goes write to it
  Scene scene;
};

// [SECTION] starting

Routine TwoSteps(Recorder* rec) {
  rec->Note("first");
  co_await NextFrame{};
  rec->Note("second");
}

Routine NoWait(Recorder* rec) {
  Guard guard(rec, "local");
  rec->Note("body");
  co_return;
}

TEST_F(RoutineTest, FirstStepRunsInsideStartCoroutine) {
  Probe& p = MakeProbe();
  const RoutineHandle h = p.StartCoroutine(TwoSteps(&rec));
  EXPECT_EQ(rec.lines, (Lines{"first@0"}));
  EXPECT_TRUE(h.IsRunning());
  Run(1);
  EXPECT_EQ(rec.lines, (Lines{"first@0", "second@1"}));
  EXPECT_FALSE(h.IsRunning());

  // A routine with no wait ends inside StartCoroutine, its locals already gone.
  rec.lines.clear();
  const RoutineHandle done = p.StartCoroutine(NoWait(&rec));
  EXPECT_EQ(rec.lines, (Lines{"body@1", "local~@1"}));
  EXPECT_FALSE(done.IsRunning());
  // An ended routine must leave the scheduler's count as well as report through its handle that it
  // is over.
  EXPECT_EQ(scene.System<RoutineScheduler>().RunningCount(), 0u);
}

// A routine started again once the last one ended takes the frame that one left: no allocation.
// (Under AddressSanitizer every frame is its own block, so that a use after the end is caught.)
TEST_F(RoutineTest, AFrameOfAnEndedRoutineIsReusedByTheNext) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "frames are not reused under AddressSanitizer";
#endif
  Probe& p = MakeProbe();
  // Room for the six notes of this test, so that growth of the log itself is not counted as an
  // allocation.
  rec.lines.reserve(16);
  // Two rounds first: the scene's and the scheduler's own lists grow in the first frames.
  for (int i = 0; i < 2; ++i) {
    p.StartCoroutine(TwoSteps(&rec));
    Run(1);
  }
  // Taken after the warm-up, so the difference covers just the third start, its one frame and its
  // end.
  const size_t before = enginetest::HeapAllocations();
  const RoutineHandle again = p.StartCoroutine(TwoSteps(&rec));
  Run(1);
  EXPECT_EQ(enginetest::HeapAllocations() - before, 0u);
  EXPECT_FALSE(again.IsRunning());
  EXPECT_EQ(rec.lines, (Lines{"first@0", "second@1", "first@1", "second@2", "first@2", "second@3"}));
}

TEST_F(RoutineTest, StaleHandleNeverAnswersForALaterRoutine) {
  Probe& p = MakeProbe();
  const RoutineHandle first = p.StartCoroutine(TwoSteps(&rec));
  Run(1);  // first ends; its slot is free for the next routine
  const RoutineHandle second = p.StartCoroutine(TwoSteps(&rec));
  // The slot is the same, so the index alone cannot tell the two routines apart; the handle must
  // carry something more that makes the old one stale.
  EXPECT_EQ(second.index, first.index);
  EXPECT_FALSE(first.IsRunning());
  EXPECT_TRUE(second.IsRunning());
  p.StopCoroutine(first);  // must not stop `second`
  EXPECT_TRUE(second.IsRunning());
  EXPECT_FALSE(RoutineHandle{}.IsRunning());
}

// Each case builds an owner that may not start routines. The start must then give back an empty
// handle, log the reason and leave the body untouched, even its part before the first wait.
TEST_F(RoutineTest, StartIsRefusedOnTemplatesInactiveAndDyingOwners) {
  struct Case {
    const char* name;
    std::function<Probe&(RoutineTest&)> make;
    const char* message;
  };
  const Case cases[] = {
      {"template",
       [](RoutineTest& t) -> Probe& { return t.scene.CreateTemplate("tpl").AddComponent<Probe>(); },
       "a template never runs routines"},
      {"inactive object",
       [](RoutineTest& t) -> Probe& {
         Probe& p = t.MakeProbe();
         p.gameObject().SetActive(false);
         return p;
       },
       "the object is inactive"},
      {"inactive parent",
       [](RoutineTest& t) -> Probe& {
         GameObject& parent = t.scene.CreateGameObject("parent");
         Probe& p = t.scene.CreateGameObject("child", &parent.transform()).AddComponent<Probe>();
         parent.SetActive(false);
         return p;
       },
       "the object is inactive"},
      {"being destroyed",
       [](RoutineTest& t) -> Probe& {
         Probe& p = t.MakeProbe();
         t.scene.Destroy(p);
         return p;
       },
       "being destroyed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec.lines.clear();
    Log::Capture log;
    Probe& p = c.make(*this);
    const RoutineHandle h = p.StartCoroutine(TwoSteps(&rec));
    EXPECT_EQ(h, RoutineHandle{});
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(log.Contains(c.message)) << log.Text();
    // Two frames would be enough for both notes of TwoSteps, so an empty log rules out a delayed
    // start too.
    Run(2);
    EXPECT_TRUE(rec.lines.empty());  // the body never ran
  }
}

// [SECTION] waits

TEST_F(RoutineTest, WaitsResumeOnTheirFrame) {
  struct Case {
    const char* name;
    std::function<Routine(Recorder*)> make;
    float timeScale;
    int startFrame;     // 0: started before the first frame; else from Update of that frame
    int expectedFrame;  // -1: never within the run
  };
  const Case cases[] = {
      {"0.5 s at scale 1", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{0.5f}, "resumed"); }, 1.0f, 0,
       30},
      {"0.5 s begun in frame 5", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{0.5f}, "resumed"); },
       1.0f, 5, 35},
      {"one frame's time", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{kFrame}, "resumed"); }, 1.0f,
       0, 1},
      // The float sum of 241 frame times falls short of 241 / 60 by less than the tolerance.
      {"241 frames' time",
       [](Recorder* r) { return NoteAfter(r, WaitForSeconds{241.0f / 60.0f}, "resumed"); }, 1.0f, 0, 241},
      {"just past 30 frames", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{0.50002f}, "resumed"); },
       1.0f, 0, 31},
      {"4 s charge", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{4.0f}, "resumed"); }, 1.0f, 0, 240},
      {"0.5 s at scale 0.5", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{0.5f}, "resumed"); }, 0.5f,
       0, 60},
      {"realtime 0.5 s at scale 0.5",
       [](Recorder* r) { return NoteAfter(r, WaitForSecondsRealtime{0.5f}, "resumed"); }, 0.5f, 0, 30},
      {"realtime 5 s while paused",
       [](Recorder* r) { return NoteAfter(r, WaitForSecondsRealtime{5.0f}, "resumed"); }, 0.0f, 3, 303},
      {"0.1 s while paused", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{0.1f}, "resumed"); }, 0.0f,
       0, -1},
      {"0 s", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{0.0f}, "resumed"); }, 1.0f, 4, 5},
      {"negative s", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{-1.0f}, "resumed"); }, 1.0f, 0, 1},
      {"0 s while paused", [](Recorder* r) { return NoteAfter(r, WaitForSeconds{0.0f}, "resumed"); }, 0.0f, 0,
       1},
      {"next frame", [](Recorder* r) { return NoteAfter(r, NextFrame{}, "resumed"); }, 1.0f, 0, 1},
      {"next frame begun in frame 7", [](Recorder* r) { return NoteAfter(r, NextFrame{}, "resumed"); }, 1.0f,
       7, 8},
      {"end of frame before any frame",
       [](Recorder* r) { return NoteAfter(r, WaitForEndOfFrame{}, "resumed"); }, 1.0f, 0, 1},
      {"end of frame begun in frame 7",
       [](Recorder* r) { return NoteAfter(r, WaitForEndOfFrame{}, "resumed"); }, 1.0f, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder r;
    Scene local;  // time restarts at frame 0
    // Set for each row, so that a paused row does not stop the clock of the next.
    Time::SetTimeScale(c.timeScale);
    Probe& p = local.CreateGameObject("probe").AddComponent<Probe>();
    RoutineHandle h;
    if (c.startFrame == 0) h = p.StartCoroutine(c.make(&r));
    // Frames count from 1 inside Update, so a row with startFrame 0 does not match here and is not
    // started twice.
    p.onUpdate = [&] {
      if (Time::FrameCount() == c.startFrame) h = p.StartCoroutine(c.make(&r));
    };
    // Runs well past the latest expected frame, 303, so a routine that resumes twice or too late
    // shows up in the log.
    for (int i = 0; i < 400; ++i) local.RunFrame(kFrame);
    if (c.expectedFrame < 0) {
      EXPECT_TRUE(r.lines.empty());
      EXPECT_TRUE(h.IsRunning());
    } else {
      EXPECT_EQ(r.lines, (Lines{"resumed@" + std::to_string(c.expectedFrame)}));
      EXPECT_FALSE(h.IsRunning());
    }
  }
}

// Passes through both resume points of a frame. The second end-of-frame wait begins while that
// step is already running, so it must not be served again in the same pass.
Routine FrameSteps(Recorder* rec) {
  rec->Note("start");
  co_await WaitForEndOfFrame{};
  rec->Note("end of frame");
  co_await WaitForEndOfFrame{};  // begun in step 9: the next frame's step 9
  rec->Note("end of next frame");
  co_await NextFrame{};
  rec->Note("next frame");
}

TEST_F(RoutineTest, StepsSitBetweenUpdateAndLateUpdateAndAtTheEndOfTheFrame) {
  Probe& p = MakeProbe();
  p.logHooks = true;
  p.onUpdate = [&] {
    if (Time::FrameCount() == 1) p.StartCoroutine(FrameSteps(&rec));
  };
  Run(3);
  // The lines fix the order within a frame: Update, then routines, then LateUpdate, then the
  // end-of-frame step. The NextFrame begun at the end of frame 2 resumes in frame 3 before
  // LateUpdate.
  EXPECT_EQ(rec.lines, (Lines{"Update@1", "start@1", "LateUpdate@1", "end of frame@1",  //
                              "Update@2", "LateUpdate@2", "end of next frame@2",        //
                              "Update@3", "next frame@3", "LateUpdate@3"}));
}

// The predicate notes every call, so the log shows how often and when it is asked. The flag comes
// by pointer because the test changes it while the routine waits.
Routine WaitForFlag(Recorder* rec, const bool* flag) {
  co_await WaitUntil{[rec, flag] {
    rec->Note("check");
    return *flag;
  }};
  rec->Note("done");
}

TEST_F(RoutineTest, WaitUntilIsCheckedFromTheNextFrameInTheRoutineStep) {
  Probe& p = MakeProbe();
  p.logHooks = true;
  bool flag = true;  // already true: still not checked inside StartCoroutine
  p.StartCoroutine(WaitForFlag(&rec, &flag));
  EXPECT_TRUE(rec.lines.empty());
  Run(2);
  EXPECT_EQ(rec.lines, (Lines{"Update@1", "check@1", "done@1", "LateUpdate@1", "Update@2", "LateUpdate@2"}));

  rec.lines.clear();
  p.logHooks = false;
  flag = false;
  const RoutineHandle h = p.StartCoroutine(WaitForFlag(&rec, &flag));
  Run(3);
  EXPECT_TRUE(h.IsRunning());
  flag = true;
  Run(2);
  // Frames 3 to 5 check and find false; frame 6 finds true and resumes in the same step. Frame 7
  // adds nothing, so a finished predicate is not asked again.
  EXPECT_EQ(rec.lines, (Lines{"check@3", "check@4", "check@5", "check@6", "done@6"}));
  EXPECT_FALSE(h.IsRunning());
}

Routine FlagThenSecondWait(Recorder* rec, const bool* flag) {
  co_await WaitUntil{[flag] { return *flag; }};
  rec->Note("flag");
  co_await WaitForSeconds{0.05f};  // 3 frames
  rec->Note("after");
}

// The second wait starts in frame 11, when the flag is seen, and ends at 11 + 3 = 14. Time spent
// in the first wait must not be credited to it.
TEST_F(RoutineTest, WaitsAfterAResumeCountFromTheResumeFrame) {
  Probe& p = MakeProbe();
  bool flag = false;
  p.StartCoroutine(FlagThenSecondWait(&rec, &flag));
  Run(10);
  flag = true;
  Run(10);
  EXPECT_EQ(rec.lines, (Lines{"flag@11", "after@14"}));
}

// The object a is created first but b starts waiting first, so the log tells waiting order from
// creation order. Both the timed waits, due in frame 6, and the end-of-frame waits are covered.
TEST_F(RoutineTest, DueRoutinesResumeInTheOrderTheyBeganWaiting) {
  Probe& a = MakeProbe("a");
  Probe& b = MakeProbe("b");
  b.StartCoroutine(NoteAfter(&rec, WaitForSeconds{0.1f}, "b"));
  a.StartCoroutine(NoteAfter(&rec, WaitForSeconds{0.1f}, "a"));
  b.StartCoroutine(NoteAfter(&rec, WaitForEndOfFrame{}, "b end"));
  a.StartCoroutine(NoteAfter(&rec, WaitForEndOfFrame{}, "a end"));
  Run(6);
  EXPECT_EQ(rec.lines, (Lines{"b end@1", "a end@1", "b@6", "a@6"}));
}

// [SECTION] stopping

TEST_F(RoutineTest, StopFromOutsideDestroysTheFrameAtOnce) {
  Probe& p = MakeProbe();
  const RoutineHandle one = p.StartCoroutine(Ticker(&rec, "one"));
  const RoutineHandle two = p.StartCoroutine(Ticker(&rec, "two"));
  Run(2);
  p.StopCoroutine(one);
  // No frame has run since the stop, so this line can only come from StopCoroutine destroying the
  // suspended frame itself.
  EXPECT_EQ(rec.lines.back(), "one~@2");
  EXPECT_FALSE(one.IsRunning());
  EXPECT_TRUE(two.IsRunning());
  Run(1);
  p.StopAllCoroutines();
  Run(2);
  EXPECT_EQ(rec.lines, (Lines{"one@1", "two@1", "one@2", "two@2", "one~@2", "two@3", "two~@3"}));
  EXPECT_FALSE(two.IsRunning());
  p.StopCoroutine(one);  // stopping twice is harmless
  EXPECT_EQ(scene.System<RoutineScheduler>().RunningCount(), 0u);
}

// A handle works only through the component that started the routine; any other gets a log message
// and the routine keeps running.
TEST_F(RoutineTest, StopCoroutineOfAnotherComponentsRoutineIsIgnored) {
  Probe& a = MakeProbe("a");
  Probe& b = MakeProbe("b");
  const RoutineHandle h = a.StartCoroutine(Ticker(&rec, "a"));
  Log::Capture log;
  b.StopCoroutine(h);
  EXPECT_TRUE(h.IsRunning());
  EXPECT_TRUE(log.Contains("belongs to another component"));
}

// Shared between a test and its routine. The handle is known only after StartCoroutine returns, so
// the routine must not read it before its first wait has ended.
struct SelfStop {
  Probe* probe = nullptr;
  RoutineHandle handle;
  bool all = false;
};

Routine StopsItself(Recorder* rec, SelfStop* self) {
  Guard guard(rec, "local");
  co_await NextFrame{};
  rec->Note("stopping");
  if (self->all)
    self->probe->StopAllCoroutines();
  else
    self->probe->StopCoroutine(self->handle);
  // Reached although the routine has just stopped itself: code that is executing cannot be
  // destroyed under its own feet. The handle already answers that it is not running.
  rec->Note(self->handle.IsRunning() ? "still running" : "not running");
  co_await NextFrame{};
  rec->Note("never");
}

TEST_F(RoutineTest, StopFromInsideEndsAtTheNextSuspension) {
  for (const bool all : {false, true}) {
    SCOPED_TRACE(all ? "StopAllCoroutines" : "StopCoroutine");
    rec.lines.clear();
    Probe& p = MakeProbe();
    SelfStop self{&p, {}, all};
    self.handle = p.StartCoroutine(StopsItself(&rec, &self));
    Run(3);
    // Each round runs three frames and the stop falls in the first of them, hence FrameCount() -
    // 2: frame 1 in the first round, frame 4 in the second.
    EXPECT_EQ(rec.lines, (Lines{"stopping@" + std::to_string(Time::FrameCount() - 2),
                                "not running@" + std::to_string(Time::FrameCount() - 2),
                                "local~@" + std::to_string(Time::FrameCount() - 2)}));
  }
}

struct Pair {
  Probe* probe = nullptr;
  RoutineHandle other;
};

// Stops a routine that is suspended, not executing, so the other's frame can be destroyed within
// the call, between these two notes.
Routine StopsOther(Recorder* rec, Pair* pair) {
  co_await NextFrame{};
  rec->Note("A stops B");
  pair->probe->StopCoroutine(pair->other);
  rec->Note("A goes on");
}

TEST_F(RoutineTest, StopOfARoutineDueLaterInTheSamePass) {
  Probe& p = MakeProbe();
  Pair pair{&p, {}};
  p.StartCoroutine(StopsOther(&rec, &pair));
  pair.other = p.StartCoroutine(Ticker(&rec, "B"));  // due in the same pass, after A
  Run(3);
  // B was due in frame 1 as well, but its own note is missing: the pass must skip an entry stopped
  // after the pass began.
  EXPECT_EQ(rec.lines, (Lines{"A stops B@1", "B~@1", "A goes on@1"}));
}

// Its first step runs inside the StartCoroutine call of the routine it stops, so that routine is
// still on the call stack.
Routine StopsItsStarter(Recorder* rec, Pair* pair) {
  rec->Note("C stops A");
  pair->probe->StopCoroutine(pair->other);  // A is executing: it is only marked
  co_await NextFrame{};
  rec->Note("C next");
}

Routine StartsAStopper(Recorder* rec, Pair* pair) {
  Guard guard(rec, "A local");
  co_await NextFrame{};
  pair->probe->StartCoroutine(StopsItsStarter(rec, pair));
  rec->Note("A after start");
  co_await NextFrame{};
  rec->Note("A never");
}

TEST_F(RoutineTest, StopOfAnExecutingRoutineWaitsForItsSuspension) {
  Probe& p = MakeProbe();
  Pair pair{&p, {}};
  pair.other = p.StartCoroutine(StartsAStopper(&rec, &pair));
  Run(3);
  // A carries on to its next co_await and its frame goes there, still in frame 1. C resumes in
  // frame 2: a routine started with StartCoroutine does not end with the one that started it.
  EXPECT_EQ(rec.lines, (Lines{"C stops A@1", "A after start@1", "A local~@1", "C next@2"}));
  EXPECT_FALSE(pair.other.IsRunning());
}

// The predicate stops its own routine and then returns true. The stop has to win, so the line
// after the wait must not run, and the predicate must survive until it has returned.
Routine StopsItselfInPredicate(Recorder* rec, SelfStop* self) {
  Guard guard(rec, "local");
  co_await WaitUntil{[self] {
    self->probe->StopCoroutine(self->handle);
    return true;
  }};
  rec->Note("never");
}

TEST_F(RoutineTest, StopFromInsideAPredicate) {
  Probe& p = MakeProbe();
  SelfStop self{&p, {}, false};
  self.handle = p.StartCoroutine(StopsItselfInPredicate(&rec, &self));
  Run(2);
  EXPECT_EQ(rec.lines, (Lines{"local~@1"}));
}

// [SECTION] owner lifetime

Routine WaitsWithGuard(Recorder* rec, float seconds) {
  Guard guard(rec, "local");
  co_await WaitForSeconds{seconds};
  rec->Note("resumed");
}

TEST_F(RoutineTest, DestroyingTheOwnerKillsItsRoutinesAtTheEndOfTheFrame) {
  struct Case {
    const char* name;
    bool wholeObject;
  };
  for (const Case c : {Case{"object destroyed", true}, Case{"component destroyed", false}}) {
    SCOPED_TRACE(c.name);
    Recorder r;
    Scene local;
    Probe& victim = local.CreateGameObject("victim").AddComponent<Probe>();
    victim.rec = &r;
    victim.logDestroy = true;
    Probe& killer = local.CreateGameObject("killer").AddComponent<Probe>();
    Probe& bystander = local.CreateGameObject("bystander").AddComponent<Probe>();
    // Due in frame 6, the frame whose Update asks for the destruction: it must not resume.
    const RoutineHandle h = victim.StartCoroutine(WaitsWithGuard(&r, 0.1f));
    const RoutineHandle end =
        victim.StartCoroutine(NoteAfter(&r, WaitForEndOfFrame{}, "victim end of frame"));
    const RoutineHandle other = bystander.StartCoroutine(WaitsWithGuard(&r, 0.2f));
    // Acts in Update of frame 6, before that frame's routine step. The start that follows the
    // Destroy call must be refused, although the component still exists until the end of the
    // frame.
    killer.onUpdate = [&] {
      if (Time::FrameCount() != 6) return;
      if (c.wholeObject)
        local.Destroy(victim.gameObject());
      else
        local.Destroy(victim);
      victim.StartCoroutine(NoteAfter(&r, NextFrame{}, "started while dying"));
    };
    for (int i = 0; i < 5; ++i) local.RunFrame(kFrame);
    EXPECT_TRUE(h.IsRunning());
    EXPECT_EQ(r.lines, (Lines{"victim end of frame@1"}));
    r.lines.clear();
    // Captured from here so that the message of the start refused in frame 6 is caught.
    Log::Capture log;
    for (int i = 0; i < 20; ++i) local.RunFrame(kFrame);
    // OnDestroy comes before the coroutine frames go, so the routines' locals still exist while it
    // runs. The bystander's 0.2 s end undisturbed in frame 12.
    EXPECT_EQ(r.lines, (Lines{"OnDestroy@6", "local~@6", "resumed@12", "local~@12"}));
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(end.IsRunning());
    EXPECT_FALSE(other.IsRunning());
    EXPECT_TRUE(log.Contains("being destroyed"));
  }
}

// An inactive object may not start a routine, but one already waiting keeps its time: 0.05 s still
// end in frame 3, two frames after the switch.
TEST_F(RoutineTest, DeactivationNeitherStopsNorPauses) {
  Probe& p = MakeProbe();
  const RoutineHandle h = p.StartCoroutine(NoteAfter(&rec, WaitForSeconds{0.05f}, "resumed"));
  Run(1);
  p.gameObject().SetActive(false);
  Run(3);
  EXPECT_EQ(rec.lines, (Lines{"resumed@3"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, DestroyingTheSceneDestroysWaitingFrames) {
  {
    Scene local;
    Probe& p = local.CreateGameObject("probe").AddComponent<Probe>();
    p.StartCoroutine(WaitsWithGuard(&rec, 10.0f));
    local.RunFrame(kFrame);
  }
  // Ten seconds were far from over, so the guard's line comes from the scene's destruction, with
  // the frame count still at 1.
  EXPECT_EQ(rec.lines, (Lines{"local~@1"}));
}

// [SECTION] routines inside routines

Routine StartsAnother(Recorder* rec, Probe* probe, bool endOfFrame) {
  co_await NextFrame{};
  rec->Note("A");
  if (endOfFrame)
    probe->StartCoroutine(NoteAfter(rec, WaitForEndOfFrame{}, "B"));
  else
    probe->StartCoroutine(TwoSteps(rec));
  rec->Note("A after start");
}

TEST_F(RoutineTest, RoutineStartedDuringAResumeRunsItsFirstStepAtOnceAndWaitsAFrame) {
  Probe& p = MakeProbe();
  p.StartCoroutine(StartsAnother(&rec, &p, false));
  Run(3);
  // The new routine's NextFrame means frame 2, not a later turn in the pass that is still running.
  EXPECT_EQ(rec.lines, (Lines{"A@1", "first@1", "A after start@1", "second@2"}));

  rec.lines.clear();
  p.StartCoroutine(StartsAnother(&rec, &p, true));
  Run(2);
  // The end-of-frame step of frame 4 is yet to come when B begins to wait, so B resumes in that
  // same frame.
  EXPECT_EQ(rec.lines, (Lines{"A@4", "A after start@4", "B@4"}));
}

Routine Inner(Recorder* rec, float seconds) {
  Guard guard(rec, "inner local");
  rec->Note("inner start");
  co_await WaitForSeconds{seconds};
  rec->Note("inner end");
}

Routine Instant(Recorder* rec) {
  rec->Note("instant");
  co_return;
}

// Awaits one routine that waits and one that does not, to show that nesting itself costs no frame:
// the outer body goes on in the very step in which the inner one ends.
Routine Outer(Recorder* rec) {
  Guard guard(rec, "outer local");
  rec->Note("outer start");
  co_await Inner(rec, 0.1f);
  rec->Note("outer after inner");
  co_await Instant(rec);
  rec->Note("outer after instant");
  co_await NextFrame{};
  rec->Note("outer end");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsANestedStep) {
  Probe& p = MakeProbe();
  const RoutineHandle h = p.StartCoroutine(Outer(&rec));
  EXPECT_EQ(rec.lines, (Lines{"outer start@0", "inner start@0"}));
  Run(10);
  // The inner 0.1 s end in frame 6. The inner locals are destroyed before the outer body
  // continues, and the outer needs only one more frame for its own NextFrame.
  EXPECT_EQ(rec.lines,
            (Lines{"outer start@0", "inner start@0", "inner end@6", "inner local~@6", "outer after inner@6",
                   "instant@6", "outer after instant@6", "outer end@7", "outer local~@7"}));
  EXPECT_FALSE(h.IsRunning());
}

// The outer routine is stopped while it is suspended inside the inner one. Both frames must go,
// the inner first, as nested scopes unwind.
TEST_F(RoutineTest, StoppingAnOuterRoutineDestroysTheInnerOne) {
  for (const bool destroyOwner : {false, true}) {
    SCOPED_TRACE(destroyOwner ? "owner destroyed" : "stopped");
    rec.lines.clear();
    Probe& p = MakeProbe();
    const RoutineHandle h = p.StartCoroutine(Outer(&rec));
    Run(2);
    if (destroyOwner)
      scene.Destroy(p.gameObject());
    else
      p.StopCoroutine(h);
    Run(10);
    // Each round runs 2 + 10 frames. A stop acts at once, in the last frame already run, which is
    // 10 back; destroying the owner takes effect at the end of the next frame, 9 back.
    const std::string at = std::to_string(Time::FrameCount() - (destroyOwner ? 9 : 10));
    EXPECT_EQ(rec.lines, (Lines{"outer start@" + std::to_string(Time::FrameCount() - 12),
                                "inner start@" + std::to_string(Time::FrameCount() - 12),
                                "inner local~@" + at, "outer local~@" + at}));
    EXPECT_FALSE(h.IsRunning());
  }
}

// [SECTION] failures

// Death tests fork a child process, which the browser build's test run under node cannot.
#if GTEST_HAS_DEATH_TEST
Routine Throws() {
  co_await NextFrame{};
  throw 42;
}

// The scene is built inside the death statement, so it lives in the child process that dies. The
// process must end with the expected message on its error output, not pass the exception on to the
// caller of RunFrame.
TEST(RoutineDeathTest, AnEscapingExceptionTerminates) {
  EXPECT_DEATH(
      {
        Scene scene;
        Probe& p = scene.CreateGameObject("probe").AddComponent<Probe>();
        p.StartCoroutine(Throws());
        scene.RunFrame(kFrame);
      },
      "exception escaped a timed routine");
}
#endif

}  // namespace
