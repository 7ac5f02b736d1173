#pragma once

// The one place that picks the coroutine library. GCC and newer libc++ ship <coroutine>; the
// libc++ 13 of the browser toolchain only has <experimental/coroutine>. Everything else in the
// engine names these types through engine::core::coro.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::core::coro {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::core::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
namespace engine::core::coro {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::core::coro
#else
#error "No coroutine support in this C++ library"
#endif
