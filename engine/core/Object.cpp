/*
 * Gives objects their ids and readable type names, and routes destruction by kind. Destroy only
 * marks an object through EngineInternals, while DestroyImmediate has it removed at once; both
 * refuse a transform, which goes with its game object. The component accessors check for removal
 * before touching the owner.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cxxabi.h>

namespace engine {

namespace {
// Ids start at 1. The counter is not synchronized, so objects must not be constructed on two
// threads at once.
int64_t NextInstanceId() {
    static int64_t next = 0;
    return ++next;
}
} // namespace

Object::Object(std::string objectName, Kind kind)
    : name(std::move(objectName)), instanceId_(NextInstanceId()), kind_(kind) {}

std::string Object::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    // The returned buffer is malloc'd and freed below; on failure it is null and the mangled name
    // is used.
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    // Strips the 8 characters of the prefix: "engine::Transform" becomes "Transform".
    if (result.rfind("engine::", 0) == 0)
        result = result.substr(8);
    return result;
}

void Object::ThrowMissing() const {
    throw MissingReference(fmt::format(
        "The {} \"{}\" has been destroyed but you are still trying to access it.", TypeName(), name));
}

void Object::Destroy(Object* object) {
    if (!object || object->removed_ || object->marked_)
        return;
    if (object->kind_ == Kind::Transform) {
        Log::Error("Destroying the Transform of \"{}\" is not allowed: destroy its game object instead",
                   static_cast<Transform*>(object)->gameObject()->name);
        return;
    }
    EngineInternals::MarkForDestroy(*object);
}

void Object::DestroyImmediate(Object* object) {
    // Unlike Destroy, this lets a marked object through, so a pending destruction can be carried
    // out early.
    if (!object || object->removed_)
        return;
    if (object->kind_ == Kind::GameObject) {
        EngineInternals::RemoveObject(static_cast<GameObject&>(*object));
    } else if (object->kind_ == Kind::Transform) {
        Log::Error("Destroying the Transform of \"{}\" is not allowed: destroy its game object instead",
                   static_cast<Transform*>(object)->gameObject()->name);
    } else if (object->kind_ == Kind::Component) {
        EngineInternals::RemoveComponent(static_cast<Component&>(*object));
    } else {
        Log::Error("DestroyImmediate: \"{}\" is not a game object or a component", object->name);
    }
}

GameObject* Component::gameObject() const {
    CheckAlive();
    return gameObject_;
}

Transform* Component::transform() const {
    CheckAlive();
    return gameObject_->transform_;
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value)
        return;
    enabled_ = value;
    // The new value is already stored; only the engine's refresh is skipped when there is no live
    // owner.
    if (removed() || !gameObject_)
        return;
    EngineInternals::RefreshComponent(*this);
}

CancellationToken Behaviour::destroyToken() const {
    // A late caller gets an already canceled token rather than a new source made after removal.
    if (removed())
        return CancellationToken::Canceled();
    if (!destroySource_)
        destroySource_ = std::make_unique<CancellationTokenSource>();
    return destroySource_->Token();
}

} // namespace engine
