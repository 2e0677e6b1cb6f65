#pragma once
// The toolkit's static helpers: events, keyed cancellation tokens and awaitable waits, and the small
// stateless operations on transforms, UI rectangles, vectors, ranges, colours and scenes that the
// rest of the game calls instead of repeating engine arithmetic.
//
// Waits answer awaitables of the main loop (engine/async): `co_await GameUtil::TaskDelay(this, 0.5f);`.
// The forms that take a behaviour without a token are cancelled when that behaviour is removed (its
// destroy token); the forms with a token use that token and not the behaviour.

#include "DrumelRunTime/CancelTokenManager.h"
#include "engine/async/Task.h"
#include "engine/async/Waits.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/events/EventBus.h"
#include "engine/math/Color.h"
#include "engine/math/Gradient.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {
class ParticleSystem;
namespace audio {
class AudioClip;
class AudioSource;
} // namespace audio
namespace phys2d {
class Collider2D;
struct Collision2D;
} // namespace phys2d
namespace phys3d {
class Collider;
class Rigidbody;
enum class RigidbodyConstraints : uint8_t;
} // namespace phys3d
namespace ui {
class RectTransform;
} // namespace ui
} // namespace engine

// A transform's world and local placement at one moment.
struct TransformData {
    engine::Vector3 position;
    engine::Quaternion rotation;
    engine::Vector3 localPosition;
    engine::Quaternion localRotation;
    engine::Vector3 localScale = engine::Vector3::one();
};

