#pragma once
// The children of a game object or the roots of a scene, in order. Removing an entry costs no
// search and no shift: the last entry goes at once, any other leaves a hole. Holes close before the
// next read and at the end of every walk, so removing many siblings costs one pass over the list
// instead of one pass each, and no reader ever sees a hole.

#include "engine/core/ObjectStorage.h"

#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Object;

class ObjectList {
public:
    using Items = std::vector<std::shared_ptr<GameObject>, ObjectAllocator<std::shared_ptr<GameObject>>>;

    // The entries, holes closed.
    const Items& items() const {
        if (open_) [[unlikely]]
            Close();
        return items_;
    }
    // For the engine's own edits (appending, moving, taking out), holes closed.
    Items& edit() {
        if (open_) [[unlikely]]
            Close();
        return items_;
    }
    size_t size() const { return items().size(); }
    bool empty() const { return items().empty(); }
    void push_back(std::shared_ptr<GameObject> object) { items_.push_back(std::move(object)); }

    // Gives up the place of `object`, which the engine has just removed; `owner` holds the list, so
    // that it lives until the hole is closed.
    void Vacate(const GameObject& object, Object& owner);
    // Drops the removed entries; their memory goes to the engine's graveyard like any removed object's.
    void Close() const;

private:
    mutable Items items_;
    mutable bool open_ = false;
};

} // namespace engine
