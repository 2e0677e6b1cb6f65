#include "engine/core/Engine.h"

#include "engine/core/ComponentRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/LocalTime.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/RemovalPrefetch.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <cmath>
#include <csignal>

namespace engine {

namespace {
Engine* gCurrent = nullptr;
std::atomic<bool> gSignalled{false};

extern "C" void OnTerminationSignal(int) {
    gSignalled = true;
}

bool Before(const Component* a, const Component* b) {
    if (a->executionOrder() != b->executionOrder())
        return a->executionOrder() < b->executionOrder();
    return a->GetInstanceID() < b->GetInstanceID();
}
} // namespace

void CallbackList::Add(Component* component) {
    if (entries_.empty() || (entries_.back() && Before(entries_.back(), component))) {
        component->callbackSlots_[which_] = uint32_t(entries_.size());
        entries_.push_back(component);
        return;
    }
    Compact();
    auto at = std::upper_bound(entries_.begin(), entries_.end(), component, Before);
    const size_t slot = size_t(at - entries_.begin());
    entries_.insert(at, component);
    Renumber(slot);
}

void CallbackList::Remove(Component* component) {
    uint32_t& slot = component->callbackSlots_[which_];
    if (slot == Component::kNoSlot || slot >= entries_.size() || entries_[slot] != component)
        return;
    entries_[slot] = nullptr;
    slot = Component::kNoSlot;
    ++holes_;
}

void CallbackList::Compact() {
    if (holes_ == 0)
        return;
    size_t first = 0;
    while (first < entries_.size() && entries_[first])
        ++first;
    entries_.erase(std::remove(entries_.begin() + long(first), entries_.end(), nullptr), entries_.end());
    holes_ = 0;
    Renumber(first);
}

void CallbackList::Renumber(size_t from) {
    for (size_t i = from; i < entries_.size(); ++i)
        entries_[i]->callbackSlots_[which_] = uint32_t(i);
}

void CallbackList::Snapshot(std::vector<Component*>& out) {
    Compact();
    out.assign(entries_.begin(), entries_.end());
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    previous_ = gCurrent;
    gCurrent = this;
    clock_ = config_.fixedStepNs > 0 ? Clock::Fixed(config_.fixedStepNs) : Clock::Real();
    // Runs on a fixed step repeat exactly, dates included.
    LocalTime::Fix(config_.fixedStepNs > 0 ? std::optional(std::chrono::system_clock::time_point(
                                                 std::chrono::seconds(LocalTime::kFixedSeconds)))
                                           : std::nullopt);
    Random::InitState(config_.seed);
    Log::SetStampSource([this] {
        return std::pair<int64_t, double>{time_.frameCount, double(clock_->now()) / double(kNanosPerSecond)};
    });
    registry_ = std::make_unique<ComponentRegistry>();
    holder_ = std::make_shared<Scene>("DontDestroyOnLoad", "", true);
    holder_->loaded_ = true;
    // The removal lists keep their storage from round to round; sized now, the first objects a run
    // destroys in play (a spawn effect fading out) cost no allocation either.
    constexpr size_t kRemovalLists = 64;
    destroyQueue_.reserve(kRemovalLists);
    destroySpare_.reserve(kRemovalLists);
    graveyard_.reserve(kRemovalLists);
    openLists_.reserve(kRemovalLists);
    gSignalled = false;
    std::signal(SIGINT, OnTerminationSignal);
    std::signal(SIGTERM, OnTerminationSignal);
}

Engine::~Engine() {
    Shutdown();
    window_.reset();
    Log::SetStampSource(nullptr);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (gCurrent == this)
        gCurrent = previous_;
}

Engine& Engine::Current() {
    if (!gCurrent)
        throw std::logic_error("No engine is running");
    return *gCurrent;
}

Engine* Engine::TryCurrent() {
    return gCurrent;
}

bool Engine::OpenWindow() {
    if (window_)
        return true;
    window_ = Window::Open(config_.windowWidth, config_.windowHeight, config_.fullscreen);
    return window_ != nullptr;
}

bool Engine::quitRequested() const {
    return quitRequested_ || gSignalled;
}

int Engine::AddSlotHandler(FrameSlot slot, SlotHandler handler) {
    int id = nextHandlerId_++;
    slots_[static_cast<size_t>(slot)].push_back({id, std::move(handler)});
    return id;
}

void Engine::RemoveSlotHandler(FrameSlot slot, int id) {
    auto& list = slots_[static_cast<size_t>(slot)];
    list.erase(std::remove_if(list.begin(), list.end(), [id](const SlotEntry& e) { return e.id == id; }),
               list.end());
}

int Engine::AddRemovalObserver(std::function<void(GameObject&)> observer, uint8_t watch) {
    int id = nextHandlerId_++;
    removalObservers_.push_back({id, std::move(observer), watch});
    ObserversChanged();
    return id;
}

void Engine::RemoveRemovalObserver(int id) {
    std::erase_if(removalObservers_, [id](const Observer& o) { return o.id == id; });
    ObserversChanged();
}

void Engine::ObserversChanged() {
    ++observerVersion_;
    unwatchedObservers_ = 0;
    watchedObservers_ = 0;
    for (const Observer& observer : removalObservers_) {
        if (observer.watch == 0)
            ++unwatchedObservers_;
        watchedObservers_ |= observer.watch;
    }
    // Observers come and go with modules, at start-up and loads: copy the list for the outermost
    // removal now, so that the first removal in play does not. A removal telling them keeps its copy.
    if (observerDepth_ == 0) {
        if (observerCopies_.empty())
            observerCopies_.emplace_back();
        observerCopies_.front().observers = removalObservers_;
        observerCopies_.front().version = observerVersion_;
    }
}

uint8_t Engine::NewRemovalWatch() {
    if (nextWatch_ == 0)
        throw std::logic_error("Every removal watch of the engine is taken");
    const uint8_t watch = nextWatch_;
    nextWatch_ = uint8_t(nextWatch_ << 1);
    return watch;
}

void Engine::Broadcast(const char* callback, const std::function<void(Component&)>& call) {
    std::vector<Component*> all;
    allList_.Snapshot(all);
    ++walkDepth_;
    for (Component* component : all) {
        if (component->removed() || !component->isActiveAndEnabled())
            continue;
        try {
            call(*component);
        } catch (const std::exception& error) {
            EngineInternals::ReportCallbackException(*component, callback, &error);
        }
    }
    --walkDepth_;
    CollectGraveyard();
}

void Engine::RunSlot(FrameSlot slot) {
    auto& list = slots_[static_cast<size_t>(slot)];
    if (list.empty())
        return;
    for (size_t i = 0; i < list.size(); ++i) {
        try {
            list[i].handler();
        } catch (const std::exception& error) {
            Log::Error("Frame slot {} threw: {}", static_cast<int>(slot), error.what());
        }
    }
}

void Engine::RunPhase(CallbackList& list, uint8_t bit, const char* name) {
    if (list.size() == 0)
        return;
    std::vector<Component*> snapshot;
    snapshot.swap(snapshot_);
    list.Snapshot(snapshot);
    ++walkDepth_;
    void (Component::*method)() = bit == kFixedUpdateBit ? &Component::FixedUpdate
                                  : bit == kUpdateBit    ? &Component::Update
                                                         : &Component::LateUpdate;
    for (Component* component : snapshot) {
        if (component->removed() || !component->enabledState_ || !component->started_)
            continue;
        EngineInternals::InvokeSafely(*component, name, method);
    }
    --walkDepth_;
    snapshot.clear();
    snapshot_.swap(snapshot);
    CollectGraveyard();
}

namespace {

// The storage of the last run of starts, handed back to the pending list for the next, so that the
// first enabling of a component (a pooled effect shown for the first time) allocates nothing once
// the list has grown. A run inside a run finds it taken and makes do with an empty list. Each of the
// two lists has room for a few objects' components from its first run on, so that the small runs of
// play never grow it.
constexpr size_t kStartRunRoom = 64;

std::vector<std::shared_ptr<Component>>& SpareStartRun() {
    static std::vector<std::shared_ptr<Component>> spare;
    return spare;
}

} // namespace

void Engine::RunPendingStarts() {
    if (pendingStart_.empty())
        return;
    auto pending = std::move(pendingStart_);
    pendingStart_ = std::move(SpareStartRun());
    pendingStart_.clear();
    if (pendingStart_.capacity() < kStartRunRoom)
        pendingStart_.reserve(kStartRunRoom);
    ++walkDepth_;
    for (auto& component : pending) {
        component->pendingStart_ = false;
        if (component->removed() || component->started_)
            continue;
        bool marked = component->marked();
        for (GameObject* object = component->gameObject_; object && !marked; object = object->parent_)
            marked = object->marked();
        if (marked || !component->enabledState_)
            continue;
        component->started_ = true;
        EngineInternals::InvokeSafely(*component, "Start", &Component::Start);
    }
    --walkDepth_;
    pending.clear();
    if (pending.capacity() > SpareStartRun().capacity())
        SpareStartRun() = std::move(pending);
    CollectGraveyard();
}

void Engine::RunFixedSteps() {
    if (time_.timeScale <= 0.0f) {
        time_.fixedAccumulatorNs = 0;
        return;
    }
    time_.fixedAccumulatorNs += time_.deltaNs;
    int64_t maxSteps = std::max<int64_t>(1, time_.maximumDeltaNs / time_.fixedDeltaNs);
    int64_t steps = 0;
    int64_t savedDelta = time_.deltaNs;
    while (time_.fixedAccumulatorNs >= time_.fixedDeltaNs && steps < maxSteps) {
        time_.fixedAccumulatorNs -= time_.fixedDeltaNs;
        time_.fixedTimeNs += time_.fixedDeltaNs;
        ++steps;
        time_.inFixedStep = true;
        time_.deltaNs = time_.fixedDeltaNs;
        RunSlot(FrameSlot::FixedStepTasks);
        RunPhase(fixedList_, kFixedUpdateBit, "FixedUpdate");
        RunSlot(FrameSlot::RigidBodies);
        time_.inFixedStep = false;
        time_.deltaNs = savedDelta;
    }
    // What the step cap left over is dropped, so a long stall does not replay as a burst.
    if (steps == maxSteps && time_.fixedAccumulatorNs >= time_.fixedDeltaNs)
        time_.fixedAccumulatorNs %= time_.fixedDeltaNs;
}

void Engine::Step() {
    inFrame_ = true;
    // 1. Clock.
    int64_t passed = clock_->Advance();
    ++time_.frameCount;
    time_.unscaledDeltaNs = std::min(passed, time_.maximumDeltaNs);
    time_.deltaNs =
        static_cast<int64_t>(std::nearbyint(double(time_.unscaledDeltaNs) * double(time_.timeScale)));
    time_.unscaledTimeNs += time_.unscaledDeltaNs;
    time_.timeNs += time_.deltaNs;
    // 2. Input.
    RunSlot(FrameSlot::InputPoll);
    // 3. Fixed steps.
    RunFixedSteps();
    // 4. Contacts.
    RunSlot(FrameSlot::Contacts);
    // 5. Update.
    RunSlot(FrameSlot::UpdateTasks);
    RunPendingStarts();
    RunPhase(updateList_, kUpdateBit, "Update");
    RunSlot(FrameSlot::CharacterControllers);
    RunSlot(FrameSlot::TweenPass);
    // 6. Late.
    RunSlot(FrameSlot::LateTasks);
    RunPhase(lateList_, kLateUpdateBit, "LateUpdate");
    RunSlot(FrameSlot::AfterLateUpdate);
    // 7. Destruction, then scene operations.
    ProcessDestroyQueue();
    SceneManager::Advance();
    ProcessDestroyQueue();
    // 8. Render.
    if (window_)
        window_->BeginFrame();
    RunSlot(FrameSlot::Render);
    if (window_)
        window_->EndFrame();
    // 9. End of frame.
    RunSlot(FrameSlot::EndOfFrameTasks);
    CollectGraveyard();
    PlayTrace::EndFrame();
    inFrame_ = false;
}

void Engine::ProcessDestroyQueue() {
    // A Destroy made while removing joins this step.
    while (!destroyQueue_.empty()) {
        // The queue's storage goes back for the next round: a large block freed here would make the
        // allocator sort every small free block it holds, once per round.
        std::vector<std::shared_ptr<Object>> queue;
        queue.swap(destroyQueue_);
        destroyQueue_.swap(destroySpare_);
        for (size_t i = 0; i < queue.size(); ++i) {
            removal::PrefetchAhead(queue, i);
            auto& object = queue[i];
            if (object->removed())
                continue;
            if (object->kind() == Object::Kind::GameObject)
                EngineInternals::RemoveHeldObject(static_cast<GameObject&>(*object));
            else if (object->kind() == Object::Kind::Component)
                EngineInternals::RemoveComponent(static_cast<Component&>(*object));
        }
        queue.clear();
        if (destroySpare_.capacity() < queue.capacity())
            destroySpare_.swap(queue);
    }
    CollectGraveyard();
}

void Engine::CollectGraveyard() {
    if (walkDepth_ > 0)
        return;
    if (!openLists_.empty()) {
        // By index and cleared after, so that the list keeps its storage (a walk that leaves a hole
        // in a list is common in play and must not allocate). Each owner is let go from a local, so
        // that one freed here may open a list again: that entry is closed in the same pass.
        for (size_t i = 0; i < openLists_.size(); ++i) {
            openLists_[i].list->Close();
            std::shared_ptr<Object> owner = std::move(openLists_[i].owner);
        }
        openLists_.clear();
    }
    if (graveyard_.empty())
        return;
    // Freeing may run destructors that queue more garbage: swap first.
    std::vector<std::shared_ptr<Object>> dead;
    dead.swap(graveyard_);
    for (size_t i = 0; i < dead.size(); ++i) {
        removal::PrefetchAhead(dead, i);
        dead[i].reset();
    }
    dead.clear();
    // The list's storage is kept for the next removal: freeing a large block makes the allocator sort
    // every small free block it holds, which would cost a scene unload a third of its time again.
    if (graveyard_.empty())
        graveyard_.swap(dead);
}

int64_t Engine::Run(int64_t maxFrames) {
    int64_t frames = 0;
    while (!quitRequested()) {
        if (window_ && !window_->PumpEvents())
            RequestQuit();
        if (quitRequested())
            break;
        Step();
        ++frames;
        if (maxFrames > 0 && frames >= maxFrames)
            break;
        if (!clock_->isFixed() && window_)
            clock_->Pace(time_.targetFrameRate > 0 ? time_.targetFrameRate : 60);
    }
    return frames;
}

void Engine::Shutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    Broadcast("OnApplicationQuit", [](Component& component) { component.OnApplicationQuit(); });
    auto scenes = scenes_;
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        Scene& scene = **it;
        EngineInternals::RemoveRoots(scene);
        EngineInternals::MarkSceneRemoved(scene);
    }
    scenes_.clear();
    activeScene_ = nullptr;
    EngineInternals::RemoveRoots(*holder_);
    ProcessDestroyQueue();
    pendingStart_.clear();
    CollectGraveyard();
    for (auto it = moduleOrder_.rbegin(); it != moduleOrder_.rend(); ++it)
        (*it)->Shutdown();
    while (!moduleOrder_.empty())
        moduleOrder_.pop_back();
    modules_.clear();
    CollectGraveyard();
}

} // namespace engine
