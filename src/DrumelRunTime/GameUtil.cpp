/*
 * Gathers helpers over the engine's services: keyed cancellation and awaitable delays, transforms
 * and spin tweens, UI hit tests, vectors, ranges and colours, rigidbody constraints, and sound.
 * What must last between calls stays with the caller, as the damping velocity does, or on the game
 * object, as the registry of cancellation tokens does. Waits end in the engine's awaiters, with a
 * token deciding when they are given up, and the X, Y and Z spins end in SpinLocal.
 */
#include "DrumelRunTime/GameUtil.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/TrackPlayer.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/ContactListener2D.h"
#include "engine/physics3d/Collider.h"
#include "engine/physics3d/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "tween/TweenExt.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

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
// True for a behaviour that is null, itself removed, or on a removed object. The null test comes
// first because the others read through the pointer.
bool Gone(const Behaviour* behaviour) {
    return !behaviour || behaviour->removed() || behaviour->gameObject()->removed();
}
} // namespace

// Keys belong to the game object, not to the behaviour: two behaviours on one object that use key
// 3 share one source, and cancelling it ends the waits of both. A gone behaviour gets a token
// already cancelled, and no registry is added to its object.
CancellationToken GameUtil::GetToken(const Behaviour* behaviour, int32_t key) {
    if (Gone(behaviour))
        return CancellationToken::Canceled();
    return GetOrAddComponent<CancelTokenManager>(behaviour->gameObject())->Get(key);
}

void GameUtil::CancelToken(const Behaviour* behaviour, int32_t key) {
    if (Gone(behaviour))
        return;
    // An object without a registry is given one here, whose Cancel finds no map and returns.
    GetOrAddComponent<CancelTokenManager>(behaviour->gameObject())->Cancel(key);
}

int32_t GameUtil::SecondsToMilliseconds(float seconds) {
    // NaN must be sorted out first: it fails both comparisons below and would come out as the
    // longest wait.
    if (std::isnan(seconds)) {
        engine::Log::Error("A delay of NaN seconds waits 0 ms");
        return 0;
    }
    if (seconds <= 0.0f)
        return 0;
    float milliseconds = seconds * 1000.0f;
    // Halves go to the even neighbour in the default rounding mode, so 2.5 ms becomes 2 and 3.5 ms
    // becomes 4.
    double rounded = std::nearbyint(static_cast<double>(milliseconds));
    constexpr double limit = static_cast<double>(std::numeric_limits<int32_t>::max());
    // Converting a double beyond the range of int32_t is undefined, so long waits stop at
    // 2147483647 ms, just under 25 days; infinity ends here too.
    if (!(rounded < limit))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(rounded);
}

// Ties a wait to the behaviour's own life. A null behaviour gets a default token, where GetToken
// would give a cancelled one.
CancellationToken GameUtil::DestroyTokenOf(const Behaviour* behaviour) {
    return behaviour ? behaviour->destroyToken() : CancellationToken();
}

// Runs on scaled time, as do the other overloads without `ignoreTimeScale`.
engine::DelayAwaiter GameUtil::TaskDelay(const Behaviour* behaviour, float seconds) {
    return engine::Delay(SecondsToMilliseconds(seconds), false, Timing::Update, DestroyTokenOf(behaviour));
}

// The behaviour is not looked at: `token` alone can end this wait early, so destroying the
// behaviour matters only when the token is tied to it. The frame waits below that take a token
// work the same way.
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

// ---- Transforms -------------------------------------------------------------------------------

TransformData GameUtil::Copy(const engine::Transform* transform) {
    return {transform->position(), transform->rotation(), transform->localPosition(),
            transform->localRotation(), transform->localScale()};
}

// The parent is not part of the saved data, so after a change of parent the values apply under the
// new one and the world pose can differ from the saved one.
void GameUtil::RestoreLocal(engine::Transform* transform, const TransformData& data) {
    transform->SetLocalPositionAndRotation(data.localPosition, data.localRotation);
    transform->SetLocalScale(data.localScale);
}

// The result is in the parent's space, fit for SetLocalPosition, and not relative to the transform
// itself. A root's local and world positions are the same.
engine::Vector3 GameUtil::ToLocalPos(const engine::Transform* transform, engine::Vector3 worldPosition) {
    engine::Transform* parent = transform->parent();
    return parent ? parent->InverseTransformPoint(worldPosition) : worldPosition;
}

