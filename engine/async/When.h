#pragma once
// Combinators over tasks and other awaitables.
//
// `WhenAny(inputs...)` answers the index of the first input to finish. Inputs finished at the call
// answer at once, lowest index first. When the first to finish failed or was cancelled, WhenAny
// rethrows that. The others are not cancelled and run on: a loser's later cancellation is silent,
// any other failure one error line.
// `WhenAll(inputs...)` completes when every input has finished, then rethrows the first failure in
// completion order; the other failures are logged as for losers.
//
// An input given as an lvalue `Task` stays with the caller, so a finished input can still be awaited
// for its value afterwards. An rvalue `Task` or any other awaitable is owned by the combinator for the
// duration of the `co_await` (an owned loser that is still running is then detached). The waits of
// Waits.h can be given directly.

#include "engine/async/Task.h"
#include "engine/async/Waits.h"

#include <array>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

namespace detail {

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};

// The waits as tasks (the wait is moved into the frame). Out of line: see Task.h.
Task<void> AsTask(DelayAwaiter wait);
Task<void> AsTask(DelayFrameAwaiter wait);
Task<void> AsTask(EndOfFrameAwaiter wait);

template <class T>
struct BorrowedInput {
    Task<T>* task;
    PromiseBase* promise() { return TaskAccess<T>::Get(*task); }
};
template <class T>
struct OwnedInput {
    Task<T> task;
    PromiseBase* promise() { return TaskAccess<T>::Get(task); }
};

template <class X>
auto MakeInput(X&& input) {
    using D = std::remove_cvref_t<X>;
    if constexpr (IsTask<D>::value) {
        if constexpr (std::is_lvalue_reference_v<X>)
            return BorrowedInput<typename D::value_type>{&input};
        else
            return OwnedInput<typename D::value_type>{std::move(input)};
    } else {
        auto task = AsTask(std::forward<X>(input));
        using T = typename decltype(task)::value_type;
        return OwnedInput<T>{std::move(task)};
    }
}

template <bool All, class... Inputs>
class WhenAwaiter {
    static constexpr size_t N = sizeof...(Inputs);

public:
    explicit WhenAwaiter(Inputs&&... inputs) : inputs_(std::move(inputs)...) {}
    WhenAwaiter(WhenAwaiter&&) = default;

    bool await_ready() {
        Gather();
        if constexpr (All) {
            for (size_t i = 0; i < N; ++i)
                if (!Done(i))
                    return false;
            for (size_t i = 0; i < N; ++i)
                order_[count_++] = i;
            return true;
        } else {
            for (size_t i = 0; i < N; ++i)
                if (Done(i)) {
                    winner_ = i;
                    return true;
                }
            return false;
        }
    }

    void await_suspend(std::coroutine_handle<> awaiting) {
        awaiting_ = awaiting;
        for (size_t i = 0; i < N; ++i) {
            slots_[i].owner = this;
            slots_[i].index = i;
            if (Done(i)) {
                if constexpr (All)
                    order_[count_++] = i;
            } else {
                promises_[i]->listener = &slots_[i];
                ++remaining_;
            }
        }
    }

    auto await_resume() {
        for (size_t i = 0; i < N; ++i)
            if (promises_[i] && promises_[i]->listener == &slots_[i])
                promises_[i]->listener = nullptr;
        if constexpr (All) {
            PromiseBase* first = nullptr;
            for (size_t k = 0; k < count_; ++k) {
                PromiseBase* promise = promises_[order_[k]];
                if (!promise || !promise->error || promise->observed)
                    continue;
                promise->observed = true;
                if (!first)
                    first = promise;
                else
                    ReportTaskFailure(promise->error);
            }
            if (first)
                std::rethrow_exception(first->error);
        } else {
            PromiseBase* promise = promises_[winner_];
            if (promise && promise->error) {
                promise->observed = true;
                std::rethrow_exception(promise->error);
            }
            return static_cast<int>(winner_);
        }
    }

private:
    struct Slot final : CompletionListener {
        WhenAwaiter* owner = nullptr;
        size_t index = 0;
        std::coroutine_handle<> OnTaskDone() noexcept override { return owner->Finished(index); }
    };

    void Gather() {
        size_t i = 0;
        std::apply([&](auto&... input) { ((promises_[i++] = input.promise()), ...); }, inputs_);
    }
    bool Done(size_t i) const { return !promises_[i] || promises_[i]->self.done(); }

    std::coroutine_handle<> Finished(size_t index) noexcept {
        if constexpr (All) {
            order_[count_++] = index;
            if (--remaining_ == 0)
                return awaiting_;
        } else {
            if (winner_ == kNone) {
                winner_ = index;
                return awaiting_;
            }
        }
        return std::noop_coroutine();
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    std::tuple<Inputs...> inputs_;
    std::array<PromiseBase*, N> promises_{};
    std::array<Slot, N> slots_{};
    std::array<size_t, N> order_{};
    std::coroutine_handle<> awaiting_;
    size_t count_ = 0;
    size_t remaining_ = 0;
    size_t winner_ = kNone;
};

} // namespace detail

template <class... Xs>
requires(sizeof...(Xs) > 0) auto WhenAny(Xs&&... inputs) {
    return detail::WhenAwaiter<false, decltype(detail::MakeInput(std::forward<Xs>(inputs)))...>(
        detail::MakeInput(std::forward<Xs>(inputs))...);
}

template <class... Xs>
requires(sizeof...(Xs) > 0) auto WhenAll(Xs&&... inputs) {
    return detail::WhenAwaiter<true, decltype(detail::MakeInput(std::forward<Xs>(inputs)))...>(
        detail::MakeInput(std::forward<Xs>(inputs))...);
}

} // namespace engine
