/*
 * Brings the number of child objects in line with a wanted count by either adding copies or
 * removing the surplus, never both in one call.
 */
#include "DrumelRunTime/InstantiateChildren.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

void InstantiateChildren::SetCount(int n) {
    count = n;
    Rebuild();
}

void InstantiateChildren::Rebuild() {
    if (prefab) {
        engine::Transform* parent = transform();
        const int wanted = std::max(count, 0);
        for (int missing = wanted - parent->childCount(); missing > 0; --missing)
            engine::Instantiate(*prefab, parent);
        // With 5 children and a count of 3, indices 4 and 3 go; a negative count clears them all.
        for (int index = parent->childCount() - 1; index >= wanted; --index)
            engine::Object::Destroy(parent->GetChild(index)->gameObject());
    }
    validating = false;
}
