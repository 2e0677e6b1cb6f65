/*
 * Enabled points register themselves in one shared list and leave it when disabled, and collecting
 * reads a sorted copy of that list.
 */
#include "engine/platformer/GravityPoint.h"

#include <algorithm>

namespace engine::platformer {

std::vector<GravityPoint*>& GravityPoint::Enabled() {
    static std::vector<GravityPoint*> enabled;
    return enabled;
}

void GravityPoint::CollectEnabled(std::vector<Ref<GravityPoint>>& out) {
    std::vector<GravityPoint*> points = Enabled();
    // Re-enabling a point moves it to the list's end; sorting by instance ID makes the result
    // independent of that.
    std::sort(points.begin(), points.end(), [](const GravityPoint* a, const GravityPoint* b) {
        return a->GetInstanceID() < b->GetInstanceID();
    });
    for (GravityPoint* point : points)
        out.emplace_back(point);
}

void GravityPoint::OnEnable() {
    Enabled().push_back(this);
}

void GravityPoint::OnDisable() {
    std::vector<GravityPoint*>& enabled = Enabled();
    enabled.erase(std::remove(enabled.begin(), enabled.end(), this), enabled.end());
}

} // namespace engine::platformer