// What a rigid body's freezes were, to put back later.
struct RigidbodyData {
    engine::phys3d::RigidbodyConstraints constraints{};
};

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

    // Transform snapshots and placement.
    static TransformData Copy(const engine::Transform* transform);
    // Only the local values are restored.
    static void RestoreLocal(engine::Transform* transform, const TransformData& data);
    // The world position in the space of the transform's parent.
    static engine::Vector3 ToLocalPos(const engine::Transform* transform, engine::Vector3 worldPosition);
    // Parents the object, then zeroes its local position and angles and sets its local scale to one.
    static void SetAsChild(engine::GameObject* object, engine::Transform* parent);
    // Deferred destruction of every child, last to first.
    static void DestroyAllChildren(engine::Transform* parent);
    // An axis whose old scale is 0 keeps its position (there is no ratio to scale it by).
    static void ScaleAround(engine::Transform* transform, engine::Vector3 pivot, engine::Vector3 newScale);
    static void ScaleAroundRelative(engine::Transform* transform, engine::Vector3 pivot,
                                    engine::Vector3 factor);
    // A whole number of degrees (0..359) about the centre and a random axis; a near-zero axis turns
    // nothing.
    static void RandomRotation(engine::Transform* transform, engine::Vector3 centre);
    static void RandomRotation(engine::Transform* transform);
    // Fractions of frame time × speed.
    static void LerpRotation(engine::Transform* transform, engine::Quaternion target, float speed);
    static void LerpRotation(engine::Transform* transform, engine::Vector3 direction, float speed);
    static void LerpPosition(engine::Transform* transform, engine::Vector3 target, float speed);
    static void LerpScale(engine::Transform* transform, engine::Vector3 target, float speed);
    // A 1 s value tween from the current world rotation to the one looking at the point.
    static engine::Tween& TweenLookAt(engine::Transform* transform, engine::Vector3 point);

    // Spins: amount × 360 degrees in 0.8 s, ease in-out cubic.
    static engine::Tween& SpinLocal(engine::Transform* transform, engine::Vector3 axis, float amount);
    static engine::Tween& Spin(engine::Transform* transform, engine::Vector3 axis, float amount);
    static engine::Tween& SpinX(engine::Transform* transform, float amount);
    static engine::Tween& SpinY(engine::Transform* transform, float amount);
    static engine::Tween& SpinZ(engine::Transform* transform, float amount);
    // Linear and endless.
    static engine::Tween& AutoSpinX(engine::Transform* transform, float amount = 1.0f);
    static engine::Tween& AutoSpinY(engine::Transform* transform, float amount = 1.0f);
    static engine::Tween& AutoSpinZ(engine::Transform* transform, float amount = 1.0f);

    // UI rectangles and the pointer (screen pixels, bottom-left origin).
    static float GetWidth(const engine::ui::RectTransform* rect);
    static float GetHeight(const engine::ui::RectTransform* rect);
    static void SetWidth(engine::ui::RectTransform* rect, float width);
    static void SetHeight(engine::ui::RectTransform* rect, float height);
    static void SetSize(engine::ui::RectTransform* rect, float width, float height);
    static bool ContainPoint(const engine::ui::RectTransform* rect, engine::Vector2 screenPoint);
    static bool ContainMousePos(const engine::ui::RectTransform* rect);
    static bool IsPointerOverUI();
    // Logs the object names under the pointer, only in a frame where the left button went down.
    static void PrintPointerOverUI();
    // Any touch over the UI, else the mouse.
    static bool IsPointerOverGameObject();
    // Viewport point of the main camera (x mirrored when asked) times the screen size, z kept; zero
    // with one error when there is no main camera.
    static engine::Vector3 WorldToScreenPoint(engine::Vector3 worldPosition, bool mirror = false);
    // True on every platform: the menus that ask for it show their touch layout everywhere. The
    // engine's own answer is engine::Application::platform().
    static bool IsMobilePlatform();

    // Vectors.
    static engine::Vector3 SetX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 SetY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 SetZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static engine::Vector2 SetX(engine::Vector2 v, float x) { return {x, v.y}; }
    static engine::Vector2 SetY(engine::Vector2 v, float y) { return {v.x, y}; }
    static bool HigherThan(engine::Vector3 a, engine::Vector3 b) { return a.y > b.y; }
    static bool LowerThan(engine::Vector3 a, engine::Vector3 b) { return a.y < b.y; }
    static bool IsOpposite(engine::Vector2Int a, engine::Vector2Int b) { return a.x * b.x + a.y * b.y < 0; }
    static bool IsOpposite(engine::Vector2 a, engine::Vector2 b) { return engine::Vector2::Dot(a, b) < 0; }
    static bool IsOpposite(engine::Vector3 a, engine::Vector3 b) { return engine::Vector3::Dot(a, b) < 0; }
    static bool NotZeroMagnitue(engine::Vector2 v) { return v.sqrMagnitude() > 1e-15f; }
    static bool NotZeroMagnitue(engine::Vector3 v) { return v.sqrMagnitude() > 1e-15f; }
    // About an axis picked from the direction: forward → right, back → left, up → forward,
    // down → back, right → up, left → down, anything else → right.
    static engine::Vector3 Rotate(engine::Vector3 v, engine::Vector3 direction, float degrees);
    static engine::Vector3 Rotate90(engine::Vector3 v, engine::Vector3 direction) {
        return Rotate(v, direction, 90.0f);
    }
    // Counter-clockwise.
    static engine::Vector2 Rotate(engine::Vector2 v, float degrees);
    static engine::Vector3 RandomInCircleXY(float radius);
    static engine::Vector3 RandomInCircleXZ(float radius);
    static engine::Vector3 RandomInCircleYZ(float radius);
    // A critically damped follow of a rotation; `velocity` carries the state between frames. A step
    // that collapses to no rotation leaves the rotation as it was and zeroes the velocity.
    static engine::Quaternion SmoothDamp(engine::Quaternion rotation, engine::Quaternion target,
                                         engine::Quaternion& velocity, float smoothTime, float maxSpeed);
    static engine::Quaternion SmoothDamp(engine::Quaternion rotation, engine::Quaternion target,
                                         engine::Quaternion& velocity, float smoothTime, float maxSpeed,
                                         float deltaTime);

    // Ranges held in a 2D vector: x the start, y the end.
    static float Min(engine::Vector2 range) { return range.x; }
    static float Max(engine::Vector2 range) { return range.y; }
    static float Random(engine::Vector2 range) { return engine::Random::Range(range.x, range.y); }
    static float Clamp(engine::Vector2 range, float value);
    static float Lerp(engine::Vector2 range, float fraction);
    static float InverseLerp(engine::Vector2 range, float value);
    static float ClampLerp(engine::Vector2 range, float fraction) {
        return Clamp(range, Lerp(range, fraction));
    }
    static float Remap(engine::Vector2 range, float value, engine::Vector2 targetRange);
    // Strict.
    static bool IsNear(float value, float other, float tolerance) {
        return std::fabs(value - other) < tolerance;
    }
    static bool InRangeX(float value, float minimum, float maximum) {
        return minimum < value && value < maximum;
    }

    // Random picks from the run's generator.
    static bool RandomBool() { return engine::Random::value() >= 0.5f; }
    static float RandomSign() { return engine::Random::value() >= 0.5f ? 1.0f : -1.0f; }
    // Throws std::invalid_argument on an empty list.
    template <class List>
    static auto Random(const List& list) -> std::decay_t<decltype(list[0])> {
        const auto count = static_cast<int>(std::size(list));
        if (count == 0)
            throw std::invalid_argument("GameUtil::Random needs a list that is not empty");
        return list[static_cast<size_t>(engine::Random::Range(0, count))];
    }
    static int32_t GenerateUID();

    // Colours and gradients; gradient indexes out of range throw std::out_of_range.
    // The opposite hue, opaque.
    static engine::Color Negetive(engine::Color color);
    static engine::Color GetColor(const engine::Gradient& gradient, int index);
    static void SetColor(engine::Gradient& gradient, int index, engine::Color color);
    static engine::Color GetStart(const engine::Gradient& gradient);
    static engine::Color GetEnd(const engine::Gradient& gradient);
    static void SetStart(engine::Gradient& gradient, engine::Color color);
    static void SetEnd(engine::Gradient& gradient, engine::Color color);

    // The fixed step follows the time scale (0.02 s at 1); the engine runs no fixed step at 0.
    static void UpdatePhysicsTimeScale();
    static engine::ParticleSystem* SetPlayOnAwake(engine::ParticleSystem* particles, bool playOnAwake);

    // Rigid-body freezes.
    static RigidbodyData SaveData(const engine::phys3d::Rigidbody* body);
    // Answers the constraints as they were, then freezes every position and rotation axis.
    static engine::phys3d::RigidbodyConstraints Freeze(engine::phys3d::Rigidbody* body);
    static void UnFreeze(engine::phys3d::Rigidbody* body);
    static void UnFreeze(engine::phys3d::Rigidbody* body, engine::phys3d::RigidbodyConstraints constraints);
    static void UnFreeze(engine::phys3d::Rigidbody* body, const RigidbodyData& data);

    // Tag tests on the collider's (the collision's other) object.
    static bool Is(const engine::phys2d::Collider2D* collider, std::string_view tag);
    static bool Is(const engine::phys3d::Collider* collider, std::string_view tag);
    static bool Is(const engine::phys2d::Collision2D& collision, std::string_view tag);
    static bool IsNot(const engine::phys3d::Collider* collider, std::string_view tag) {
        return !Is(collider, tag);
    }
    static bool IsNot(const engine::phys2d::Collision2D& collision, std::string_view tag) {
        return !Is(collision, tag);
    }

    // Sounds through the track player; each answers the playing source (null without a clip).
    static engine::audio::AudioSource* PlaySFX(std::shared_ptr<engine::audio::AudioClip> clip);
    // Survives scene loads.
    static engine::audio::AudioSource* PlaySFXCrossScene(std::shared_ptr<engine::audio::AudioClip> clip);
    static engine::audio::AudioSource* PlayBGM(std::shared_ptr<engine::audio::AudioClip> clip);
    // Stops the other sounds of the UI track.
    static engine::audio::AudioSource* PlayUI(std::shared_ptr<engine::audio::AudioClip> clip);

    // An empty object at the origin that survives scene loads.
    static engine::GameObject* NewSingleton(const std::string& name);
    // The component on its own persistent object named "~" + T::FullName (each class declares its
    // full name: the game's classes live in the global namespace, so it is the class name).
    template <class T>
    static T* NewSingleton() {
        engine::GameObject* object = engine::GameObject::Create();
        T* component = object->AddComponent<T>();
        engine::SceneManager::MarkPersistent(object);
        object->name = "~" + std::string(T::FullName);
        return component;
    }
    // Replaces every scene, without the loading screen.
    static void OpenScene(const std::string& sceneName);
    static void ReloadScene();

    // Editor bookkeeping, nothing to do in the game.
    static void MarkDirty(engine::Object*) {}
    static void MarkPrefabDirty(engine::Object*) {}
    static void SaveProject() {}
    static void SetExpandedRecursive(engine::GameObject*, bool) {}

private:
    static engine::CancellationToken DestroyTokenOf(const engine::Behaviour* behaviour);
};
