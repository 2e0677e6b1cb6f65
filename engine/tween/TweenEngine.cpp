#include "engine/tween/TweenEngine.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace engine {

namespace {

constexpr uint16_t kCounterMask = 0x7FFF;

float Seconds(int64_t ns) {
    return float(double(ns) / double(kNanosPerSecond));
}

int ClampCapacity(int capacity) {
    return std::clamp(capacity, 1, TweenEngine::kMaxCapacity);
}

// Puts every field back to its default, keeping the slot's place in the table.
void ResetTween(Tween& tween) {
    tween.~Tween();
    new (&tween) Tween();
}

} // namespace

TweenEngine::TweenEngine(int capacity)
    : engine_(&Engine::Current()), capacity_(ClampCapacity(capacity)), slots_(size_t(capacity_)),
      counters_(size_t(capacity_), 0), freeRing_(size_t(capacity_)) {
    std::iota(freeRing_.begin(), freeRing_.end(), 0);
    freeCount_ = freeRing_.size();
    live_.reserve(size_t(capacity_) * 2);
    // No more objects than tweens, so the table never grows in play.
    byObject_.reserve(size_t(capacity_));
    for (int i = 0; i < capacity_; ++i) {
        slots_[size_t(i)].owner_ = this;
        slots_[size_t(i)].slot_ = i;
    }
    inert_.owner_ = this;
    passHandler_ = engine_->AddSlotHandler(FrameSlot::TweenPass, [this] { Pass(); });
    removalWatch_ = engine_->NewRemovalWatch();
    removalObserver_ =
        engine_->AddRemovalObserver([this](GameObject& object) { OnObjectRemoved(object); }, removalWatch_);
}

TweenEngine::~TweenEngine() {
    engine_->RemoveSlotHandler(FrameSlot::TweenPass, passHandler_);
    engine_->RemoveRemovalObserver(removalObserver_);
}

void TweenEngine::Shutdown() {
    for (Tween& tween : slots_)
        if (tween.id_ >= 0)
            Release(tween);
    live_.clear();
    byObject_.clear();
    Inert();
    holder_ = nullptr;
    sequenceCanceller_ = nullptr;
    manualRunning_ = false;
}

TweenEngine& TweenEngine::Get() {
    return Engine::Current().GetModule<TweenEngine>();
}

TweenEngine* TweenEngine::TryGet() {
    Engine* engine = Engine::TryCurrent();
    return engine ? engine->FindModule<TweenEngine>() : nullptr;
}

// ---- Slots and objects ----

Tween& TweenEngine::Inert() {
    ResetTween(inert_);
    inert_.owner_ = this;
    return inert_;
}

Tween& TweenEngine::Allocate(TweenKind kind, GameObject* object, Transform* target) {
    if (!object)
        object = Holder();
    object->CheckAlive();
    if (freeCount_ == 0) {
        if (fullReportedFrame_ != engine_->time().frameCount) {
            fullReportedFrame_ = engine_->time().frameCount;
            Log::Error("The tween table is full ({} tweens); a tween on \"{}\" was not started", capacity_,
                       object->name);
        }
        return Inert();
    }
    const int32_t slot = freeRing_[freeHead_];
    freeHead_ = (freeHead_ + 1) % freeRing_.size();
    --freeCount_;
    counters_[size_t(slot)] = uint16_t((counters_[size_t(slot)] + 1) & kCounterMask);
    Tween& tween = slots_[size_t(slot)];
    tween.id_ = int32_t(uint32_t(counters_[size_t(slot)]) << 16) | slot;
    tween.kind_ = kind;
    if (target)
        tween.target_ = KeepAlive(target);
    Link(tween, object);
    live_.push_back({slot, tween.id_});
    ++liveCount_;
    if (!inPass_ && live_.size() > size_t(capacity_) * 2)
        CompactLive();
    return tween;
}

void TweenEngine::Release(Tween& tween) {
    Unlink(tween);
    const int32_t slot = tween.slot_;
    ResetTween(tween);
    tween.owner_ = this;
    tween.slot_ = slot;
    freeRing_[(freeHead_ + freeCount_) % freeRing_.size()] = slot;
    ++freeCount_;
    --liveCount_;
}