void GameUtil::SetAsChild(engine::GameObject* object, engine::Transform* parent) {
    engine::Transform* transform = object->transform();
    // Parenting comes first: the local values below are measured from the parent the object has
    // when they are set.
    transform->SetParent(parent);
    transform->SetLocalPosition(engine::Vector3::zero());
    transform->SetLocalEulerAngles(engine::Vector3::zero());
    transform->SetLocalScale(engine::Vector3::one());
}

void GameUtil::DestroyAllChildren(engine::Transform* parent) {
    const int count = parent->childCount();
    // Runs from the last child down, so a child that leaves the list does not shift those still to
    // come.
    for (int i = count - 1; i >= 0; --i)
        engine::Destroy(parent->GetChild(i)->gameObject());
}

// `pivot` is in the parent's space, like the local position. The distance to the pivot grows with
// the scale on each axis: pivot 1, position 3 and scale 2 going to 4 give 1 + 2 · 2 = 5.
void GameUtil::ScaleAround(engine::Transform* transform, engine::Vector3 pivot, engine::Vector3 newScale) {
    const engine::Vector3 old = transform->localScale();
    engine::Vector3 position = transform->localPosition();
    // An axis with zero scale has no ratio to grow by, so its position stays while the new scale
    // is still set.
    for (int axis = 0; axis < 3; ++axis)
        if (old[axis] != 0.0f)
            position[axis] = pivot[axis] + (position[axis] - pivot[axis]) * (newScale[axis] / old[axis]);
    transform->SetLocalPosition(position);
    transform->SetLocalScale(newScale);
}

void GameUtil::ScaleAroundRelative(engine::Transform* transform, engine::Vector3 pivot,
                                   engine::Vector3 factor) {
    const engine::Vector3 position = transform->localPosition();
    // Here the ratio is given, so nothing is divided: factor 2 with pivot 1 and position 3 gives 5
    // again, and a scale of 2 becomes 4.
    transform->SetLocalPosition(pivot + engine::Vector3::Scale(factor, position - pivot));
    transform->SetLocalScale(engine::Vector3::Scale(transform->localScale(), factor));
}

void GameUtil::RandomRotation(engine::Transform* transform, engine::Vector3 centre) {
    const int degrees = engine::Random::Range(0, 360);
    const engine::Vector3 axis = engine::Random::insideUnitSphere().normalized();
    // A zero axis names no turn at all.
    if (axis.sqrMagnitude() == 0.0f)
        return;
    transform->RotateAround(centre, axis, static_cast<float>(degrees));
}

void GameUtil::RandomRotation(engine::Transform* transform) {
    transform->SetRotation(engine::Random::rotationUniform());
}

// Works by repeated calls, one a frame: each covers the share deltaTime · speed of the turn that
// remains. At 0.02 s and speed 5 that is a tenth, so the approach slows down near the goal.
void GameUtil::LerpRotation(engine::Transform* transform, engine::Quaternion target, float speed) {
    transform->SetRotation(
        engine::Quaternion::Slerp(transform->rotation(), target, engine::Time::deltaTime() * speed));
}

void GameUtil::LerpRotation(engine::Transform* transform, engine::Vector3 direction, float speed) {
    LerpRotation(transform, engine::Quaternion::LookRotation(direction), speed);
}

void GameUtil::LerpPosition(engine::Transform* transform, engine::Vector3 target, float speed) {
    transform->SetPosition(
        engine::Vector3::Lerp(transform->position(), target, engine::Time::deltaTime() * speed));
}

void GameUtil::LerpScale(engine::Transform* transform, engine::Vector3 target, float speed) {
    transform->SetLocalScale(
        engine::Vector3::Lerp(transform->localScale(), target, engine::Time::deltaTime() * speed));
}

// Both ends of the turn are fixed at the call, so later moves of the object or of whatever stood
// at `point` do not change it.
engine::Tween& GameUtil::TweenLookAt(engine::Transform* transform, engine::Vector3 point) {
    const engine::Quaternion from = transform->rotation();
    const engine::Quaternion to =
        engine::Quaternion::LookRotation((point - transform->position()).normalized());
    // The tween may outlive the transform, so the update looks it up through a reference and
    // writes nothing once it is gone.
    engine::Ref<engine::Transform> target(transform);
    return engine::TweenEngine::Get()
        .Value(transform->gameObject(), 0.0f, 1.0f, 1.0f)
        .SetOnUpdate([target, from, to](float t) {
            // Unclamped, so an ease that overshoots 1 carries the turn past the goal.
            if (engine::Transform* live = target.Get())
                live->SetRotation(engine::Quaternion::SlerpUnclamped(from, to, t));
        });
}

