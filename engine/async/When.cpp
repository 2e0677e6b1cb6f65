/*
 * Wraps each wait in a coroutine frame, giving the combinators a promise to listen on.
 */
#include "engine/async/When.h"

namespace engine::detail {

Task<void> AsTask(DelayAwaiter wait) {
    co_await wait;
}

Task<void> AsTask(DelayFrameAwaiter wait) {
    co_await wait;
}

Task<void> AsTask(EndOfFrameAwaiter wait) {
    co_await wait;
}

} // namespace engine::detail
