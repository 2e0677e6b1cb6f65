#pragma once
// The toolkit's static helpers for events, keyed cancellation tokens and awaitable waits.
//
// Waits answer awaitables of the main loop (engine/async): `co_await GameUtil::TaskDelay(this, 0.5f);`.
// The forms that take a behaviour without a token are cancelled when that behaviour is removed (its
// destroy token); the forms with a token use that token and not the behaviour.

#include "DrumelRunTime/CancelTokenManager.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/events/EventBus.h"

#include <cstdint>
#include <string_view>

class GameUtil {
public:
    // Events. The sender is not used (callers pass themselves).
    template <engine::NamedEnum E, class... Args>
    static void Dispatch(const engine::Object* sender, E event, Args&&... args) {
        engine::Dispatch(sender, event, std::forward<Args>(args)...);
    }
    // Only the handlers registered with that group.
    template <engine::NamedEnum E, class... Args>
    static void DispatchGroup(const engine::Object* sender, E event, const engine::Object* group,
                              Args&&... args) {
        engine::DispatchGroup(sender, event, group, std::forward<Args>(args)...);
    }
    // The target's published handler of that name; an unknown name does nothing and reports nothing.
    static void AddListener(engine::Object* target, engine::EventKey event, std::string_view handlerName,
                            const engine::Object* group = nullptr, int priority = 0, bool interrupt = false);
    static void RemoveListener(engine::Object* target, engine::EventKey event, std::string_view handlerName);

    // Keyed tokens of the behaviour's game object (its registry is added first when it has none). On a
    // removed object `GetToken` answers a cancelled token and `CancelToken` does nothing; neither adds
    // anything.
    static engine::CancellationToken GetToken(const engine::Behaviour* behaviour, int32_t key);
    static void CancelToken(const engine::Behaviour* behaviour, int32_t key);

    template <class T>
    static T* GetOrAddComponent(engine::GameObject* gameObject) {
        if (T* existing = gameObject->GetComponent<T>())
            return existing;
        return gameObject->AddComponent<T>();
    }

    // Seconds to whole milliseconds: multiplied in single precision, widened, rounded to the nearest
    // integer with ties to even (0.0625 s is 62 ms). Negative seconds give 0, NaN gives 0 with one
    // error, anything beyond the 32-bit range is clamped to it.
    static int32_t SecondsToMilliseconds(float seconds);

    // Scaled time, checked at the Update step.
    static engine::DelayAwaiter TaskDelay(const engine::Behaviour* behaviour, float seconds);
    static engine::DelayAwaiter TaskDelay(const engine::Behaviour* behaviour, float seconds,
                                          engine::CancellationToken token);
    static engine::DelayAwaiter TaskDelay(float seconds, engine::CancellationToken token);
    static engine::DelayAwaiter TaskDelay(float seconds, bool ignoreTimeScale, engine::Timing timing,
                                          engine::CancellationToken token);
    // Frames counted at the Update step.
    static engine::DelayFrameAwaiter TaskDelayFrame(const engine::Behaviour* behaviour, int frames);
    static engine::DelayFrameAwaiter TaskDelayFrame(const engine::Behaviour* behaviour, int frames,
                                                    engine::CancellationToken token);
    static engine::DelayFrameAwaiter WaitForNextFrame(const engine::Behaviour* behaviour);
    static engine::DelayFrameAwaiter WaitForNextFrame(const engine::Behaviour* behaviour,
                                                      engine::CancellationToken token);
    static engine::EndOfFrameAwaiter WaitForEndOfFrame(const engine::Behaviour* behaviour);
    static engine::EndOfFrameAwaiter WaitForEndOfFrame(const engine::Behaviour* behaviour,
                                                       engine::CancellationToken token);

    // Starts the task without awaiting it: cancellation ends it silently, any other failure is one
    // error line and never reaches the caller.
    static void Run(engine::Task<void> task) { task.Forget(); }

private:
    static engine::CancellationToken DestroyTokenOf(const engine::Behaviour* behaviour);
};