// ---- Spins ------------------------------------------------------------------------------------

namespace {
constexpr float kSpinTime = 0.8f;
} // namespace

// `amount` counts full turns: 0.5 is 180° and −1 is one full turn the other way.
engine::Tween& GameUtil::SpinLocal(engine::Transform* transform, engine::Vector3 axis, float amount) {
    return TweenExt::TweenRotateAroundLocal(transform, axis, amount * 360.0f, kSpinTime)
        .SetEase(engine::Easing::InOutCubic);
}

engine::Tween& GameUtil::Spin(engine::Transform* transform, engine::Vector3 axis, float amount) {
    return TweenExt::TweenRotateAround(transform, axis, amount * 360.0f, kSpinTime)
        .SetEase(engine::Easing::InOutCubic);
}

engine::Tween& GameUtil::SpinX(engine::Transform* transform, float amount) {
    return SpinLocal(transform, engine::Vector3::right(), amount);
}

engine::Tween& GameUtil::SpinY(engine::Transform* transform, float amount) {
    return SpinLocal(transform, engine::Vector3::up(), amount);
}

engine::Tween& GameUtil::SpinZ(engine::Transform* transform, float amount) {
    return SpinLocal(transform, engine::Vector3::forward(), amount);
}

engine::Tween& GameUtil::AutoSpinX(engine::Transform* transform, float amount) {
    // Replaces the InOutCubic set by SpinLocal, whose slow start and end would show as a halt at
    // every repeat.
    return SpinX(transform, amount).SetEase(engine::Easing::Linear).SetRepeat(-1);
}

engine::Tween& GameUtil::AutoSpinY(engine::Transform* transform, float amount) {
    return SpinY(transform, amount).SetEase(engine::Easing::Linear).SetRepeat(-1);
}

engine::Tween& GameUtil::AutoSpinZ(engine::Transform* transform, float amount) {
    return SpinZ(transform, amount).SetEase(engine::Easing::Linear).SetRepeat(-1);
}

// ---- UI and the pointer -----------------------------------------------------------------------

float GameUtil::GetWidth(const engine::ui::RectTransform* rect) {
    return rect->rect().width;
}

float GameUtil::GetHeight(const engine::ui::RectTransform* rect) {
    return rect->rect().height;
}

void GameUtil::SetWidth(engine::ui::RectTransform* rect, float width) {
    rect->sizeDelta.x = width;
}

void GameUtil::SetHeight(engine::ui::RectTransform* rect, float height) {
    rect->sizeDelta.y = height;
}

void GameUtil::SetSize(engine::ui::RectTransform* rect, float width, float height) {
    rect->sizeDelta = {width, height};
}

bool GameUtil::ContainPoint(const engine::ui::RectTransform* rect, engine::Vector2 screenPoint) {
    return engine::ui::UiSystem::RectangleContainsScreenPoint(*rect, screenPoint);
}

bool GameUtil::ContainMousePos(const engine::ui::RectTransform* rect) {
    return ContainPoint(rect, engine::Input::mousePosition());
}

namespace {
bool AnythingUnder(engine::Vector2 screenPoint, std::vector<engine::ui::RaycastResult>& hits) {
    engine::ui::UiSystem::RaycastAll(screenPoint, hits);
    return !hits.empty();
}
} // namespace

bool GameUtil::IsPointerOverUI() {
    std::vector<engine::ui::RaycastResult> hits;
    return AnythingUnder(engine::Input::mousePosition(), hits);
}

void GameUtil::PrintPointerOverUI() {
    // Logs only in the frame in which button 0 goes down, so that holding it does not fill the
    // log.
    if (!engine::Input::GetMouseButtonDown(0))
        return;
    std::vector<engine::ui::RaycastResult> hits;
    AnythingUnder(engine::Input::mousePosition(), hits);
    for (auto& hit : hits)
        if (engine::GameObject* object = hit.gameObject.Get())
            engine::Log::Info("{}", object->name);
}

// Asks about UI, not scene objects: the touches are tested in turn, then the mouse position. One
// list serves them because the loop goes on only while it is empty.
bool GameUtil::IsPointerOverGameObject() {
    std::vector<engine::ui::RaycastResult> hits;
    for (int i = 0; i < engine::Input::touchCount(); ++i)
        if (AnythingUnder(engine::Input::GetTouch(i).position, hits))
            return true;
    return IsPointerOverUI();
}

