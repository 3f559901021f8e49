/*
 * Checks a queue that lets any thread hand work to the thread that pumps it. Posted closures
 * append to local vectors, and the assertions compare those vectors and the returned counts before
 * and after each Pump. The queue is reached through static calls, so its contents are shared
 * between the tests.
 */
#include "engine/services/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using namespace engine;

namespace {

TEST(MainThreadQueue, WorkFromOtherThreadsRunsOnlyWhenPumpedInPostingOrder) {
  // Drains whatever an earlier test left queued, which would otherwise upset the exact counts
  // below.
  MainThreadQueue::Pump();
  std::vector<int> ran;
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> ranOn;
  std::thread worker([&] {
    // The index is captured by value because this loop has finished by the time the closures run.
    for (int i = 0; i < 5; ++i)
      MainThreadQueue::Post([&, i] {
        ran.push_back(i);
        ranOn.push_back(std::this_thread::get_id());
      });
  });
  // Joining guarantees that all five posts are done and makes reading the vectors here free of a
  // data race.
  worker.join();
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(MainThreadQueue::PendingCount(), 5u);

  EXPECT_EQ(MainThreadQueue::Pump(), 5u);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  for (const std::thread::id& id : ranOn) EXPECT_EQ(id, mainThread);
  EXPECT_EQ(MainThreadQueue::PendingCount(), 0u);
}

TEST(MainThreadQueue, WorkPostedWhilePumpingWaitsForTheNextPump) {
  MainThreadQueue::Pump();
  std::vector<const char*> ran;
  MainThreadQueue::Post([&] {
    ran.push_back("first");
    MainThreadQueue::Post([&] { ran.push_back("posted by first"); });
  });
  // Returns 1, not 2: work added during a pump is not counted or run by it.
  EXPECT_EQ(MainThreadQueue::Pump(), 1u);
  EXPECT_EQ(ran, (std::vector<const char*>{"first"}));
  EXPECT_EQ(MainThreadQueue::Pump(), 1u);
  EXPECT_EQ(ran, (std::vector<const char*>{"first", "posted by first"}));
  EXPECT_EQ(MainThreadQueue::Pump(), 0u);
}

}  // namespace
