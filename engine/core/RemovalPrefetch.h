#pragma once
// Hints for the walks that remove and free many objects: a large level's objects are far out of the
// cache when it unloads, and each one's memory is found only through the one before it. Asking for
// the objects a few steps ahead lets their cache misses overlap instead of queueing one by one.

#include "engine/core/GameObject.h"

namespace engine::removal {

// How many steps ahead an object is asked for; its components are asked for half as far ahead,
// once the object's own memory (which lists them) has arrived.
constexpr size_t kAhead = 8;

// The first lines of an object's block: its shared count, class table, life flags and the fields
// the engine reads.
inline void PrefetchBlock(const void* object) {
    const char* at = static_cast<const char*>(object);
    __builtin_prefetch(at - 16, 1);
    __builtin_prefetch(at + 48, 1);
    __builtin_prefetch(at + 112, 1);
    __builtin_prefetch(at + 176, 1);
}

inline void PrefetchComponents(const Object& object) {
    if (object.kind() != Object::Kind::GameObject)
        return;
    for (const auto& component : static_cast<const GameObject&>(object).components())
        PrefetchBlock(component.get());
}

// For a walk from the front of a list of objects, at position i: the objects and the components
// ahead of it.
template <class List>
inline void PrefetchAhead(const List& list, size_t i) {
    if (i + kAhead < list.size())
        PrefetchBlock(list[i + kAhead].get());
    if (i + kAhead / 2 < list.size())
        PrefetchComponents(*list[i + kAhead / 2]);
}

} // namespace engine::removal
