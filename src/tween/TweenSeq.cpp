/*
 * Builds sequences by giving every item its start delay when it is added, so no code here has to
 * step a chain while it plays. The caller keeps the head, whose current points at an empty tail
 * node; append, join and insert fill that tail, then addOn links a fresh one. Nodes link backwards
 * through previous and inherit the running totalDelay. The pool hands out nodes, takes back whole
 * chains that are finished or cancelled, and answers a shared inert node when it has none left.
 */
#include "tween/TweenSeq.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenEngine.h"

using engine::TweenEngine;

namespace {

constexpr uint32_t kCounterMask = 0x7FFF;

const std::function<void()>& EmptySection() {
    static const std::function<void()> empty = [] {};
    return empty;
}

} // namespace

// ---- Nodes ----

int32_t TweenSeq::id() const {
    if (inert_)
        return -1;
    // The node's _id fills the low 16 bits and the reuse counter sits above it: _id 405 with
    // counter 2 gives 131477. This needs _id below 65536. The counter has 15 bits, so the result
    // is never negative and cannot be mistaken for -1.
    return int32_t(_id | (counter << 16));
}

TweenSeq& TweenSeq::Create() {
    TweenSeqPool& pool = TweenSeqPool::Get();
    TweenSeq* head = pool.Take(nullptr);
    if (!head) {
        engine::Log::Error("The tween sequence pool is full ({} nodes); the sequence is inert",
                           TweenSeq::kPoolSize);
        return pool.Inert();
    }
    return *head;
}

TweenSeq& TweenSeq::Create(TweenID& handle) {
    // Cancelling comes first so that, with a full pool, the old chain's nodes can be reclaimed for
    // the new one. If none can be had, the handle ends up holding -1.
    handle.Cancel();
    TweenSeq& sequence = Create();
    handle = TweenID(sequence.id());
    return sequence;
}

void TweenSeq::init(uint32_t id, uint32_t reuseCounter) {
    current = this;
    tween = -1;
    totalDelay = 0.0f;
    isJoin = false;
    _id = id;
    counter = reuseCounter;
    previous = nullptr;
}

void TweenSeq::reset() {
    previous = nullptr;
    tween = -1;
    totalDelay = 0.0f;
    isJoin = false;
}

// Answers 0 for an empty node and for an item the engine no longer finds. The time is read when
// the next item is added, so an item's time must be set before that.
float TweenSeq::Duration(const TweenSeq* node) {
    if (!node || node->tween < 0)
        return 0.0f;
    TweenEngine* tweens = TweenEngine::TryGet();
    const engine::Tween* item = tweens ? tweens->Lookup(node->tween) : nullptr;
    return item ? item->time() : 0.0f;
}

bool TweenSeq::Reserve(engine::Tween& item) {
    if (!inert_ && pool_) {
        // Marked so that the search for a free node cannot free this very chain.
        current->toggle = true;
        const bool free = pool_->HasFree();
        current->toggle = false;
        if (free)
            return true;
    }
    engine::Log::Error("The tween sequence pool is full ({} nodes); an item was refused",
                       TweenSeq::kPoolSize);
    // The item already belongs to the engine, so without this it would play on its own outside the
    // chain.
    TweenEngine::Get().Cancel(item.id());
    return false;
}

// Must be called on the head: the tail is found through its current, and the new node records it
// as its head.
TweenSeq& TweenSeq::addOn() {
    if (inert_ || !pool_)
        return *this;
    TweenSeq* last = current;
    last->toggle = true;
    TweenSeq* node = pool_->Take(this);
    last->toggle = false;
    if (!node) {
        engine::Log::Error("The tween sequence pool is full ({} nodes); the sequence cannot grow",
                           TweenSeq::kPoolSize);
        return *this;
    }
    node->previous = last;
    current = node;
    // The new tail starts from the running total, so a gap before one item also shifts the items
    // after it.
    node->totalDelay = last->totalDelay;
    node->debugIter = last->debugIter + 1;
    return *this;
}

TweenSeq& TweenSeq::append(float delay) {
    // A gap only raises the empty tail's delay; it uses no node and cannot be refused.
    current->totalDelay += delay;
    return *this;
}

TweenSeq& TweenSeq::append(engine::Tween& item) {
    if (!Reserve(item))
        return *this;
    TweenSeq* node = current;
    node->tween = item.id();
    const TweenSeq* before = node->previous;
    // The item starts where the previous one ends: after items of 1 s and 2 s, the third gets 0 +
    // 1 + 2 = 3 s. A joined predecessor adds nothing here, because join has already put the end
    // time into totalDelay.
    if (before && before->tween >= 0 && !before->isJoin)
        node->totalDelay += Duration(before);
    item.SetDelay(node->totalDelay);
    return addOn();
}

