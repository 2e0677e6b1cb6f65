#pragma once
// Base of every engine object (game objects and components): identity, name and logical life.
// Memory is shared so that it can outlive logical life; `Ref` sees only logical life.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

// Thrown when code touches the engine state of an object that has been removed.
class MissingReference : public std::runtime_error {
public:
    explicit MissingReference(const std::string& what) : std::runtime_error(what) {}
};

class Object : public std::enable_shared_from_this<Object> {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::string name;

    int64_t GetInstanceID() const { return instanceId_; }
    // True once the object is gone for the engine (after its removal step); memory may live on.
    bool removed() const { return removed_; }
    // True from `Destroy` until removal.
    bool marked() const { return marked_; }
    // Throws MissingReference when removed. Inline: it guards every access to engine state.
    void CheckAlive() const {
        if (removed_) [[unlikely]]
            ThrowMissing();
    }
    // A readable kind for messages: the class name.
    std::string TypeName() const;

    static void Destroy(Object* object);
    static void DestroyImmediate(Object* object);

    // What the engine's removal needs to know of the object's class, so that it needs no type check.
    enum class Kind : uint8_t { Other, GameObject, Component, Transform };
    Kind kind() const { return kind_; }

protected:
    explicit Object(std::string objectName, Kind kind = Kind::Other);

private:
    [[noreturn]] void ThrowMissing() const;

private:
    friend class GameObject;
    friend class Component;
    friend class EngineInternals;

    int64_t instanceId_;
    bool removed_ = false;
    bool marked_ = false;
    Kind kind_;
};

inline void Destroy(Object* object) {
    Object::Destroy(object);
}
inline void DestroyImmediate(Object* object) {
    Object::DestroyImmediate(object);
}

// A strong memory reference: keeps the object's memory (not its life) while held.
template <class T>
std::shared_ptr<T> KeepAlive(T* object) {
    if (!object)
        return nullptr;
    return std::shared_ptr<T>(object->shared_from_this(), object);
}

// The way to keep an object or component across frames: reads as none once its target is removed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {
        if (target)
            weak_ = std::shared_ptr<T>(target->shared_from_this(), target);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const {
        if (!target_)
            return nullptr;
        auto strong = weak_.lock();
        if (!strong || strong->removed())
            return nullptr;
        return target_;
    }
    T* operator->() const {
        T* target = Get();
        if (!target)
            throw MissingReference(target_ ? "The object of type " + std::string(typeid(T).name()) +
                                                 " has been destroyed but you are still trying to access it."
                                           : "The reference is empty.");
        return target;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }
    // The target's memory, or null when it is freed; for holders that outlive logical life.
    std::shared_ptr<T> Lock() const { return weak_.lock(); }
    // The target pointer as it was bound, live or not: identity for maps and logs only.
    const T* Identity() const { return target_; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* target_ = nullptr;
    std::weak_ptr<T> weak_;
};

} // namespace engine