void TweenEngine::Link(Tween& tween, GameObject* object) {
    tween.object_ = object;
    if (object)
        object->WatchRemoval(removalWatch_);
    auto [it, inserted] = byObject_.try_emplace(object, -1);
    tween.objectPrev_ = -1;
    tween.objectNext_ = it->second;
    if (it->second >= 0)
        slots_[size_t(it->second)].objectPrev_ = tween.slot_;
    it->second = tween.slot_;
}

void TweenEngine::Unlink(Tween& tween) {
    if (!tween.object_)
        return;
    if (tween.objectPrev_ >= 0) {
        slots_[size_t(tween.objectPrev_)].objectNext_ = tween.objectNext_;
    } else if (auto it = byObject_.find(tween.object_); it != byObject_.end()) {
        if (tween.objectNext_ >= 0)
            it->second = tween.objectNext_;
        else
            byObject_.erase(it);
    }
    if (tween.objectNext_ >= 0)
        slots_[size_t(tween.objectNext_)].objectPrev_ = tween.objectPrev_;
    tween.object_ = nullptr;
    tween.objectPrev_ = tween.objectNext_ = -1;
}

void TweenEngine::Relink(Tween& tween, GameObject* object) {
    object->CheckAlive();
    Unlink(tween);
    Link(tween, object);
}

void TweenEngine::OnObjectRemoved(GameObject& object) {
    Cancel(&object);
    if (holder_.Identity() == &object)
        holder_ = nullptr;
}

GameObject* TweenEngine::Holder() {
    if (GameObject* holder = holder_.Get())
        return holder;
    GameObject* holder = GameObject::Create(kHolderName);
    SceneManager::MarkPersistent(holder);
    holder->WatchRemoval(removalWatch_);
    holder_ = holder;
    return holder;
}

std::string TweenEngine::DescribeObject(const Tween& tween) const {
    return tween.object_ ? tween.object_->name : std::string("(none)");
}

void TweenEngine::CompactLive() {
    std::erase_if(live_,
                  [this](const LiveEntry& entry) { return slots_[size_t(entry.slot)].id_ != entry.id; });
}

// ---- Creation ----

Tween& TweenEngine::Value(GameObject* object, float from, float to, float time) {
    Tween& tween = Allocate(TweenKind::Value, object, nullptr);
    tween.from_ = {from, 0, 0, 0};
    tween.to_ = {to, 0, 0, 0};
    return tween.SetTime(time);
}

Tween& TweenEngine::Value(GameObject* object, Vector2 from, Vector2 to, float time) {
    Tween& tween = Allocate(TweenKind::Vector2Value, object, nullptr);
    tween.from_ = {from.x, from.y, 0, 0};
    tween.to_ = {to.x, to.y, 0, 0};
    return tween.SetTime(time);
}

Tween& TweenEngine::Value(GameObject* object, Vector3 from, Vector3 to, float time) {
    Tween& tween = Allocate(TweenKind::Vector3Value, object, nullptr);
    tween.from_ = Vector4(from);
    tween.to_ = Vector4(to);
    return tween.SetTime(time);
}

Tween& TweenEngine::Value(GameObject* object, Color from, Color to, float time) {
    Tween& tween = Allocate(TweenKind::ColorValue, object, nullptr);
    tween.from_ = {from.r, from.g, from.b, from.a};
    tween.to_ = {to.r, to.g, to.b, to.a};
    return tween.SetTime(time);
}

Tween& TweenEngine::MakeTransformTween(TweenKind kind, Transform* target, int axis, Vector4 to, float time,
                                       bool local) {
    Tween& tween = Allocate(kind, target->gameObject(), target);
    tween.axis_ = int8_t(axis >= 0 && axis <= 2 ? axis : -1);
    tween.local_ = local;
    tween.to_ = to;
    return tween.SetTime(time);
}

Tween& TweenEngine::Move(Transform* target, Vector3 to, float time, bool local) {
    return MakeTransformTween(TweenKind::Position, target, -1, Vector4(to), time, local);
}

Tween& TweenEngine::MoveAxis(Transform* target, int axis, float to, float time, bool local) {
    return MakeTransformTween(TweenKind::Position, target, axis, {to, 0, 0, 0}, time, local);
}

Tween& TweenEngine::Rotate(Transform* target, Vector3 euler, float time, bool local) {
    return MakeTransformTween(TweenKind::EulerAngles, target, -1, Vector4(euler), time, local);
}

Tween& TweenEngine::RotateAxis(Transform* target, int axis, float degrees, float time, bool local) {
    return MakeTransformTween(TweenKind::EulerAngles, target, axis, {degrees, 0, 0, 0}, time, local);
}

