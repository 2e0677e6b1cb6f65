#pragma once
// A ride's course as its file holds it ("content/rides/<scene>.json"): the tracks by name (3D points,
// the first the main track), the rider's speeds, its intro and the hub's two reasons, the cameras,
// and the objects placed along the tracks by percent. Reading refuses whatever the scene builder could
// not place, naming file and field in one error: a file that is not JSON, over 1 MiB or of a wrong
// type; no track, a track of fewer than two distinct points or without length, repeated track names;
// more than 4,096 points or objects; numbers that are not finite, percents outside 0..1, speeds not
// above 0; an object on an unknown track, a paddle onto its own or an unknown track; camera numbers
// outside 1..count (0 only for a paddle's `switchEndCamIndex`); reasons that name no member; no
// ending; fewer items than its award asks for. An unknown member is one warning.

#include "Drumel.Common/GameEnums.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// clang-format off
#define ROLLER_COURSE_KIND_VALUES(X) \
    X(Obstacle, 0) X(Collectable, 1) X(CamTrigger, 2) X(CheckPoint, 3) X(Tutorial, 4) X(Booster, 5) \
    X(BoosterEnd, 6) X(Paddle, 7) X(PathBreak, 8) X(CloudWall, 9) X(Ending, 10)
// clang-format on
ENGINE_ENUM(RollerCourseKind, ROLLER_COURSE_KIND_VALUES)

struct RollerCourseTrack {
    std::string name;
    std::vector<engine::Vector3> points;
};

struct RollerCourseObject {
    RollerCourseKind kind = RollerCourseKind::Obstacle;
    // Index into the tracks.
    int track = 0;
    double percent = 0;
    // In the track's frame at the percent: x to the right, y up, z along the travel.
    engine::Vector3 offset;
    engine::Vector3 size = engine::Vector3::one();
    // A camera trigger's camera.
    int camera = 1;
    // A tutorial trigger's term; empty hides the prompt.
    std::string tutorialKey;
    // A booster end's follow speed.
    float speed = 1;
    // A paddle's track to land on (an index), its flight's height above its own and its camera at the
    // flight (0 none).
    int toTrack = -1;
    float flightHeight = 10;
    int switchEndCamIndex = 1;
};

struct RollerCourseCamera {
    // Behind and above the rider, in its travel frame.
    engine::Vector3 offset{0, 3, -8};
    // Degrees down from the travel direction.
    float pitch = 12;
    float fieldOfView = 60;
};

struct RollerCourse {
    static constexpr size_t kMaxFileSize = 1024 * 1024;
    static constexpr size_t kMaxItems = 4096;
    static constexpr const char* kFolder = "rides";

    std::string scene;
    // 1 or 2: which of the ride awards its items count toward.
    int award = 1;
    std::vector<RollerCourseTrack> tracks;
    float normalSpeed = 12;
    float boostSpeed = 30;
    bool playIntroOnAwake = true;
    EnterWorldBaseReason finishReason = EnterWorldBaseReason::Finish_W01;
    EnterWorldBaseReason endReason = EnterWorldBaseReason::RollerEnd_W01;
    std::vector<RollerCourseCamera> cameras;
    std::vector<RollerCourseObject> objects;
    int health = 3;
    int segmentCount = 4;
    engine::Color fogColor{0.5f, 0.5f, 0.5f, 1};
    float fogDensity = 0.02f;
    float fogStart = 0;
    float fogEnd = 300;

    int Count(RollerCourseKind kind) const;

    // None with `error` ("FILE: FIELD: reason"); `warnings` gets one line per unknown member.
    static std::optional<RollerCourse> Parse(std::string_view text, const std::string& file,
                                             std::string& error, std::vector<std::string>& warnings);
    static std::optional<RollerCourse> ReadFile(const std::filesystem::path& file, std::string& error,
                                                std::vector<std::string>& warnings);
    // The content's ride folder.
    static std::filesystem::path Folder();
};