// A callback becomes a delayed call of 0 s, so it takes a node and can be refused like other
// items.
TweenSeq& TweenSeq::append(std::function<void()> callback) {
    return append(TweenEngine::Get().DelayedCall(nullptr, 0.0f, std::move(callback)));
}

TweenSeq& TweenSeq::append(std::function<void(const engine::TweenParam&)> callback,
                           engine::TweenParam argument) {
    return append(
        TweenEngine::Get().DelayedCall(nullptr, 0.0f, std::move(callback)).SetOnCompleteParam(argument));
}

TweenSeq& TweenSeq::append(engine::GameObject* object, std::function<void()> callback) {
    return append(TweenEngine::Get().DelayedCall(object, 0.0f, std::move(callback)));
}

TweenSeq& TweenSeq::append(engine::GameObject* object,
                           std::function<void(const engine::TweenParam&)> callback,
                           engine::TweenParam argument) {
    return append(
        TweenEngine::Get().DelayedCall(object, 0.0f, std::move(callback)).SetOnCompleteParam(argument));
}

// Unlike a plain gap, a section is an item of its own, so a later join can start together with it.
TweenSeq& TweenSeq::appendSection(float delay) {
    return append(TweenEngine::Get().DelayedCall(nullptr, delay, EmptySection()));
}

TweenSeq& TweenSeq::join(engine::Tween& item) {
    if (!Reserve(item))
        return *this;
    TweenSeq* node = current;
    node->tween = item.id();
    node->isJoin = true;
    const TweenSeq* appended = node->previous;
    // Steps over earlier joins, so several in a row all line up with the same appended item.
    while (appended && appended->isJoin)
        appended = appended->previous;
    // The running total moves to the appended item's end, while the joined item gets that item's
    // start. If the appended item starts at 1 s and lasts 2 s, the joined one is delayed 1 s and
    // the next append 3 s, however long the joined one lasts. A gap added just before the join is
    // overwritten.
    node->totalDelay = appended ? appended->totalDelay + Duration(appended) : 0.0f;
    item.SetDelay(appended ? appended->totalDelay : 0.0f);
    return addOn();
}

TweenSeq& TweenSeq::join(std::function<void()> callback) {
    return join(TweenEngine::Get().DelayedCall(nullptr, 0.0f, std::move(callback)));
}

TweenSeq& TweenSeq::join(std::function<void(const engine::TweenParam&)> callback,
                         engine::TweenParam argument) {
    return join(
        TweenEngine::Get().DelayedCall(nullptr, 0.0f, std::move(callback)).SetOnCompleteParam(argument));
}

TweenSeq& TweenSeq::join(engine::GameObject* object, std::function<void()> callback) {
    return join(TweenEngine::Get().DelayedCall(object, 0.0f, std::move(callback)));
}

TweenSeq& TweenSeq::join(engine::GameObject* object, std::function<void(const engine::TweenParam&)> callback,
                         engine::TweenParam argument) {
    return join(
        TweenEngine::Get().DelayedCall(object, 0.0f, std::move(callback)).SetOnCompleteParam(argument));
}

TweenSeq& TweenSeq::insert(engine::Tween& item) {
    if (!Reserve(item))
        return *this;
    TweenSeq* node = current;
    node->tween = item.id();
    const TweenSeq* before = node->previous;
    // The start stays local: the item receives it, but the node's totalDelay, which the next node
    // inherits, is left unchanged.
    float start = node->totalDelay;
    if (before && before->tween >= 0 && !before->isJoin)
        start += Duration(before);
    item.SetDelay(start);
    return addOn();
}

TweenSeq& TweenSeq::setScale(float factor) {
    if (inert_)
        return *this;
    timeScale = factor;
    TweenEngine* tweens = TweenEngine::TryGet();
    TweenSeq* node = current;
    // Walks from the tail back to the head; the limit of 500 is above the pool's 400 nodes, so a
    // whole chain fits. With factor 0.5, an item at 1 s lasting 2 s moves to 0.5 s and lasts 1 s.
    // Items added later keep their own times.
    for (int i = 0; node && i < 500; ++i, node = node->previous) {
        node->totalDelay *= factor;
        if (engine::Tween* item = tweens && node->tween >= 0 ? tweens->Lookup(node->tween) : nullptr) {
            if (item->time() != 0.0f)
                item->SetTime(item->time() * factor);
            item->SetDelay(item->delay() * factor);
        }
    }
    return addOn();
}

TweenSeq& TweenSeq::reverse() {
    return addOn();
}

// ---- Pool ----