engine::Vector3 GameUtil::WorldToScreenPoint(engine::Vector3 worldPosition, bool mirror) {
    engine::Camera* camera = engine::Camera::main();
    // The caller gets (0, 0, 0), which can also be a real screen corner; only the log tells the
    // two apart.
    if (!camera) {
        engine::Log::Error("WorldToScreenPoint: there is no main camera");
        return engine::Vector3::zero();
    }
    engine::Vector3 viewport = camera->WorldToViewportPoint(worldPosition);
    // Mirrored before scaling, around the middle of the view: 0.25 becomes 0.75, which on a screen
    // 1000 wide is 750 rather than 250.
    if (mirror)
        viewport.x = 1.0f - viewport.x;
    auto& render = engine::RenderSystem::Get();
    return {viewport.x * static_cast<float>(render.screenWidth()),
            viewport.y * static_cast<float>(render.screenHeight()), viewport.z};
}

bool GameUtil::IsMobilePlatform() {
    [[maybe_unused]] const bool phone = engine::Application::isPhone();
    return true;
}

// ---- Vectors ----------------------------------------------------------------------------------

engine::Vector3 GameUtil::Rotate(engine::Vector3 v, engine::Vector3 direction, float degrees) {
    using engine::Vector3;
    // Pairs a direction with the axis to turn about, which is not the direction itself: up turns
    // about forward, right about up.
    static const std::pair<Vector3, Vector3> kAxes[] = {
        {Vector3::forward(), Vector3::right()}, {Vector3::back(), Vector3::left()},
        {Vector3::up(), Vector3::forward()},    {Vector3::down(), Vector3::back()},
        {Vector3::right(), Vector3::up()},      {Vector3::left(), Vector3::down()},
    };
    // Stays in use for a direction that matches no entry, such as a diagonal or one that is not of
    // unit length.
    Vector3 axis = Vector3::right();
    for (const auto& [match, turn] : kAxes)
        if ((direction - match).sqrMagnitude() < 1e-10f) {
            axis = turn;
            break;
        }
    return engine::Quaternion::AngleAxis(degrees, axis) * v;
}

