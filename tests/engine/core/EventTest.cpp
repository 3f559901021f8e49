#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"
#include "tests/engine/support/HeapCounter.h"

using namespace engine;

namespace {

struct Listener {
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnValue(int v) { log->push_back(name + ":" + std::to_string(v)); }
  void OnOther(int v) { log->push_back(name + "!" + std::to_string(v)); }
};

class ListeningComponent : public Component {
 public:
  int heard = 0;
  void OnValue(int) { ++heard; }
};

}  // namespace

TEST(EventTest, InvokesInSubscriptionOrderAndUnsubscribesTheMostRecentEqualEntry) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  Event<int> e;
  e.Subscribe(&a, &Listener::OnValue);
  e.Subscribe(&b, &Listener::OnValue);
  e.Subscribe(&a, &Listener::OnOther);
  e.Subscribe(&a, &Listener::OnValue);
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a!1", "a:1"}));

  log.clear();
  e.Unsubscribe(&a, &Listener::OnValue);  // removes the last (a, OnValue), not the first
  e.Unsubscribe(&b, &Listener::OnOther);  // no such entry: nothing happens
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"a:2", "b:2", "a!2"}));
  EXPECT_EQ(e.Count(), 3u);
}

TEST(EventTest, ChangesDuringInvokeApplyToTheNextInvoke) {
  std::vector<std::string> log;
  Event<int> e;
  SubscriptionToken self{};
  SubscriptionToken second{};
  self = e.Subscribe([&](int v) {
    log.push_back("self:" + std::to_string(v));
    e.Unsubscribe(self);                                                             // removes itself
    e.Subscribe([&](int w) { log.push_back("added:" + std::to_string(w)); });        // joins later
  });
  second = e.Subscribe([&](int v) { log.push_back("second:" + std::to_string(v)); });
  e.Invoke(1);
  // The unsubscribed listener's neighbour still runs, and the new one waits for the next call.
  EXPECT_EQ(log, (std::vector<std::string>{"self:1", "second:1"}));
  log.clear();
  e.Invoke(2);
  EXPECT_EQ(log, (std::vector<std::string>{"second:2", "added:2"}));
  e.Unsubscribe(second);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, ListenerRemovedByAnEarlierListenerStillRunsInThatCallOnly) {
  int bCalls = 0;
  Event<> e;
  SubscriptionToken b{};
  e.Subscribe([&] { e.Unsubscribe(b); });
  b = e.Subscribe([&] { ++bCalls; });
  e.Invoke();  // the snapshot taken at the start of the call includes b
  e.Invoke();
  EXPECT_EQ(bCalls, 1);
}

TEST(EventTest, DestroyedComponentReceiversAreSkipped) {
  Scene scene;
  ListeningComponent& c = scene.CreateGameObject("l").AddComponent<ListeningComponent>();
  Event<int> e;
  e.Subscribe(&c, &ListeningComponent::OnValue);
  e.Invoke(1);
  EXPECT_EQ(c.heard, 1);
  scene.Destroy(c.gameObject());
  scene.FlushDestroyed();
  e.Invoke(2);  // would touch freed memory if it ran; ASan checks this in the sanitizer pass
  EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, EmptyListIsSkippedAndClearEmptiesIt) {
  Event<int> e;
  EXPECT_TRUE(e.IsEmpty());
  e.Invoke(1);
  int calls = 0;
  e.Subscribe([&](int) { ++calls; });
  EXPECT_FALSE(e.IsEmpty());
  e.Clear();
  e.Invoke(1);
  EXPECT_EQ(calls, 0);
}

namespace {

// Objects made and destroyed again and again (cars arriving) subscribe without allocating once
// the first of them have grown the lists; changing a list while it is invoked still copies it.
TEST(EventTest, ListsOfDestroyedEventsAreReusedWithoutAllocating) {
  std::vector<std::string> log;
  Listener a{&log, "a"};
  Listener b{&log, "b"};
  const auto subscribeAll = [&](Event<int>& e) {
    e.Subscribe(&a, &Listener::OnValue);
    e.Subscribe(&b, &Listener::OnOther);
    e.Subscribe([&log](int v) { log.push_back("free:" + std::to_string(v)); });
  };
  { Event<int> first; subscribeAll(first); }  // grows a list, which goes back to the free list
  log.reserve(16);
  const size_t before = enginetest::HeapAllocations();
  {
    Event<int> again;
    subscribeAll(again);
    again.Invoke(1);
    EXPECT_EQ(again.Count(), 3u);
  }
  EXPECT_EQ(enginetest::HeapAllocations() - before, 0u);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b!1", "free:1"}));
}

}  // namespace
