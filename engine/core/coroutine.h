#pragma once
// The coroutine library under one name. g++ and current libc++ have <coroutine>; the libc++ of the browser
// toolchain (emscripten 3.1) has only <experimental/coroutine>, with the same types in std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace eng::coro
#endif
