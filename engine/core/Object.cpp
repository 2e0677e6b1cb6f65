#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cxxabi.h>

namespace engine {

namespace {
int64_t NextInstanceId() {
    static int64_t next = 0;
    return ++next;
}
} // namespace

Object::Object(std::string objectName) : name(std::move(objectName)), instanceId_(NextInstanceId()) {}

std::string Object::TypeName() const {
    int status = 0;
    const char* mangled = typeid(*this).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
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
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("Destroying the Transform of \"{}\" is not allowed: destroy its game object instead",
                   static_cast<Transform*>(object)->gameObject()->name);
        return;
    }
    EngineInternals::MarkForDestroy(*object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object || object->removed_)
        return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        EngineInternals::RemoveObject(*go);
    } else if (auto* component = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(component)) {
            Log::Error("Destroying the Transform of \"{}\" is not allowed: destroy its game object instead",
                       component->gameObject()->name);
            return;
        }
        EngineInternals::RemoveComponent(*component);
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
    if (removed() || !gameObject_)
        return;
    EngineInternals::RefreshComponent(*this);
}

CancellationToken Behaviour::destroyToken() const {
    if (removed())
        return CancellationToken::Canceled();
    if (!destroySource_)
        destroySource_ = std::make_unique<CancellationTokenSource>();
    return destroySource_->Token();
}

} // namespace engine
