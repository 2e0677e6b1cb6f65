#pragma once
// The task scheduler: one list of waiting nodes per timing, visited in the frame loop's task slots.
// A node lives inside the awaiting coroutine frame (no allocation) and unlinks itself when it goes.
// Each pass moves its list to a snapshot and visits it in registration order; nodes registered
// during the pass wait for the next pass of that timing.

#include "engine/async/Cancellation.h"
#include "engine/core/Engine.h"

#include <array>
#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace engine {

// Where in the frame a wait is checked: the task slots of the frame loop (steps 3, 5, 6 and 9).
// `FixedUpdate` passes run once per fixed step.
enum class Timing { FixedUpdate, Update, LateUpdate, EndOfFrame };

class DelayedCall;
class Scheduler;
class WaitList;

namespace detail {
class PromiseBase;
}

// What a pass hands each node.
struct Tick {
    int64_t frame;
    int64_t deltaNs;
    int64_t unscaledDeltaNs;
};

class WaitNode {
public:
    WaitNode(const WaitNode&) = delete;
    WaitNode& operator=(const WaitNode&) = delete;
    bool linked() const { return list_ != nullptr; }

protected:
    enum class Poll { Keep, Resume, Cancel };
    using CheckFn = Poll (*)(WaitNode& node, const Tick& tick);

    WaitNode(CheckFn check, CancellationToken token) : token_(std::move(token)), check_(check) {}
    // A node may be moved only while it waits on nothing.
    WaitNode(WaitNode&& other) noexcept : token_(std::move(other.token_)), check_(other.check_) {}
    ~WaitNode();

    // Registers the node with the current engine's scheduler.
    void Enqueue(std::coroutine_handle<> handle, Timing timing);

    CancellationToken token_;
    bool cancelled_ = false;

private:
    friend class DelayedCall;
    friend class Scheduler;
    friend class WaitList;
    using FireFn = void (*)(WaitNode& node);
    CheckFn check_;
    std::coroutine_handle<> handle_;
    // Set for a node that ends by calling a function instead of resuming a coroutine (it is told
    // of a cancel too, through `cancelled_`).
    FireFn fire_ = nullptr;
    void* fireContext_ = nullptr;
    WaitNode* prev_ = nullptr;
    WaitNode* next_ = nullptr;
    WaitList* list_ = nullptr;
};

// An intrusive list of nodes in registration order.
class WaitList {
public:
    WaitList() = default;
    WaitList(const WaitList&) = delete;
    WaitList& operator=(const WaitList&) = delete;
    ~WaitList() { Clear(); }

    bool empty() const { return head_ == nullptr; }
    size_t size() const { return size_; }
    void PushBack(WaitNode& node);
    WaitNode* PopFront();
    void Remove(WaitNode& node);
    // Moves every node of `other` to the end of this list.
    void Append(WaitList& other);
    // Moves every node of `other` to the front of this list.
    void Prepend(WaitList& other);
    // Unlinks every node without resuming it.
    void Clear();

private:
    friend class Scheduler;
    WaitNode* head_ = nullptr;
    WaitNode* tail_ = nullptr;
    size_t size_ = 0;
    // A pass in progress visits [passNext_, passLast_]; removals keep both valid.
    WaitNode* passNext_ = nullptr;
    WaitNode* passLast_ = nullptr;
};

class Scheduler final : public EngineModule {
public:
    Scheduler();
    ~Scheduler() override;

    // The current engine's scheduler (made on first use).
    static Scheduler& Get();
    // The current engine's scheduler, or null when there is no running engine or it shut down.
    static Scheduler* Find();

    void Register(WaitNode& node, Timing timing);
    size_t waiting(Timing timing) const { return lists_[Index(timing)].size(); }
    size_t waiting() const;
    size_t detachedCount() const { return detachedCount_; }
    bool shutDown() const { return shutDown_; }

    // Destroys every detached frame without resuming it, then forgets every remaining node.
    void Shutdown() override;

    void ListDetached(detail::PromiseBase& promise);
    void UnlistDetached(detail::PromiseBase& promise);

private:
    static size_t Index(Timing timing) { return static_cast<size_t>(timing); }
    void RunPass(Timing timing);

    Engine* engine_;
    std::array<WaitList, 4> lists_;
    std::array<int, 4> handlerIds_{};
    detail::PromiseBase* detachedHead_ = nullptr;
    size_t detachedCount_ = 0;
    bool shutDown_ = false;
};

} // namespace engine
