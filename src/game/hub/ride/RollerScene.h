#pragma once
// The ride scenes: one per course file of "content/rides/", named by its `scene` and found at
// "Assets/Scenes/_Mini Games/<scene>.scene", scanned once at start. A course that does not read is
// left out with one error naming file and field, so that entering it takes the loading sequence's
// fallback. The builder lays the course out as simple 3D shapes seen through perspective cameras that
// ride behind the rider: the tracks, the rider (the cat on its toast board), the course objects on
// their layers, and the ride's canvas (health, black-out, touch controls).

#include "game/hub/ride/RollerCourse.h"

#include <string>
#include <vector>

namespace engine {
class ContentReport;
class Scene;
} // namespace engine

class RollerZuriPlayer;

class RollerScene {
public:
    RollerScene() = delete;

    // The physics layers of the course objects the rider tests.
    static constexpr int kObstacleLayer = 20;
    static constexpr int kCollectLayer = 21;
    static constexpr int kTriggerLayer = 22;

    struct Scan {
        std::vector<RollerCourse> courses;
        // "FILE: FIELD: reason" of each course left out.
        std::vector<std::string> errors;
        std::vector<std::string> warnings;
    };

    // Every course file of the content, in name order.
    static Scan ScanContent();
    static void Register(const RollerCourse& course);
    // Builds the course into the scene being loaded; the rider it made.
    static RollerZuriPlayer* Build(engine::Scene& scene, const RollerCourse& course);

    static void RegisterChecks();
    static void CheckContent(engine::ContentReport& report);
};
