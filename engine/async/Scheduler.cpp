/*
 * Keeps suspended waits in one intrusive list per timing and, when the engine reaches the matching
 * slot, polls them and wakes those that are over. A wait enters through Enqueue and Register, and
 * leaves when RunPass unlinks it or its node is destroyed. The scheduler also lists detached task
 * frames, so that Shutdown can destroy those still unfinished. The lists take no lock, so they
 * belong to the main loop.
 */
#include "engine/async/Scheduler.h"

#include "engine/async/Task.h"
#include "engine/core/Log.h"

namespace engine {

// The node dies with whatever holds it, so unlinking here keeps the list from pointing into freed
// memory.
WaitNode::~WaitNode() {
    if (list_)
        list_->Remove(*this);
}

// The node must not be linked already: PushBack overwrites its links without looking at the old
// ones.
void WaitNode::Enqueue(std::coroutine_handle<> handle, Timing timing) {
    handle_ = handle;
    cancelled_ = false;
    Scheduler::Get().Register(*this, timing);
}

void WaitList::PushBack(WaitNode& node) {
    node.list_ = this;
    node.next_ = nullptr;
    node.prev_ = tail_;
    if (tail_)
        tail_->next_ = &node;
    else
        head_ = &node;
    tail_ = &node;
    ++size_;
}

WaitNode* WaitList::PopFront() {
    WaitNode* node = head_;
    if (node)
        Remove(*node);
    return node;
}

// Moves the bounds of a running pass off the node before its links are cleared. With A visited and
// B and C to come, removing C pulls passLast_ back to B; removing B as well then sets passNext_ to
// null, which ends the pass.
void WaitList::Remove(WaitNode& node) {
    if (&node == passNext_)
        passNext_ = &node == passLast_ ? nullptr : node.next_;
    else if (&node == passLast_)
        passLast_ = node.prev_;
    if (node.prev_)
        node.prev_->next_ = node.next_;
    else
        head_ = node.next_;
    if (node.next_)
        node.next_->prev_ = node.prev_;
    else
        tail_ = node.prev_;
    node.prev_ = node.next_ = nullptr;
    node.list_ = nullptr;
    --size_;
}

void WaitList::Append(WaitList& other) {
    if (other.empty())
        return;
    // A node's destructor removes it through list_, so each moved node must name its new list
    // before the chains are joined.
    for (WaitNode* node = other.head_; node; node = node->next_)
        node->list_ = this;
    if (tail_) {
        tail_->next_ = other.head_;
        other.head_->prev_ = tail_;
    } else {
        head_ = other.head_;
    }
    tail_ = other.tail_;
    size_ += other.size_;
    other.head_ = other.tail_ = nullptr;
    other.size_ = 0;
}

void WaitList::Prepend(WaitList& other) {
    if (other.empty())
        return;
    // Hangs this list's nodes behind those of other, then takes over the joined chain, so the
    // order within both is kept.
    other.Append(*this);
    head_ = other.head_;
    tail_ = other.tail_;
    size_ = other.size_;
    for (WaitNode* node = head_; node; node = node->next_)
        node->list_ = this;
    other.head_ = other.tail_ = nullptr;
    other.size_ = 0;
}

void WaitList::Clear() {
    while (head_)
        Remove(*head_);
}

namespace {
// Indexed by the value of Timing, so the order here must match that enum.
constexpr FrameSlot kSlots[4] = {FrameSlot::FixedStepTasks, FrameSlot::UpdateTasks, FrameSlot::LateTasks,
                                 FrameSlot::EndOfFrameTasks};
} // namespace

Scheduler::Scheduler() : engine_(&Engine::Current()) {
    for (size_t i = 0; i < 4; ++i) {
        Timing timing = static_cast<Timing>(i);
        handlerIds_[i] = engine_->AddSlotHandler(kSlots[i], [this, timing] { RunPass(timing); });
    }
}

namespace {
// The last engine asked for and its scheduler: registering a wait skips the module lookup.
Engine* gCachedEngine = nullptr;
Scheduler* gCachedScheduler = nullptr;
} // namespace

Scheduler::~Scheduler() {
    Shutdown();
    // Without this a later engine at the same address would match the cache and be given a
    // destroyed scheduler.
    if (gCachedScheduler == this) {
        gCachedScheduler = nullptr;
        gCachedEngine = nullptr;
    }
}

Scheduler& Scheduler::Get() {
    Engine& engine = Engine::Current();
    if (gCachedEngine == &engine && gCachedScheduler)
        return *gCachedScheduler;
    Scheduler& scheduler = engine.GetModule<Scheduler>();
    gCachedEngine = &engine;
    gCachedScheduler = &scheduler;
    return scheduler;
}

Scheduler* Scheduler::Find() {
    Engine* engine = Engine::TryCurrent();
    // Tested before Get, which would otherwise ask an engine that has shut down for its module.
    if (!engine || engine->shutDown())
        return nullptr;
    return &Get();
}

size_t Scheduler::waiting() const {
    size_t total = 0;
    for (auto& list : lists_)
        total += list.size();
    return total;
}

void Scheduler::Register(WaitNode& node, Timing timing) {
    lists_[Index(timing)].PushBack(node);
}

void Scheduler::RunPass(Timing timing) {
    WaitList& list = lists_[Index(timing)];
    if (list.empty())
        return;
    const TimeState& time = engine_->time();
    Tick tick{time.frameCount, time.deltaNs, time.unscaledDeltaNs};
    // A fixed pass hands out the fixed step as both deltas, so the time scale makes no difference
    // to waits there.
    if (timing == Timing::FixedUpdate)
        tick.deltaNs = tick.unscaledDeltaNs = time.fixedDeltaNs;
    // Visit the nodes registered before the pass, in place and in order; nodes registered during
    // it are appended after the last one and wait for the next pass.
    list.passNext_ = list.head_;
    list.passLast_ = list.tail_;
    while (WaitNode* node = list.passNext_) {
        // The successor is chosen before the check, and Remove corrects it if the woken code takes
        // that node away.
        list.passNext_ = node == list.passLast_ ? nullptr : node->next_;
        WaitNode::Poll poll = node->check_(*node, tick);
        if (poll == WaitNode::Poll::Keep)
            continue;
        // Unlinked before it is woken: the code that runs next may destroy this node or enqueue it
        // again, so nothing touches it after the call.
        list.Remove(*node);
        node->cancelled_ = poll == WaitNode::Poll::Cancel;
        if (node->fire_)
            node->fire_(*node);
        else
            node->handle_.resume();
    }
    list.passLast_ = nullptr;
}

void Scheduler::ListDetached(detail::PromiseBase& promise) {
    promise.prevDetached = nullptr;
    promise.nextDetached = detachedHead_;
    if (detachedHead_)
        detachedHead_->prevDetached = &promise;
    detachedHead_ = &promise;
    ++detachedCount_;
}

// A promise that is not listed has no predecessor and is not the head, so the call returns and
// leaves the count alone.
void Scheduler::UnlistDetached(detail::PromiseBase& promise) {
    if (promise.prevDetached)
        promise.prevDetached->nextDetached = promise.nextDetached;
    else if (detachedHead_ == &promise)
        detachedHead_ = promise.nextDetached;
    else
        return;
    if (promise.nextDetached)
        promise.nextDetached->prevDetached = promise.prevDetached;
    promise.prevDetached = promise.nextDetached = nullptr;
    --detachedCount_;
}

void Scheduler::Shutdown() {
    if (shutDown_)
        return;
    // Set before any frame is destroyed, because ReleaseFrame reads it to choose between
    // destroying a child task and listing it as detached.
    shutDown_ = true;
    for (size_t i = 0; i < 4; ++i)
        engine_->RemoveSlotHandler(kSlots[i], handlerIds_[i]);
    // Destroying a frame destroys the tasks it owns; those are destroyed at once from now on.
    while (detachedHead_) {
        detail::PromiseBase& promise = *detachedHead_;
        // The links live inside the frame, so the promise leaves the list while they still exist.
        UnlistDetached(promise);
        promise.detached = false;
        promise.self.destroy();
    }
    for (auto& list : lists_)
        list.Clear();
}

} // namespace engine