Tween& TweenEngine::Scale(Transform* target, Vector3 to, float time) {
    return MakeTransformTween(TweenKind::Scale, target, -1, Vector4(to), time, true);
}

Tween& TweenEngine::ScaleAxis(Transform* target, int axis, float to, float time) {
    return MakeTransformTween(TweenKind::Scale, target, axis, {to, 0, 0, 0}, time, true);
}

Tween& TweenEngine::RotateAround(Transform* target, Vector3 axis, float degrees, float time, bool local) {
    Tween& tween = MakeTransformTween(TweenKind::RotateAround, target, -1, {degrees, 0, 0, 0}, time, local);
    tween.rotateAxis_ = axis;
    return tween;
}

Tween& TweenEngine::DelayedCall(GameObject* object, float delay, TweenCallback<void()> callback) {
    Tween& tween = Allocate(TweenKind::DelayedCall, object, nullptr);
    tween.SetTime(std::isfinite(delay) ? std::max(delay, 0.0f) : delay);
    tween.onComplete_.emplace<1>(std::move(callback));
    return tween;
}

Tween& TweenEngine::DelayedCall(GameObject* object, float delay,
                                TweenCallback<void(const TweenParam&)> callback) {
    Tween& tween = Allocate(TweenKind::DelayedCall, object, nullptr);
    tween.SetTime(std::isfinite(delay) ? std::max(delay, 0.0f) : delay);
    tween.onComplete_.emplace<2>(std::move(callback));
    return tween;
}

Tween& TweenEngine::MakeFollow(Transform* self, Transform* target, FollowProperty property, FollowMode mode) {
    Tween& tween = Allocate(TweenKind::Follow, self->gameObject(), self);
    if (tween.id_ < 0)
        return tween;
    target->CheckAlive();
    tween.followTarget_ = KeepAlive(target);
    tween.followProperty_ = property;
    tween.followMode_ = mode;
    return tween;
}

Tween& TweenEngine::FollowDamp(Transform* self, Transform* target, FollowProperty property, float smoothTime,
                               float maxSpeed) {
    Tween& tween = MakeFollow(self, target, property, FollowMode::Damp);
    tween.smoothTime_ = smoothTime;
    tween.maxSpeed_ = maxSpeed;
    return tween;
}

Tween& TweenEngine::FollowLinear(Transform* self, Transform* target, FollowProperty property, float speed) {
    Tween& tween = MakeFollow(self, target, property, FollowMode::Linear);
    tween.speed_ = speed;
    return tween;
}

Tween& TweenEngine::FollowSpring(Transform* self, Transform* target, FollowProperty property,
                                 float smoothTime, float maxSpeed, float friction, float accelRate) {
    Tween& tween = MakeFollow(self, target, property, FollowMode::Spring);
    tween.smoothTime_ = smoothTime;
    tween.maxSpeed_ = maxSpeed;
    tween.friction_ = friction;
    tween.accelRate_ = accelRate;
    return tween;
}

Tween& TweenEngine::FollowBounceOut(Transform* self, Transform* target, FollowProperty property,
                                    float smoothTime, float maxSpeed, float friction, float accelRate,
                                    float hitDamping) {
    Tween& tween = FollowSpring(self, target, property, smoothTime, maxSpeed, friction, accelRate);
    tween.followMode_ = FollowMode::BounceOut;
    tween.hitDamping_ = hitDamping;
    return tween;
}

// ---- Ids ----

Tween* TweenEngine::Lookup(int32_t id) {
    if (id < 0)
        return nullptr;
    const int32_t slot = id & 0xFFFF;
    if (slot >= capacity_)
        return nullptr;
    Tween& tween = slots_[size_t(slot)];
    return tween.id_ == id ? &tween : nullptr;
}

bool TweenEngine::IsTweening(int32_t id) const {
    return const_cast<TweenEngine*>(this)->Lookup(id) != nullptr;
}

void TweenEngine::Cancel(int32_t id) {
    if (IsSequenceId(id)) {
        if (sequenceCanceller_)
            sequenceCanceller_(id);
        return;
    }
    if (Tween* tween = Lookup(id))
        Release(*tween);
}

void TweenEngine::Cancel(GameObject* object) {
    if (!object)
        return;
    for (auto it = byObject_.find(object); it != byObject_.end(); it = byObject_.find(object))
        Release(slots_[size_t(it->second)]);
}