TweenSeqPool::TweenSeqPool() {
    // Lets the engine cancel a sequence by its id. The callback holds this pool, so the destructor
    // has to withdraw it.
    TweenEngine::Get().SetSequenceCanceller([this](int32_t id) { Cancel(id); });
    for (TweenSeq& node : nodes_)
        node.pool_ = this;
    inert_.inert_ = true;
    inert_.current = &inert_;
}

TweenSeqPool::~TweenSeqPool() {
    if (TweenEngine* tweens = TweenEngine::TryGet())
        tweens->SetSequenceCanceller(nullptr);
}

TweenSeqPool& TweenSeqPool::Get() {
    return engine::Engine::Current().GetModule<TweenSeqPool>();
}

TweenSeq& TweenSeqPool::Inert() {
    // The inert node is shared, so delays that earlier callers added to it are cleared first.
    inert_.reset();
    inert_.current = &inert_;
    return inert_;
}

bool TweenSeqPool::Finished(const TweenSeq& head) const {
    // Tested before the frame, so a cancelled chain can be reclaimed even in the frame it was
    // made.
    if (head.cancelled_)
        return true;
    // A chain made in this frame may still be waiting for its first item and would otherwise look
    // finished.
    if (head.createdFrame_ >= engine::Engine::Current().time().frameCount)
        return false;
    TweenEngine* tweens = TweenEngine::TryGet();
    for (const TweenSeq* node = head.current; node; node = node->previous) {
        if (node->toggle)
            return false;
        if (node->tween >= 0 && tweens && tweens->IsTweening(node->tween))
            return false;
    }
    return true;
}

void TweenSeqPool::FreeFinishedChains() {
    for (TweenSeq& head : nodes_) {
        if (!head.inUse_ || head.head_ != &head || !Finished(head))
            continue;
        TweenSeq* node = head.current;
        while (node) {
            // Read before reset clears previous; otherwise the walk would end after one node and
            // leave the rest in use.
            TweenSeq* before = node->previous;
            node->inUse_ = false;
            node->cancelled_ = false;
            node->head_ = nullptr;
            node->reset();
            node->current = nullptr;
            node = before;
        }
    }
}

// Finished chains are swept only when no node is free, so ended chains can stay marked in use for
// a while, and inUseCount includes them.
bool TweenSeqPool::HasFree() {
    for (const TweenSeq& node : nodes_)
        if (!node.inUse_ && !node.toggle)
            return true;
    FreeFinishedChains();
    for (const TweenSeq& node : nodes_)
        if (!node.inUse_ && !node.toggle)
            return true;
    return false;
}

TweenSeq* TweenSeqPool::Take(TweenSeq* head) {
    if (!HasFree())
        return nullptr;
    const uint32_t base = uint32_t(TweenEngine::Get().sequenceIdBase());
    for (size_t i = 0; i < nodes_.size(); ++i) {
        TweenSeq& node = nodes_[i];
        if (node.inUse_ || node.toggle)
            continue;
        // The counter moves on with every node taken and wraps to 0 after 32767, so a slot that is
        // soon reused gets a different sequence id.
        node.init(uint32_t(i) + base, counter_);
        counter_ = (counter_ + 1) & kCounterMask;
        node.inUse_ = true;
        node.cancelled_ = false;
        node.head_ = head ? head : &node;
        node.timeScale = 1.0f;
        node.debugIter = 0;
        node.createdFrame_ = engine::Engine::Current().time().frameCount;
        return &node;
    }
    return nullptr;
}

void TweenSeqPool::Cancel(int32_t id) {
    // Undoes the packing done by id(): if the base were 400, id 131477 would give 405 and so slot
    // 5.
    const int32_t index = (id & 0xFFFF) - TweenEngine::Get().sequenceIdBase();
    if (index < 0 || index >= TweenSeq::kPoolSize)
        return;
    TweenSeq& head = nodes_[size_t(index)];
    // The whole id must match, so a handle from an earlier use of the slot does not cancel the
    // chain that holds it now.
    if (!head.inUse_ || head.head_ != &head || head.id() != id)
        return;
    TweenEngine& tweens = TweenEngine::Get();
    int walked = 0;
    for (TweenSeq* node = head.current; node && walked < TweenSeq::kPoolSize; node = node->previous, ++walked)
        if (node->tween >= 0)
            tweens.Cancel(node->tween);
    // The nodes stay in use until the next sweep finds this mark.
    head.cancelled_ = true;
}

int TweenSeqPool::inUseCount() const {
    int count = 0;
    for (const TweenSeq& node : nodes_)
        count += node.inUse_ ? 1 : 0;
    return count;
}
