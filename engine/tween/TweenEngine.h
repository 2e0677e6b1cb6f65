#pragma once
// The per-engine tween engine: a fixed table of tween slots named by ids, the once-per-frame tween
// pass, per-object cancellation, the shared holder object and the manual (stop-motion) clock.

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <memory_resource>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class TweenEngine final : public EngineModule {
public:
    static constexpr int kDefaultCapacity = 16384;
    // Sequence ids put capacity + pool index in their low 16 bits, so the table stays below that.
    static constexpr int kMaxCapacity = 65536 - 1024;
    // The manual clock's interval and step: 0.1 s.
    static constexpr int64_t kManualStepNs = 100'000'000;
    static constexpr const char* kHolderName = "~TweenHolder";

    explicit TweenEngine(int capacity = kDefaultCapacity);
    ~TweenEngine() override;
    void Shutdown() override;

    // The current engine's tween engine, made on first use.
    static TweenEngine& Get();
    // The current engine's tween engine if one was made (queries use this, so they make nothing).
    static TweenEngine* TryGet();

    int capacity() const { return capacity_; }
    int liveCount() const { return liveCount_; }

    // Value tweens attached to the object (1 s unless the caller sets another time).
    Tween& Value(GameObject* object, float from, float to, float time = 1.0f);
    Tween& Value(GameObject* object, Vector2 from, Vector2 to, float time = 1.0f);
    Tween& Value(GameObject* object, Vector3 from, Vector3 to, float time = 1.0f);
    Tween& Value(GameObject* object, Color from, Color to, float time = 1.0f);
    // Transform tweens: absolute targets, the start read when the delay has passed. Axis -1 is the
    // whole vector, 0..2 one component. Scale is always local.
    Tween& Move(Transform* target, Vector3 to, float time, bool local = false);
    Tween& MoveAxis(Transform* target, int axis, float to, float time, bool local = false);
    Tween& Rotate(Transform* target, Vector3 euler, float time, bool local = false);
    Tween& RotateAxis(Transform* target, int axis, float degrees, float time, bool local = false);
    Tween& Scale(Transform* target, Vector3 to, float time);
    Tween& ScaleAxis(Transform* target, int axis, float to, float time);
    // Turns by `degrees` about the axis, in world space or the transform's own.
    Tween& RotateAround(Transform* target, Vector3 axis, float degrees, float time, bool local = false);
    // Completes after `delay` seconds (0 or less: in the next pass).
    Tween& DelayedCall(GameObject* object, float delay, TweenCallback<void()> callback);
    Tween& DelayedCall(GameObject* object, float delay, TweenCallback<void(const TweenParam&)> callback);
    // Follow tweens run until cancelled. maxSpeed <= 0 means no cap.
    Tween& FollowDamp(Transform* self, Transform* target, FollowProperty property, float smoothTime,
                      float maxSpeed);
    Tween& FollowLinear(Transform* self, Transform* target, FollowProperty property, float speed);
    Tween& FollowSpring(Transform* self, Transform* target, FollowProperty property, float smoothTime,
                        float maxSpeed, float friction, float accelRate);
    Tween& FollowBounceOut(Transform* self, Transform* target, FollowProperty property, float smoothTime,
                           float maxSpeed, float friction, float accelRate, float hitDamping);

    // The live tween the id names, or null (stale, empty, negative and sequence ids name nothing).
    Tween* Lookup(int32_t id);
    bool IsTweening(int32_t id) const;
    // Ends the tween without its completion; a sequence id goes to the sequence canceller.
    void Cancel(int32_t id);
    // Ends every tween attached to the object, without completion.
    void Cancel(GameObject* object);
    void Pause(int32_t id);
    void Resume(int32_t id);
    // Past its delay and not paused: shows exactly its end value (its start for a ping-pong); then
    // ends without completion in every case.
    void SkipToEnd(int32_t id);
    // passed = ratio × time, then one update step; no end or loop handling.
    void GoToRatio(Tween& tween, float ratio);
    // Sets the start, marks the tween initialised and runs one update step.
    void StartFrom(Tween& tween, Vector4 from);
    // One update step at once, with the frame's step for the tween's time mode.
    void UpdateStep(Tween& tween);

    // True when this frame's tween pass has run.
    bool HasFinishedThisFrame() const;
    int64_t lastPassFrame() const { return lastPassFrame_; }

    // While running, each pass gathers the unscaled delta; a pass in which a whole interval has
    // gathered steps manual tweens by the interval, every other pass by 0.
    void SetManualClockRunning(bool running);
    bool manualClockRunning() const { return manualRunning_; }
    float manualStep() const { return manualStep_; }

    // The persistent object that tweens without an owner attach to, made on first use.
    GameObject* Holder();

    bool IsSequenceId(int32_t id) const { return id >= 0 && (id & 0xFFFF) >= capacity_; }
    // Low 16 bits of the first sequence id.
    int32_t sequenceIdBase() const { return capacity_; }
    void SetSequenceCanceller(std::function<void(int32_t)> canceller) {
        sequenceCanceller_ = std::move(canceller);
    }

    // The tween pass; the frame loop runs it in its slot.
    void Pass();

private:
    struct LiveEntry {
        int32_t slot;
        int32_t id;
    };

    Tween& Allocate(TweenKind kind, GameObject* object, Transform* target);
    Tween& Inert();
    Tween& MakeTransformTween(TweenKind kind, Transform* target, int axis, Vector4 to, float time,
                              bool local);
    Tween& MakeFollow(Transform* self, Transform* target, FollowProperty property, FollowMode mode);
    void Release(Tween& tween);
    void Link(Tween& tween, GameObject* object);
    void Unlink(Tween& tween);
    void OnObjectRemoved(GameObject& object);

    // The update step; with leg handling it also ends legs, loops and completes (the pass).
    void Step(Tween& tween, float dt, bool legs);
    void StepFollow(Tween& tween, float dt);
    void StepFollowColor(Tween& tween, float dt);
    static Vector3 FollowStep(Tween& tween, Vector3 current, Vector3 goal, Vector3& velocity, float dt);
    // A colour tween on an object with a sprite renderer also colours it and the sprite renderers below.
    static void RecolourSprites(const Tween& tween, Vector4 value);
    void Initialise(Tween& tween);
    void Apply(Tween& tween, float ratio);
    Vector4 ReadProperty(const Tween& tween) const;
    static Vector3 ReadWhole(const Tween& tween);
    void WriteProperty(Tween& tween, Vector4 value);
    float StepFor(const Tween& tween) const;
    // Calls the tween's start or completion; false when the call threw (the tween is then cancelled).
    bool CallStart(Tween& tween, int32_t id);
    bool CallUpdate(Tween& tween, int32_t id);
    void ReportFailure(Tween& tween, int32_t id, const char* callback, const std::string& what);
    std::string DescribeObject(const Tween& tween) const;
    void CompactLive();

    friend class Tween;
    void Relink(Tween& tween, GameObject* object);

    Engine* engine_ = nullptr;
    int capacity_ = 0;
    int liveCount_ = 0;
    std::vector<Tween> slots_;
    std::vector<uint16_t> counters_;
    // Free slots, first freed first reused.
    std::vector<int32_t> freeRing_;
    size_t freeHead_ = 0;
    size_t freeCount_ = 0;
    std::vector<LiveEntry> live_;
    bool inPass_ = false;
    // Each object's first tween, its nodes from a pool kept for the engine's life: an object that
    // starts a tween after its last one ended (a gate's swing, a landing's squash) takes no allocation.
    std::pmr::unsynchronized_pool_resource byObjectNodes_;
    std::pmr::unordered_map<const GameObject*, int32_t> byObject_{&byObjectNodes_};
    Tween inert_;
    int64_t fullReportedFrame_ = -1;
    int64_t lastPassFrame_ = -1;

    bool manualRunning_ = false;
    int64_t manualGatheredNs_ = 0;
    float manualStep_ = 0.0f;

    Ref<GameObject> holder_;
    std::function<void(int32_t)> sequenceCanceller_;
    int passHandler_ = 0;
    int removalObserver_ = 0;
    // Marks the objects with tweens (and the holder), so that removing any other object costs nothing.
    uint8_t removalWatch_ = 0;
};

} // namespace engine
