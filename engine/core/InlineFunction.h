#pragma once
// A callable kept inside the object itself, never on the heap.
//
// InlineFunction<void(int), 48> holds any copyable callable (a lambda, a function pointer, a
// std::function passed by an older caller, ...) whose size is at most 48 bytes; a bigger one is a
// compile error rather than a hidden allocation. Engine callbacks (event subscriptions, tween and
// sequence callbacks) are stored in it, so that subscribing or tweening in a frame allocates
// nothing. An empty one (default, nullptr, an empty std::function or a null function pointer)
// tests false; calling an empty one is a fault (asserted).

#include <cassert>
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Signature, std::size_t Bytes = 48>
class InlineFunction;

template <class T>
struct IsInlineFunction : std::false_type {};
template <class Signature, std::size_t Bytes>
struct IsInlineFunction<InlineFunction<Signature, Bytes>> : std::true_type {};

template <class R, class... Args, std::size_t Bytes>
class InlineFunction<R(Args...), Bytes> {
 public:
  static constexpr std::size_t kCapacity = Bytes;

  InlineFunction() noexcept = default;
  InlineFunction(std::nullptr_t) noexcept {}  // NOLINT: reads as "no callback"

  /// Keeps a copy of `f` inside. An empty std::function or a null function pointer gives an
  /// empty InlineFunction; a smaller InlineFunction is taken over as it is.
  template <class F, class D = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<D, InlineFunction> && std::is_invocable_r_v<R, D&, Args...>>>
  InlineFunction(F&& f) {  // NOLINT: converts like std::function does
    static_assert(sizeof(D) <= Bytes,
                  "this callable's captures are too big for the inline storage: capture less (a "
                  "pointer or a handle instead of a copy) or raise the storage size");
    static_assert(alignof(D) <= alignof(std::max_align_t), "over-aligned callable");
    static_assert(std::is_copy_constructible_v<D>, "callbacks are copied with the list they are in");
    if constexpr (std::is_pointer_v<D> || std::is_member_pointer_v<D>) {
      if (f == nullptr) return;
    } else if constexpr (IsStdFunction<D>::value || IsInlineFunction<D>::value) {
      if (!static_cast<bool>(f)) return;
    }
    ::new (static_cast<void*>(_storage)) D(std::forward<F>(f));
    _ops = &OpsFor<D>::kOps;
  }

  InlineFunction(const InlineFunction& other) {
    if (other._ops) {
      other._ops->copy(_storage, other._storage);
      _ops = other._ops;
    }
  }
  InlineFunction(InlineFunction&& other) noexcept {
    if (other._ops) {
      other._ops->move(_storage, other._storage);
      _ops = other._ops;
      other._ops = nullptr;
    }
  }
  InlineFunction& operator=(const InlineFunction& other) {
    if (this != &other) {
      Reset();
      if (other._ops) {
        other._ops->copy(_storage, other._storage);
        _ops = other._ops;
      }
    }
    return *this;
  }
  InlineFunction& operator=(InlineFunction&& other) noexcept {
    if (this != &other) {
      Reset();
      if (other._ops) {
        other._ops->move(_storage, other._storage);
        _ops = other._ops;
        other._ops = nullptr;
      }
    }
    return *this;
  }
  InlineFunction& operator=(std::nullptr_t) noexcept {
    Reset();
    return *this;
  }
  ~InlineFunction() { Reset(); }

  explicit operator bool() const noexcept { return _ops != nullptr; }

  R operator()(Args... args) const {
    assert(_ops && "an empty InlineFunction was called");
    return _ops->call(const_cast<unsigned char*>(_storage), std::forward<Args>(args)...);
  }

 private:
  template <class T>
  struct IsStdFunction : std::false_type {};
  template <class S>
  struct IsStdFunction<std::function<S>> : std::true_type {};

  struct Ops {
    R (*call)(void*, Args&&...);
    void (*copy)(void* to, const void* from);
    void (*move)(void* to, void* from);  // and destroys `from`
    void (*destroy)(void*);
  };

  template <class D>
  struct OpsFor {
    static R Call(void* self, Args&&... args) {
      return std::invoke(*static_cast<D*>(self), std::forward<Args>(args)...);
    }
    static void Copy(void* to, const void* from) { ::new (to) D(*static_cast<const D*>(from)); }
    static void Move(void* to, void* from) {
      ::new (to) D(std::move(*static_cast<D*>(from)));
      static_cast<D*>(from)->~D();
    }
    static void Destroy(void* self) { static_cast<D*>(self)->~D(); }
    static constexpr Ops kOps{&Call, &Copy, &Move, &Destroy};
  };

  void Reset() noexcept {
    if (_ops) {
      const Ops* ops = _ops;
      _ops = nullptr;
      ops->destroy(_storage);
    }
  }

  alignas(std::max_align_t) unsigned char _storage[Bytes];
  const Ops* _ops = nullptr;
};

}  // namespace engine