void TweenEngine::Pause(int32_t id) {
    Tween* tween = Lookup(id);
    if (tween && tween->direction_ != 0) {
        tween->lastDirection_ = tween->direction_;
        tween->direction_ = 0;
    }
}

void TweenEngine::Resume(int32_t id) {
    if (Tween* tween = Lookup(id))
        tween->direction_ = tween->lastDirection_;
}

void TweenEngine::SkipToEnd(int32_t id) {
    Tween* tween = Lookup(id);
    if (!tween)
        return;
    if (tween->delay_ <= 0.0f && tween->direction_ != 0 && tween->kind_ != TweenKind::Follow) {
        if (!tween->initialised_)
            Initialise(*tween);
        if (tween->target_ && tween->target_->removed()) {
            Release(*tween);
            return;
        }
        Apply(*tween, tween->loopType_ == TweenLoop::PingPong ? 0.0f : 1.0f);
        if (!CallUpdate(*tween, id))
            return;
    }
    if (tween->id_ == id)
        Release(*tween);
}

void TweenEngine::GoToRatio(Tween& tween, float ratio) {
    if (tween.id_ < 0)
        return;
    tween.passed_ = ratio * tween.time_;
    Step(tween, StepFor(tween), false);
}

void TweenEngine::StartFrom(Tween& tween, Vector4 from) {
    tween.from_ = from;
    if (tween.id_ < 0)
        return;
    if (!tween.initialised_ && tween.kind_ == TweenKind::RotateAround && tween.target_)
        tween.rotateBase_ = tween.local_ ? tween.target_->localRotation() : tween.target_->rotation();
    tween.initialised_ = true;
    Step(tween, StepFor(tween), false);
}

void TweenEngine::UpdateStep(Tween& tween) {
    if (tween.id_ >= 0)
        Step(tween, StepFor(tween), false);
}

bool TweenEngine::HasFinishedThisFrame() const {
    return lastPassFrame_ == engine_->time().frameCount;
}

void TweenEngine::SetManualClockRunning(bool running) {
    if (running == manualRunning_)
        return;
    manualRunning_ = running;
    manualGatheredNs_ = 0;
    manualStep_ = 0.0f;
}

// ---- The pass ----

void TweenEngine::Pass() {
    const TimeState& time = engine_->time();
    lastPassFrame_ = time.frameCount;
    manualStep_ = 0.0f;
    if (manualRunning_) {
        manualGatheredNs_ += time.unscaledDeltaNs;
        if (manualGatheredNs_ >= kManualStepNs) {
            manualGatheredNs_ -= kManualStepNs;
            manualStep_ = Seconds(kManualStepNs);
        }
    }
    inPass_ = true;
    const size_t count = live_.size();
    for (size_t i = 0; i < count; ++i) {
        const LiveEntry entry = live_[i];
        Tween& tween = slots_[size_t(entry.slot)];
        if (tween.id_ == entry.id)
            Step(tween, StepFor(tween), true);
    }
    inPass_ = false;
    CompactLive();
}

float TweenEngine::StepFor(const Tween& tween) const {
    const TimeState& time = engine_->time();
    switch (tween.timeMode()) {
    case TweenTimeMode::Scaled:
        return Seconds(time.deltaNs);
    case TweenTimeMode::Unscaled:
        return Seconds(time.unscaledDeltaNs);
    case TweenTimeMode::Frames:
        return 1.0f;
    case TweenTimeMode::Manual:
        return manualStep_;
    }
    return 0.0f;
}

