#pragma once
// The live components of each type a search has asked for, kept as they are added and removed, so
// that GameObject::FindObjectsOfType costs what it finds instead of a pass over every component with
// a type test each. A type is kept from its first search on; the rest pay nothing for it.

#include "engine/core/GameObject.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class CallbackList;

class ComponentRegistry {
public:
    ComponentRegistry();

    // After the component joined the engine's lists (AddComponent).
    void Added(Component& component);
    // Before it leaves them: its memory may go once the removal ends.
    void Removed(Component& component);

    // The live components of the type in creation order, inactive ones only when asked for, until
    // the visitor returns false. `all` is the engine's list of every component, read on a type's
    // first search.
    void Visit(std::type_index type, GameObject::TypeTest test, bool includeInactive,
               const std::function<bool(Component*)>& visit, CallbackList& all);

private:
    struct Kept {
        GameObject::TypeTest test;
        // In creation order; a removed component leaves a hole (null) beside its id, so that removal
        // finds its place by a binary search and the ids stay sorted.
        std::vector<Component*> items;
        std::vector<int64_t> ids;
        size_t holes = 0;
    };
    // The kept types the component's class is, known once per class and version.
    const std::vector<uint32_t>& TypesOf(Component& component);
    static void Compact(Kept& kept);

    std::deque<Kept> kept_;
    std::unordered_map<std::type_index, uint32_t> byType_;
    // Unique across every engine of the process, new whenever a type is kept: the class records that
    // AddComponent shares between engines are then never read for the wrong registry.
    uint64_t version_;
};

} // namespace engine
