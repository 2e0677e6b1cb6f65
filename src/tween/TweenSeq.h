#pragma once
// A chain of tweens placed by delays fixed when each is added: items appended one after another,
// joined to start with the last appended one, inserted, or separated by gaps and timed sections.
// The user holds the head node; the nodes come from a pool of 400 per engine.

#include "tween/TweenID.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

#include <array>
#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
}

class TweenSeqPool;

class TweenSeq {
public:
    static constexpr int kPoolSize = 400;

    TweenSeq* previous = nullptr;
    // On the head: the last node of the chain, always empty, which receives the next item.
    TweenSeq* current = nullptr;
    // The id of this node's item; -1 while the node is empty.
    int32_t tween = -1;
    float totalDelay = 0.0f;
    float timeScale = 1.0f;
    int debugIter = 0;
    uint32_t counter = 0;
    bool isJoin = false;
    // Set only while the node is being extended.
    bool toggle = false;
    // Pool index + the tween table's capacity, so sequence ids never collide with tween ids.
    uint32_t _id = 0;

    // The sequence's id; -1 for the inert chain answered when the pool is empty.
    int32_t id() const;

    // A chain from the pool (an inert one, with an error, when the pool is empty).
    static TweenSeq& Create();
    // Cancels what the handle held, then binds the new chain to it.
    static TweenSeq& Create(TweenID& handle);

    void init(uint32_t id, uint32_t counter);
    void reset();

    TweenSeq& append(float delay);
    TweenSeq& append(engine::Tween& item);
    TweenSeq& append(std::function<void()> callback);
    TweenSeq& append(std::function<void(const engine::TweenParam&)> callback, engine::TweenParam argument);
    TweenSeq& append(engine::GameObject* object, std::function<void()> callback);
    TweenSeq& append(engine::GameObject* object, std::function<void(const engine::TweenParam&)> callback,
                     engine::TweenParam argument);
    TweenSeq& appendSection(float delay);
    TweenSeq& join(engine::Tween& item);
    TweenSeq& join(std::function<void()> callback);
    TweenSeq& join(std::function<void(const engine::TweenParam&)> callback, engine::TweenParam argument);
    TweenSeq& join(engine::GameObject* object, std::function<void()> callback);
    TweenSeq& join(engine::GameObject* object, std::function<void(const engine::TweenParam&)> callback,
                   engine::TweenParam argument);
    TweenSeq& insert(engine::Tween& item);
    TweenSeq& setScale(float factor);
    // Adds an empty node only: nothing is reversed.
    TweenSeq& reverse();
    TweenSeq& addOn();

private:
    friend class TweenSeqPool;

    // False (with the item refused) when no node is left for the chain to grow.
    bool Reserve(engine::Tween& item);
    static float Duration(const TweenSeq* node);

    TweenSeqPool* pool_ = nullptr;
    TweenSeq* head_ = nullptr;
    int64_t createdFrame_ = 0;
    bool inUse_ = false;
    bool cancelled_ = false;
    bool inert_ = false;
};

// The per-engine pool of sequence nodes. A chain keeps its nodes until all its items have ended
// (from the frame after it was made) or it was cancelled; then they are freed together.
class TweenSeqPool final : public engine::EngineModule {
public:
    TweenSeqPool();
    ~TweenSeqPool() override;

    static TweenSeqPool& Get();

    // A fresh node for the chain of `head` (itself a new head when null), or null when none is left.
    TweenSeq* Take(TweenSeq* head);
    bool HasFree();
    TweenSeq& Inert();
    void Cancel(int32_t id);
    int inUseCount() const;

private:
    void FreeFinishedChains();
    bool Finished(const TweenSeq& head) const;

    std::array<TweenSeq, TweenSeq::kPoolSize> nodes_;
    TweenSeq inert_;
    uint32_t counter_ = 0;
};