void TweenEngine::Step(Tween& tween, float dt, bool legs) {
    const int32_t id = tween.id_;
    if ((tween.target_ && tween.target_->removed()) ||
        (tween.followTarget_ && tween.followTarget_->removed())) {
        // Bound elsewhere, the tween outlived what it drives: it ends silently.
        Release(tween);
        return;
    }
    if (tween.delay_ > 0.0f || tween.direction_ == 0) {
        tween.delay_ -= dt;
        return;
    }
    if (!tween.initialised_) {
        Initialise(tween);
        if (!CallStart(tween, id))
            return;
        if (tween.target_ && tween.target_->removed()) {
            Release(tween);
            return;
        }
    }
    if (tween.kind_ == TweenKind::Follow) {
        StepFollow(tween, dt);
        CallUpdate(tween, id);
        return;
    }
    const float raw = tween.passed_ + dt * float(tween.direction_);
    tween.passed_ = std::clamp(raw, 0.0f, tween.time_);
    const bool legEnd =
        legs && ((tween.direction_ > 0 && raw >= tween.time_) || (tween.direction_ < 0 && raw <= 0.0f));
    float ratio;
    if (tween.time_ > 0.0f)
        ratio = tween.passed_ / tween.time_;
    else
        ratio = tween.direction_ > 0 ? 1.0f : 0.0f;
    Apply(tween, ratio);
    if (!CallUpdate(tween, id) || !legEnd)
        return;

    const bool last = tween.loopType_ == TweenLoop::Once || (tween.loopCount_ >= 0 && tween.loopCount_ <= 1);
    if (last) {
        // The slot is free before the completion runs, so the callback may bind a new tween to the
        // same handle (or reuse this very slot).
        Tween::StartCallback complete = std::move(tween.onComplete_);
        TweenParam param = std::move(tween.onCompleteParam_);
        Ref<GameObject> object(tween.object_);
        Release(tween);
        if (complete.index() == 0)
            return;
        try {
            if (complete.index() == 1)
                std::get<1>(complete)();
            else
                std::get<2>(complete)(param);
        } catch (const std::exception& error) {
            Log::Error("Tween {} on \"{}\": onComplete threw: {}", id,
                       object ? object->name : std::string("(removed)"), error.what());
        }
        return;
    }
    if (tween.loopCount_ > 0)
        --tween.loopCount_;
    const float time = tween.time_;
    if (tween.loopType_ == TweenLoop::PingPong) {
        if (tween.direction_ > 0) {
            tween.passed_ = std::clamp(time - (raw - time), 0.0f, time);
            tween.direction_ = -1;
        } else {
            tween.passed_ = std::clamp(-raw, 0.0f, time);
            tween.direction_ = 1;
        }
    } else {
        tween.passed_ = std::clamp(tween.direction_ > 0 ? raw - time : time + raw, 0.0f, time);
    }
    if (tween.onCompleteOnRepeat_ && tween.onComplete_.index() != 0) {
        Tween::StartCallback complete = std::move(tween.onComplete_);
        tween.onComplete_.emplace<0>();
        TweenParam param = std::move(tween.onCompleteParam_);
        try {
            if (complete.index() == 1)
                std::get<1>(complete)();
            else
                std::get<2>(complete)(param);
        } catch (const std::exception& error) {
            ReportFailure(tween, id, "onComplete", error.what());
            return;
        }
        if (tween.id_ == id) {
            if (tween.onComplete_.index() == 0)
                tween.onComplete_ = std::move(complete);
            if (!tween.onCompleteParam_.has_value())
                tween.onCompleteParam_ = std::move(param);
        }
    }
}

void TweenEngine::Initialise(Tween& tween) {
    switch (tween.kind_) {
    case TweenKind::Position:
    case TweenKind::EulerAngles:
    case TweenKind::Scale:
        tween.from_ = ReadProperty(tween);
        break;
    case TweenKind::RotateAround:
        tween.rotateBase_ = tween.local_ ? tween.target_->localRotation() : tween.target_->rotation();
        tween.from_ = {};
        break;
    default:
        break;
    }
    tween.initialised_ = true;
}

void TweenEngine::Apply(Tween& tween, float ratio) {
    // A curve without keys has nothing to shape the ratio with: it eases linearly.
    const float eased = tween.easing_ != Easing::AnimationCurve ? Ease(tween.easing_, ratio, tween.overshoot_)
                        : tween.curve_ && !tween.curve_->keys().empty() ? tween.curve_->Evaluate(ratio)
                                                                        : ratio;
    Vector4 value;
    if (ratio >= 1.0f && eased == 1.0f)
        value = tween.to_;
    else if (ratio <= 0.0f && eased == 0.0f)
        value = tween.from_;
    else
        value = tween.from_ + (tween.to_ - tween.from_) * eased;
    tween.value_ = value;
    WriteProperty(tween, value);
}

Vector3 TweenEngine::ReadWhole(const Tween& tween) {
    const Transform& t = *tween.target_;
    switch (tween.kind_) {
    case TweenKind::Position:
        return tween.local_ ? t.localPosition() : t.position();
    case TweenKind::EulerAngles:
        return tween.local_ ? t.localEulerAngles() : t.eulerAngles();
    case TweenKind::Scale:
        return t.localScale();
    default:
        return {};
    }
}