// The constant is π / 180. Positive angles turn from x towards y: (1, 0) by 90° gives (0, 1).
engine::Vector2 GameUtil::Rotate(engine::Vector2 v, float degrees) {
    const float a = degrees * 0.017453292f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

engine::Vector3 GameUtil::RandomInCircleXY(float radius) {
    const engine::Vector2 p = engine::Random::insideUnitCircle();
    return {p.x * radius, p.y * radius, 0.0f};
}

// Written out rather than turned by Rotate, so that the flat component is exactly zero.
engine::Vector3 GameUtil::RandomInCircleXZ(float radius) {
    const engine::Vector2 p = engine::Random::insideUnitCircle();
    return {p.x * radius, 0.0f, p.y * radius};
}

engine::Vector3 GameUtil::RandomInCircleYZ(float radius) {
    const engine::Vector2 p = engine::Random::insideUnitCircle();
    // What a turn of +90° about the y axis makes of (x, y, 0): x goes to −z and y stays.
    return {0.0f, p.y * radius, -p.x * radius};
}

// The caller must keep `velocity` from one call to the next, a separate one for each rotation
// being damped.
engine::Quaternion GameUtil::SmoothDamp(engine::Quaternion rotation, engine::Quaternion target,
                                        engine::Quaternion& velocity, float smoothTime, float maxSpeed) {
    return SmoothDamp(rotation, target, velocity, smoothTime, maxSpeed, engine::Time::deltaTime());
}

engine::Quaternion GameUtil::SmoothDamp(engine::Quaternion rotation, engine::Quaternion target,
                                        engine::Quaternion& velocity, float smoothTime, float maxSpeed,
                                        float deltaTime) {
    using engine::Mathf;
    using engine::Quaternion;
    // A step of zero or less changes neither the rotation nor the velocity, so damping resumes
    // after a pause where it stood.
    if (deltaTime < std::numeric_limits<float>::denorm_min())
        return rotation;
    // q and −q are the same rotation; negating the target when the dot product is not positive
    // makes the damping take the shorter way round.
    if (Quaternion::Dot(rotation, target) <= 0.0f)
        target = {-target.x, -target.y, -target.z, -target.w};
    // Each component is damped as a plain number, so `maxSpeed` limits the change of a component
    // per second, not degrees.
    Quaternion result{Mathf::SmoothDamp(rotation.x, target.x, velocity.x, smoothTime, maxSpeed, deltaTime),
                      Mathf::SmoothDamp(rotation.y, target.y, velocity.y, smoothTime, maxSpeed, deltaTime),
                      Mathf::SmoothDamp(rotation.z, target.z, velocity.z, smoothTime, maxSpeed, deltaTime),
                      Mathf::SmoothDamp(rotation.w, target.w, velocity.w, smoothTime, maxSpeed, deltaTime)};
    // Damping the components separately leaves the unit length, which a rotation needs, so the
    // result is scaled back to it.
    const float length = std::sqrt(Quaternion::Dot(result, result));
    if (length <= engine::detail::kNormalizeEpsilon) {
        // No direction is left to project the velocity against.
        velocity = {0, 0, 0, 0};
        return rotation;
    }
    result = {result.x / length, result.y / length, result.z / length, result.w / length};
    // Takes out the part of the velocity that points along the result, since it would only change
    // the length. With result (0, 0, 0, 1) and velocity (0.1, 0, 0, 0.2), `along` is 0.2 and (0.1,
    // 0, 0, 0) is left.
    const float along = Quaternion::Dot(result, velocity) / Quaternion::Dot(result, result);
    velocity = {velocity.x - result.x * along, velocity.y - result.y * along, velocity.z - result.z * along,
                velocity.w - result.w * along};
    return result;
}

// ---- Ranges -----------------------------------------------------------------------------------

float GameUtil::Clamp(engine::Vector2 range, float value) {
    // `range.x` is the lower bound and is tested first, so the range must run upward.
    if (value < range.x)
        return range.x;
    if (value > range.y)
        return range.y;
    return value;
}

float GameUtil::Lerp(engine::Vector2 range, float fraction) {
    return engine::Mathf::Lerp(range.x, range.y, fraction);
}

float GameUtil::InverseLerp(engine::Vector2 range, float value) {
    return engine::Mathf::InverseLerp(range.x, range.y, value);
}

// Value 5 in (0, 10) mapped to (100, 200) is the fraction 0.5 and gives 150. The outer Clamp keeps
// a value from outside `range` within the target, which must run upward.
float GameUtil::Remap(engine::Vector2 range, float value, engine::Vector2 targetRange) {
    return Clamp(targetRange, Lerp(targetRange, InverseLerp(range, value)));
}

// ---- Random picks -----------------------------------------------------------------------------

int32_t GameUtil::GenerateUID() {
    auto& generator = engine::Random::Engine();
    uint32_t hash = 0;
    // Folds four draws into 32 bits by XOR. The result may be negative or zero, and two calls can
    // give the same number.
    for (int word = 0; word < 4; ++word)
        hash ^= static_cast<uint32_t>(generator());
    return static_cast<int32_t>(hash);
}

// ---- Colours ----------------------------------------------------------------------------------

engine::Color GameUtil::Negetive(engine::Color color) {
    float h = 0, s = 0, v = 0;
    engine::Color::RGBToHSV(color, h, s, v);
    // Half a turn round the hue circle, wrapped at 1: 0.75 becomes 1.25 and then 0.25. Red turns
    // to cyan, while a grey has no saturation and stays as it is.
    engine::Color result = engine::Color::HSVToRGB(std::fmod(h + 0.5f, 1.0f), s, v);
    // The input's alpha is dropped: the result is opaque.
    result.a = 1.0f;
    return result;
}

engine::Color GameUtil::GetColor(const engine::Gradient& gradient, int index) {
    // A negative index becomes a huge size_t, so `at` rejects it just like one past the end.
    return gradient.colorKeys().at(static_cast<size_t>(index)).color;
}

void GameUtil::SetColor(engine::Gradient& gradient, int index, engine::Color color) {
    // Works on a copy of the keys, which reaches the gradient only through SetColorKeys; a bad
    // index throws before the gradient is touched.
    auto keys = gradient.colorKeys();
    keys.at(static_cast<size_t>(index)).color = color;
    gradient.SetColorKeys(std::move(keys));
}

// Needs at least one colour key, as GetEnd does, because `front` and `back` on an empty list are
// undefined.
engine::Color GameUtil::GetStart(const engine::Gradient& gradient) {
    return gradient.colorKeys().front().color;
}

engine::Color GameUtil::GetEnd(const engine::Gradient& gradient) {
    return gradient.colorKeys().back().color;
}

void GameUtil::SetStart(engine::Gradient& gradient, engine::Color color) {
    SetColor(gradient, 0, color);
}

void GameUtil::SetEnd(engine::Gradient& gradient, engine::Color color) {
    SetColor(gradient, static_cast<int>(gradient.colorKeys().size()) - 1, color);
}

// ---- Time, particles, objects and scenes ------------------------------------------------------

void GameUtil::UpdatePhysicsTimeScale() {
    // Shrinks the physics step with the time scale, so the steps per real second stay the same: at
    // scale 0.5 the step is 0.01. Call it again after each change of the time scale.
    engine::Time::SetFixedDeltaTime(engine::Time::timeScale() * 0.02f);
}

engine::ParticleSystem* GameUtil::SetPlayOnAwake(engine::ParticleSystem* particles, bool playOnAwake) {
    particles->playOnAwake = playOnAwake;
    return particles;
}

// Makes a new persistent object at each call without looking for an earlier one of that name, so
// the caller must see that it is called once.
engine::GameObject* GameUtil::NewSingleton(const std::string& name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    engine::SceneManager::MarkPersistent(object);
    return object;
}

void GameUtil::OpenScene(const std::string& sceneName) {
    engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Single);
}

