#pragma once
// Awaitable tasks on the main loop.
//
// `Task<T>` is an eager C++20 coroutine: it runs at the call until its first suspension and is
// resumed only by the main loop (the scheduler's passes) or by a task it awaits finishing. A
// finishing task resumes its awaiter inline by symmetric transfer; awaiting a finished task returns
// its value (or rethrows its failure) at once, and a finished task can be awaited again.
//
// Detaching: `Forget()` lets a task run on by itself; so does dropping the `Task` object while the
// coroutine is suspended (`[[nodiscard]]` catches accidents). A detached task that ends by
// cancellation ends silently; any other failure is one error line. A finished task whose failure
// nobody observed is reported once when its `Task` goes. At shutdown suspended frames are
// destroyed without being resumed: their destructors run and nothing leaks.
//
// Lifetime rules (memory safety after a wait):
// - The promise of a member coroutine of an engine object, or of a free coroutine whose first
//   parameter is an engine object (reference or pointer), keeps that object's memory alive
//   (`KeepAlive`) until the coroutine ends. Touching the engine state of a removed object throws
//   `MissingReference`, which ends the task with one logged error.
// - A behaviour's tasks are not cancelled by its destruction unless they wait on its tokens.
// - Hold no raw pointer or reference to any other engine object across a `co_await`: re-read a
//   `Ref`, or wait on the object's destroy token.
// - Coroutine lambdas never capture: captures live in the closure object, which usually dies
//   before the suspended frame. Pass state as parameters instead.
// - For g++ 12, keep `co_await` simple: one per full expression, as a statement or as a local's
//   initializer; never inside `?:`, `&&`/`||`, argument lists or braced initializers.

#include "engine/async/Cancellation.h"
#include "engine/core/Object.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace engine {

template <class T = void>
class Task;

namespace detail {

// Told when a task finishes (used by WhenAny and WhenAll); answers where to go next.
class CompletionListener {
public:
    virtual std::coroutine_handle<> OnTaskDone() noexcept = 0;

protected:
    ~CompletionListener() = default;
};

// One error line for a failure that nobody observed; silent for cancellation.
void ReportTaskFailure(const std::exception_ptr& error) noexcept;
bool IsCancellation(const std::exception_ptr& error) noexcept;

class PromiseBase {
public:
    PromiseBase() = default;
    template <class First, class... Rest>
    explicit PromiseBase(First& first, Rest&... /*rest*/) {
        HoldOwner(first);
    }

    std::suspend_never initial_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        template <class P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> handle) noexcept {
            return handle.promise().OnFinished();
        }
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    std::coroutine_handle<> OnFinished() noexcept;

    std::coroutine_handle<> self;
    std::coroutine_handle<> continuation;
    CompletionListener* listener = nullptr;
    std::exception_ptr error;
    std::shared_ptr<const Object> keepAlive;
    // Detached frames are listed with the scheduler so that shutdown can destroy them.
    PromiseBase* prevDetached = nullptr;
    PromiseBase* nextDetached = nullptr;
    bool detached = false;
    bool observed = false;

private:
    template <class A>
    void HoldOwner(A& first) {
        using D = std::remove_cvref_t<A>;
        if constexpr (std::is_base_of_v<Object, D>) {
            keepAlive = static_cast<const Object&>(first).weak_from_this().lock();
        } else if constexpr (std::is_pointer_v<D>) {
            using Pointee = std::remove_cv_t<std::remove_pointer_t<D>>;
            if constexpr (std::is_base_of_v<Object, Pointee>)
                if (first)
                    keepAlive = static_cast<const Object*>(first)->weak_from_this().lock();
        }
    }
};

// Releases a frame whose Task goes: a finished one is destroyed (its unobserved failure reported
// once), a suspended one detached (or destroyed when no loop will ever resume it).
void ReleaseFrame(PromiseBase& promise) noexcept;

template <class T>
class Promise : public PromiseBase {
public:
    using PromiseBase::PromiseBase;
    Task<T> get_return_object() noexcept;
    template <class U>
    requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) { result.emplace(std::forward<U>(value)); }
    std::optional<T> result;
};

template <>
class Promise<void> : public PromiseBase {
public:
    using PromiseBase::PromiseBase;
    Task<void> get_return_object() noexcept;
    void return_void() noexcept {}
};

template <class T>
struct TaskAccess;

} // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using value_type = T;

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Release();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Release(); }

    // An empty task counts as finished.
    bool IsCompleted() const { return !handle_ || handle_.done(); }
    bool IsFaulted() const { return handle_ && handle_.done() && handle_.promise().error; }
    bool IsCanceled() const { return IsFaulted() && detail::IsCancellation(handle_.promise().error); }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !IsFaulted(); }
    bool valid() const { return handle_ != nullptr; }

    // Detaches the task: it runs on by itself; cancellation ends it silently and any other failure
    // is one error line.
    void Forget() { Release(); }

    class Awaiter {
    public:
        explicit Awaiter(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
        bool await_ready() const noexcept { return !handle_ || handle_.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept {
            handle_.promise().continuation = awaiting;
        }

    protected:
        promise_type& Finish() const {
            if (!handle_)
                throw std::logic_error("Awaiting an empty task");
            promise_type& promise = handle_.promise();
            promise.observed = true;
            if (promise.error)
                std::rethrow_exception(promise.error);
            return promise;
        }
        std::coroutine_handle<promise_type> handle_;
    };
    struct LvalueAwaiter : Awaiter {
        using Awaiter::Awaiter;
        decltype(auto) await_resume() const {
            if constexpr (std::is_void_v<T>) {
                if (this->handle_)
                    this->Finish();
            } else {
                return static_cast<T&>(*this->Finish().result);
            }
        }
    };
    struct RvalueAwaiter : Awaiter {
        using Awaiter::Awaiter;
        T await_resume() const {
            if constexpr (std::is_void_v<T>) {
                if (this->handle_)
                    this->Finish();
            } else {
                return std::move(*this->Finish().result);
            }
        }
    };
    LvalueAwaiter operator co_await() & noexcept { return LvalueAwaiter(handle_); }
    RvalueAwaiter operator co_await() && noexcept { return RvalueAwaiter(handle_); }

private:
    friend class detail::Promise<T>;
    template <class U>
    friend struct detail::TaskAccess;
    explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
    void Release() noexcept {
        if (handle_)
            detail::ReleaseFrame(std::exchange(handle_, {}).promise());
    }
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {

template <class T>
Task<T> Promise<T>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<Promise<T>>::from_promise(*this);
    self = handle;
    return Task<T>(handle);
}

inline Task<void> Promise<void>::get_return_object() noexcept {
    auto handle = std::coroutine_handle<Promise<void>>::from_promise(*this);
    self = handle;
    return Task<void>(handle);
}

template <class T>
struct TaskAccess {
    // The promise of the task's frame, or null for an empty task.
    static PromiseBase* Get(Task<T>& task) { return task.handle_ ? &task.handle_.promise() : nullptr; }
};

} // namespace detail

// A task that is finished already.
Task<void> CompletedTask();

} // namespace engine