Vector4 TweenEngine::ReadProperty(const Tween& tween) const {
    const Vector3 whole = ReadWhole(tween);
    if (tween.axis_ >= 0)
        return {whole[tween.axis_], 0, 0, 0};
    return Vector4(whole);
}

void TweenEngine::WriteProperty(Tween& tween, Vector4 value) {
    Transform* t = tween.target_.get();
    switch (tween.kind_) {
    case TweenKind::Position:
    case TweenKind::EulerAngles:
    case TweenKind::Scale: {
        Vector3 whole = Vector3(value);
        if (tween.axis_ >= 0) {
            whole = ReadWhole(tween);
            whole[tween.axis_] = value.x;
        }
        if (tween.kind_ == TweenKind::Position)
            tween.local_ ? t->SetLocalPosition(whole) : t->SetPosition(whole);
        else if (tween.kind_ == TweenKind::EulerAngles)
            tween.local_ ? t->SetLocalEulerAngles(whole) : t->SetEulerAngles(whole);
        else
            t->SetLocalScale(whole);
        break;
    }
    case TweenKind::ColorValue:
        RecolourSprites(tween, value);
        break;
    case TweenKind::RotateAround: {
        const Quaternion turn = Quaternion::AngleAxis(value.x, tween.rotateAxis_);
        if (tween.local_)
            t->SetLocalRotation(tween.rotateBase_ * turn);
        else
            t->SetRotation(turn * tween.rotateBase_);
        break;
    }
    default:
        break;
    }
}

void TweenEngine::RecolourSprites(const Tween& tween, Vector4 value) {
    // Decided at each write, not at the start, so a renderer added while the tween runs takes part too.
    GameObject* object = tween.object_;
    if (!object || object->removed() || !object->GetComponent<SpriteRenderer>())
        return;
    const Color color(value.x, value.y, value.z, value.w);
    object->VisitPreOrder(true, [&color](const GameObject& visited) {
        for (const auto& component : visited.components())
            if (auto* sprite = dynamic_cast<SpriteRenderer*>(component.get()); sprite && !sprite->removed())
                sprite->color = color;
        return true;
    });
}

Vector3 TweenEngine::FollowStep(Tween& tween, Vector3 current, Vector3 goal, Vector3& v, float dt) {
    Vector3 next = current;
    switch (tween.followMode_) {
    case FollowMode::Damp:
        if (dt > 0.0f)
            next = Vector3::SmoothDamp(current, goal, v, std::max(tween.smoothTime_, 1e-4f),
                                       tween.maxSpeed_ > 0.0f ? tween.maxSpeed_ : Mathf::Infinity, dt);
        break;
    case FollowMode::Linear:
        next = Vector3::MoveTowards(current, goal, tween.speed_ * dt);
        break;
    case FollowMode::Spring:
    case FollowMode::BounceOut: {
        if (tween.smoothTime_ > 0.0f)
            v += (goal - current) * (dt / tween.smoothTime_ * tween.accelRate_);
        v *= 1.0f - dt * tween.friction_;
        if (tween.maxSpeed_ > 0.0f)
            v = Vector3::ClampMagnitude(v, tween.maxSpeed_);
        next = current + v;
        if (tween.followMode_ == FollowMode::BounceOut && Vector3::Dot(goal - current, goal - next) < 0.0f) {
            v = -v * tween.hitDamping_;
            next = current + v;
        }
        break;
    }
    }
    return next;
}

void TweenEngine::StepFollowColor(Tween& tween, float dt) {
    // Colours follow between the two objects' sprite renderers: rgb as one vector, alpha on its own.
    auto* self = tween.target_->gameObject()->GetComponent<SpriteRenderer>();
    auto* target = tween.followTarget_->gameObject()->GetComponent<SpriteRenderer>();
    if (!self || !target)
        return;
    const Color now = self->color;
    const Color goal = target->color;
    const Vector3 rgb =
        FollowStep(tween, {now.r, now.g, now.b}, {goal.r, goal.g, goal.b}, tween.velocity_, dt);
    const Vector3 alpha = FollowStep(tween, {now.a, 0, 0}, {goal.a, 0, 0}, tween.alphaVelocity_, dt);
    tween.value_ = {rgb.x, rgb.y, rgb.z, alpha.x};
    self->color = Color(rgb.x, rgb.y, rgb.z, alpha.x);
}

