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
// allocates; a change made while an invoke is running copies the list once.

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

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
  using Callback = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;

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
    if (!_entries || _entries->empty()) return;
    const std::shared_ptr<std::vector<Entry>> snapshot = _entries;  // no allocation
    for (const Entry& e : *snapshot) {
      if (e.life.index != 0 && Object::Resolve(e.life) == nullptr) continue;
      e.callback(args...);
    }
  }

  bool IsEmpty() const { return !_entries || _entries->empty(); }
  size_t Count() const { return _entries ? _entries->size() : 0; }
  void Clear() { _entries.reset(); }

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

  // The list to change: copied first when an invoke holds the current one.
  std::vector<Entry>& Mutable() {
    if (!_entries) {
      _entries = std::make_shared<std::vector<Entry>>();
    } else if (_entries.use_count() > 1) {
      _entries = std::make_shared<std::vector<Entry>>(*_entries);
    }
    return *_entries;
  }

  template <class Pred>
  void RemoveLast(Pred pred) {
    if (!_entries) return;
    for (size_t i = _entries->size(); i-- > 0;) {
      if (pred((*_entries)[i])) {
        std::vector<Entry>& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  std::shared_ptr<std::vector<Entry>> _entries;
};

}  // namespace engine
