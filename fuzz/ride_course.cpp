// libFuzzer target: the ride course reader on arbitrary bytes. A course that reads has tracks of at
// least two distinct points with finite coordinates and unique names, every object on a known track
// at a percent from 0 to 1, paddles onto another track, cameras within the course's, speeds above 0
// and an ending. One that does not gives a message naming the file.

#include "fuzz/FuzzEngine.h"

#include "game/hub/ride/RollerCourse.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    std::string error;
    std::vector<std::string> warnings;
    const auto course = RollerCourse::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                            "ride.json", error, warnings);
    if (!course) {
        if (error.rfind("ride.json: ", 0) != 0)
            std::abort();
        return 0;
    }
    if (course->tracks.empty() || !(course->normalSpeed > 0) || !(course->boostSpeed > 0) ||
        course->Count(RollerCourseKind::Ending) == 0 || course->cameras.empty())
        std::abort();
    std::set<std::string> names;
    for (const RollerCourseTrack& track : course->tracks) {
        if (!names.insert(track.name).second || track.points.size() < 2)
            std::abort();
        for (const engine::Vector3& point : track.points)
            if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z))
                std::abort();
    }
    const int tracks = static_cast<int>(course->tracks.size());
    const int cameras = static_cast<int>(course->cameras.size());
    for (const RollerCourseObject& object : course->objects) {
        if (object.track < 0 || object.track >= tracks || !(object.percent >= 0 && object.percent <= 1) ||
            object.camera < 1 || object.camera > cameras || object.switchEndCamIndex < 0 ||
            object.switchEndCamIndex > cameras)
            std::abort();
        if (object.kind == RollerCourseKind::Paddle &&
            (object.toTrack < 0 || object.toTrack >= tracks || object.toTrack == object.track))
            std::abort();
    }
    return 0;
}