void TweenEngine::StepFollow(Tween& tween, float dt) {
    Transform& self = *tween.target_;
    Transform& target = *tween.followTarget_;
    const FollowProperty property = tween.followProperty_;
    if (property == FollowProperty::Color) {
        StepFollowColor(tween, dt);
        return;
    }
    auto read = [property](const Transform& t) -> Vector3 {
        switch (property) {
        case FollowProperty::Position:
            return t.position();
        case FollowProperty::LocalPosition:
            return t.localPosition();
        case FollowProperty::X:
        case FollowProperty::Y:
        case FollowProperty::Z:
            return {t.position()[int(property) - int(FollowProperty::X)], 0, 0};
        case FollowProperty::LocalX:
        case FollowProperty::LocalY:
        case FollowProperty::LocalZ:
            return {t.localPosition()[int(property) - int(FollowProperty::LocalX)], 0, 0};
        case FollowProperty::Scale:
            return t.localScale();
        case FollowProperty::Color:
            break;
        }
        return {};
    };
    const Vector3 current = read(self);
    const Vector3 goal = read(target);
    const Vector3 next = FollowStep(tween, current, goal, tween.velocity_, dt);
    tween.value_ = Vector4(next);
    switch (property) {
    case FollowProperty::Position:
        self.SetPosition(next);
        break;
    case FollowProperty::LocalPosition:
        self.SetLocalPosition(next);
        break;
    case FollowProperty::X:
    case FollowProperty::Y:
    case FollowProperty::Z: {
        Vector3 p = self.position();
        p[int(property) - int(FollowProperty::X)] = next.x;
        self.SetPosition(p);
        break;
    }
    case FollowProperty::LocalX:
    case FollowProperty::LocalY:
    case FollowProperty::LocalZ: {
        Vector3 p = self.localPosition();
        p[int(property) - int(FollowProperty::LocalX)] = next.x;
        self.SetLocalPosition(p);
        break;
    }
    case FollowProperty::Scale:
        self.SetLocalScale(next);
        break;
    case FollowProperty::Color:
        break;
    }
}

// ---- Callbacks ----

bool TweenEngine::CallStart(Tween& tween, int32_t id) {
    if (tween.onStart_.index() == 0)
        return true;
    Tween::StartCallback start = std::move(tween.onStart_);
    tween.onStart_.emplace<0>();
    TweenParam param = std::move(tween.onStartParam_);
    try {
        if (start.index() == 1)
            std::get<1>(start)();
        else
            std::get<2>(start)(param);
    } catch (const std::exception& error) {
        ReportFailure(tween, id, "onStart", error.what());
        return false;
    }
    return tween.id_ == id;
}

bool TweenEngine::CallUpdate(Tween& tween, int32_t id) {
    if (tween.onUpdate_.index() == 0)
        return tween.id_ == id;
    // Moved out for the call: the callback may cancel its tween, and the slot may be reused.
    Tween::UpdateCallback update = std::move(tween.onUpdate_);
    tween.onUpdate_.emplace<0>();
    TweenParam param = std::move(tween.onUpdateParam_);
    const Vector4 v = tween.value_;
    try {
        switch (update.index()) {
        case 1:
            std::get<1>(update)(v.x);
            break;
        case 2:
            std::get<2>(update)(v.x, param);
            break;
        case 3:
            std::get<3>(update)(Vector2(v.x, v.y));
            break;
        case 4:
            std::get<4>(update)(Vector3(v));
            break;
        case 5:
            std::get<5>(update)(Vector3(v), param);
            break;
        case 6:
            std::get<6>(update)(Color(v.x, v.y, v.z, v.w));
            break;
        default:
            break;
        }
    } catch (const std::exception& error) {
        ReportFailure(tween, id, "onUpdate", error.what());
        return false;
    }
    if (tween.id_ != id)
        return false;
    if (tween.onUpdate_.index() == 0)
        tween.onUpdate_ = std::move(update);
    if (!tween.onUpdateParam_.has_value())
        tween.onUpdateParam_ = std::move(param);
    return true;
}

void TweenEngine::ReportFailure(Tween& tween, int32_t id, const char* callback, const std::string& what) {
    const bool live = tween.id_ == id;
    Log::Error("Tween {} on \"{}\": {} threw: {}", id, live ? DescribeObject(tween) : std::string("(ended)"),
               callback, what);
    if (live)
        Release(tween);
}

} // namespace engine