void GameUtil::ReloadScene() {
    if (engine::Scene* active = engine::SceneManager::GetActiveScene())
        OpenScene(active->name);
}

using engine::phys3d::RigidbodyConstraints;

RigidbodyData GameUtil::SaveData(const engine::phys3d::Rigidbody* body) {
    return RigidbodyData{body->constraints};
}

// Keep the returned constraints for UnFreeze. A second Freeze returns FreezeAll, so only the first
// result describes the body as it was.
RigidbodyConstraints GameUtil::Freeze(engine::phys3d::Rigidbody* body) {
    const RigidbodyConstraints old = body->constraints;
    body->constraints = RigidbodyConstraints::FreezeAll;
    return old;
}

// Clears constraints the body had before Freeze too; the overloads below put the saved ones back.
void GameUtil::UnFreeze(engine::phys3d::Rigidbody* body) {
    body->constraints = RigidbodyConstraints::None;
}

void GameUtil::UnFreeze(engine::phys3d::Rigidbody* body, RigidbodyConstraints constraints) {
    body->constraints = constraints;
}

void GameUtil::UnFreeze(engine::phys3d::Rigidbody* body, const RigidbodyData& data) {
    body->constraints = data.constraints;
}

// A null collider counts as not having the tag, so callers need no test of their own.
bool GameUtil::Is(const engine::phys2d::Collider2D* collider, std::string_view tag) {
    return collider && collider->gameObject()->CompareTag(tag);
}

bool GameUtil::Is(const engine::phys3d::Collider* collider, std::string_view tag) {
    return collider && collider->gameObject()->CompareTag(tag);
}

bool GameUtil::Is(const engine::phys2d::Collision2D& collision, std::string_view tag) {
    return collision.gameObject && collision.gameObject->CompareTag(tag);
}

namespace {
engine::audio::AudioSource* PlayOn(std::shared_ptr<engine::audio::AudioClip> clip,
                                   engine::audio::PlaySoundOptions options, bool unmute) {
    engine::audio::AudioSource* source =
        engine::audio::TrackPlayer::Get().PlaySound(std::move(clip), options);
    // There may be no source to return, so callers must expect null. Only the two SFX calls lift a
    // mute; music and UI sounds keep the source's setting.
    if (source && unmute)
        source->mute = false;
    return source;
}
} // namespace

engine::audio::AudioSource* GameUtil::PlaySFX(std::shared_ptr<engine::audio::AudioClip> clip) {
    return PlayOn(std::move(clip), {.track = engine::audio::AudioTrack::Sfx}, true);
}

engine::audio::AudioSource* GameUtil::PlaySFXCrossScene(std::shared_ptr<engine::audio::AudioClip> clip) {
    return PlayOn(std::move(clip), {.track = engine::audio::AudioTrack::Sfx, .persistent = true}, true);
}

engine::audio::AudioSource* GameUtil::PlayBGM(std::shared_ptr<engine::audio::AudioClip> clip) {
    return PlayOn(std::move(clip), {.track = engine::audio::AudioTrack::Music, .loop = true}, false);
}

engine::audio::AudioSource* GameUtil::PlayUI(std::shared_ptr<engine::audio::AudioClip> clip) {
    return PlayOn(std::move(clip), {.track = engine::audio::AudioTrack::UI, .solo = true}, false);
}
