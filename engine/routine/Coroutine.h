#pragma once
// The coroutine library under one name: libstdc++ ships <coroutine>, while the libc++ of the
// web toolchain still has only the experimental header, whose names are brought into std.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
