#pragma once
// The one place the engine includes the coroutine library; everything else names engine::coro.
//
// The browser build's standard library (libc++ 13) has only <experimental/coroutine>, which
// declares the same types in std::experimental; desktop compilers have <coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#else
#error "engine/routine needs <coroutine> or <experimental/coroutine>"
#endif
