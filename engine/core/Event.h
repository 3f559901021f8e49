#pragma once
// Callback lists.
//
// Subscribe appends. Unsubscribe removes the most recent equal subscription (same receiver and
// member function, or the same token for a free callable). Invoke calls the subscribers in
// subscription order, as they stood when the call began: a listener that subscribes another or
// unsubscribes itself during the call changes the next call, not this one. A subscriber that is an
// Object and has been destroyed is skipped, so no callback runs on a destroyed object.
//
// The list is copy-on-write: invoking only takes a reference to the current list, so it never
// allocates; a change made while an invoke is running copies the list once. Callbacks are kept
// inline (InlineFunction), and the lists come from a free list per event type that keeps their
// capacity, so that objects made and destroyed again and again (cars arriving, plugs handed
// back) subscribe without allocating once the first ones have grown the lists.

#include <cstring>
#include <functional>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/InlineFunction.h"
#include "engine/core/Object.h"

namespace engine {

/// Identifies a free-callable subscription for Unsubscribe.
struct SubscriptionToken {
  uint64_t id = 0;
  friend constexpr bool operator==(const SubscriptionToken&, const SubscriptionToken&) = default;
};

template <class... Args>
class Event {
 public:
  /// A free callable; its captures must fit the inline storage (a compile error otherwise).
  using Callback = InlineFunction<void(Args...), 48>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&& other) noexcept : _block(other._block) { other._block = nullptr; }
  Event& operator=(Event&& other) noexcept {
    if (this != &other) {
      Clear();
      _block = other._block;
      other._block = nullptr;
    }
    return *this;
  }
  ~Event() { Clear(); }

  /// Calls receiver->method(args...) on every invoke while the receiver lives.
  template <class T>
  void Subscribe(T* receiver, void (T::*method)(Args...)) {
    Entry e;
    e.receiver = receiver;
    e.methodType = MethodTypeTag<T>();
    static_assert(sizeof(method) <= sizeof(e.method), "member function pointer too large");
    std::memcpy(e.method, &method, sizeof(method));
    if constexpr (std::is_base_of_v<Object, T>) e.life = receiver->Handle();
    e.callback = [receiver, method](Args... args) { (receiver->*method)(args...); };
    Mutable().push_back(std::move(e));
  }

  template <class T>
  void Unsubscribe(T* receiver, void (T::*method)(Args...)) {
    unsigned char key[sizeof(Entry::method)] = {};
    std::memcpy(key, &method, sizeof(method));
    RemoveLast([&](const Entry& e) {
      return e.token == 0 && e.receiver == receiver && e.methodType == MethodTypeTag<T>() &&
             std::memcmp(e.method, key, sizeof(key)) == 0;
    });
  }

  /// Subscribes a free callable; keep the token to unsubscribe it. With an owner, the callable
  /// is skipped once the owner is destroyed.
  SubscriptionToken Subscribe(Callback callback, const Object* owner = nullptr) {
    Entry e;
    e.token = NextToken();
    if (owner) e.life = owner->Handle();
    e.callback = std::move(callback);
    const SubscriptionToken token{e.token};
    Mutable().push_back(std::move(e));
    return token;
  }

  void Unsubscribe(SubscriptionToken token) {
    RemoveLast([&](const Entry& e) { return e.token == token.id && e.token != 0; });
  }

  void Invoke(Args... args) const {
    if (!_block || _block->entries.empty()) return;
    const Snapshot snapshot(_block);  // no allocation
    for (const Entry& e : snapshot.block->entries) {
      if (e.life.index != 0 && Object::Resolve(e.life) == nullptr) continue;
      e.callback(args...);
    }
  }

  bool IsEmpty() const { return !_block || _block->entries.empty(); }
  size_t Count() const { return _block ? _block->entries.size() : 0; }
  void Clear() {
    if (_block) Release(_block);
    _block = nullptr;
  }

 private:
  struct Entry {
    const void* receiver = nullptr;
    const void* methodType = nullptr;
    unsigned char method[16] = {};
    uint64_t token = 0;
    ObjectHandle life;
    Callback callback;
  };

  template <class T>
  static const void* MethodTypeTag() {
    static const char tag = 0;
    return &tag;
  }

  static uint64_t NextToken() {
    static uint64_t next = 0;
    return ++next;
  }

  // A list with the invokes running over it; back to the free list when the last one lets go.
  struct Block {
    int refs = 0;
    std::vector<Entry> entries;
  };

  // Holds a block for the length of an invoke.
  struct Snapshot {
    explicit Snapshot(Block* b) : block(b) { ++block->refs; }
    ~Snapshot() { Release(block); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;
    Block* block;
  };

  // Never destroyed: events in static objects may outlive any static list. Locked, because a
  // scene may be loaded on a worker thread while the main thread starts the window.
  static std::vector<Block*>& FreeBlocks() {
    static std::vector<Block*>* blocks = new std::vector<Block*>();
    return *blocks;
  }
  static std::mutex& FreeBlocksLock() {
    static std::mutex* lock = new std::mutex();
    return *lock;
  }

  static Block* TakeBlock() {
    const std::lock_guard<std::mutex> hold(FreeBlocksLock());
    std::vector<Block*>& free = FreeBlocks();
    Block* b = nullptr;
    if (free.empty()) {
      b = new Block();
      b->entries.reserve(4);
    } else {
      b = free.back();
      free.pop_back();
    }
    b->refs = 1;
    return b;
  }

  static void Release(Block* b) {
    if (--b->refs > 0) return;
    b->entries.clear();  // the capacity stays for the next list
    const std::lock_guard<std::mutex> hold(FreeBlocksLock());
    FreeBlocks().push_back(b);
  }

  // The list to change: copied first when an invoke holds the current one.
  std::vector<Entry>& Mutable() {
    if (!_block) {
      _block = TakeBlock();
    } else if (_block->refs > 1) {
      Block* copy = TakeBlock();
      copy->entries = _block->entries;
      Release(_block);
      _block = copy;
    }
    return _block->entries;
  }

  template <class Pred>
  void RemoveLast(Pred pred) {
    if (!_block) return;
    for (size_t i = _block->entries.size(); i-- > 0;) {
      if (pred(_block->entries[i])) {
        std::vector<Entry>& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  Block* _block = nullptr;
};

}  // namespace engine
