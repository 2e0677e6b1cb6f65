/*
 * Vacate notes only that a hole exists, and Close finds the holes by each entry's removed flag,
 * compacting in one pass.
 */
#include "engine/core/ObjectList.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void ObjectList::Vacate(const GameObject& object, Object& owner) {
    if (!items_.empty() && items_.back().get() == &object) {
        EngineInternals::Bury(std::move(items_.back()));
        items_.pop_back();
        return;
    }
    // Only the first hole registers the list for closing.
    if (!open_) {
        open_ = true;
        EngineInternals::CloseLater(owner, *this);
    }
}

void ObjectList::Close() const {
    if (!open_)
        return;
    open_ = false;
    size_t kept = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->removed()) {
            EngineInternals::Bury(std::move(items_[i]));
            continue;
        }
        // With A, removed B and C, C moves from slot 2 to 1 and the resize leaves two entries.
        if (kept != i)
            items_[kept] = std::move(items_[i]);
        ++kept;
    }
    items_.resize(kept);
}

} // namespace engine
