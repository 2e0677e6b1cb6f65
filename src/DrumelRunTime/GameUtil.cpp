#include "DrumelRunTime/GameUtil.h"

#include "engine/core/Log.h"

#include <cmath>
#include <limits>

using engine::Behaviour;
using engine::CancellationToken;
using engine::Timing;

void GameUtil::AddListener(engine::Object* target, engine::EventKey event, std::string_view handlerName,
                           const engine::Object* group, int priority, bool interrupt) {
    engine::AddListener(target, event, handlerName, group, priority, interrupt);
}

void GameUtil::RemoveListener(engine::Object* target, engine::EventKey event, std::string_view handlerName) {
    engine::RemoveListener(target, event, handlerName);
}

namespace {
bool Gone(const Behaviour* behaviour) {
    return !behaviour || behaviour->removed() || behaviour->gameObject()->removed();
}
} // namespace

CancellationToken GameUtil::GetToken(const Behaviour* behaviour, int32_t key) {
    if (Gone(behaviour))
        return CancellationToken::Canceled();
    return GetOrAddComponent<CancelTokenManager>(behaviour->gameObject())->Get(key);
}

void GameUtil::CancelToken(const Behaviour* behaviour, int32_t key) {
    if (Gone(behaviour))
        return;
    GetOrAddComponent<CancelTokenManager>(behaviour->gameObject())->Cancel(key);
}

int32_t GameUtil::SecondsToMilliseconds(float seconds) {
    if (std::isnan(seconds)) {
        engine::Log::Error("A delay of NaN seconds waits 0 ms");
        return 0;
    }
    if (seconds <= 0.0f)
        return 0;
    float milliseconds = seconds * 1000.0f;
    double rounded = std::nearbyint(static_cast<double>(milliseconds));
    constexpr double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
    if (!(rounded < limit))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

CancellationToken GameUtil::DestroyTokenOf(const Behaviour* behaviour) {
    return behaviour ? behaviour->destroyToken() : CancellationToken();
}

engine::DelayAwaiter GameUtil::TaskDelay(const Behaviour* behaviour, float seconds) {
    return engine::Delay(SecondsToMilliseconds(seconds), false, Timing::Update, DestroyTokenOf(behaviour));
}

engine::DelayAwaiter GameUtil::TaskDelay(const Behaviour* /*behaviour*/, float seconds,
                                         CancellationToken token) {
    return engine::Delay(SecondsToMilliseconds(seconds), false, Timing::Update, std::move(token));
}

engine::DelayAwaiter GameUtil::TaskDelay(float seconds, CancellationToken token) {
    return engine::Delay(SecondsToMilliseconds(seconds), false, Timing::Update, std::move(token));
}

engine::DelayAwaiter GameUtil::TaskDelay(float seconds, bool ignoreTimeScale, Timing timing,
                                         CancellationToken token) {
    return engine::Delay(SecondsToMilliseconds(seconds), ignoreTimeScale, timing, std::move(token));
}

engine::DelayFrameAwaiter GameUtil::TaskDelayFrame(const Behaviour* behaviour, int frames) {
    return engine::DelayFrame(frames, DestroyTokenOf(behaviour));
}

engine::DelayFrameAwaiter GameUtil::TaskDelayFrame(const Behaviour* /*behaviour*/, int frames,
                                                   CancellationToken token) {
    return engine::DelayFrame(frames, std::move(token));
}

engine::DelayFrameAwaiter GameUtil::WaitForNextFrame(const Behaviour* behaviour) {
    return engine::NextFrame(DestroyTokenOf(behaviour));
}

engine::DelayFrameAwaiter GameUtil::WaitForNextFrame(const Behaviour* /*behaviour*/,
                                                     CancellationToken token) {
    return engine::NextFrame(std::move(token));
}

engine::EndOfFrameAwaiter GameUtil::WaitForEndOfFrame(const Behaviour* behaviour) {
    return engine::EndOfFrame(DestroyTokenOf(behaviour));
}

engine::EndOfFrameAwaiter GameUtil::WaitForEndOfFrame(const Behaviour* /*behaviour*/,
                                                      CancellationToken token) {
    return engine::EndOfFrame(std::move(token));
}
