/*
 * Turns a ride course's JSON text into a checked RollerCourse, or into one error line that names
 * the file, the field and the reason. ReadFile loads the bytes and hands them to Parse, which runs
 * ReadCourse; that reads the tracks, cameras and objects, with a Reader for each JSON object. A
 * fault at any depth is thrown as a CourseError and ends the whole read in Parse. Tracks and
 * cameras must be read before the objects, which refer to them by name and by number.
 */
#include "game/hub/ride/RollerCourse.h"

#include "engine/core/Resources.h"
#include "engine/save/AtomicFile.h"
#include "game/hub/ride/RollerAwards.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <set>
#include <stdexcept>

namespace {

using Json = nlohmann::json;

// Keeps the field's path apart from the reason, so that Parse can put the file name before both,
// as in "file: tracks[0].name: missing or empty".
struct CourseError : std::runtime_error {
    std::string field;
    CourseError(std::string field, const std::string& reason)
        : std::runtime_error(reason), field(std::move(field)) {}
};

// Typed access to one JSON object that knows its own path for error texts. The optional readers
// leave `out` untouched when the member is missing, so the defaults of the course structs stay in
// force. It keeps a reference to the object, so the parsed document must outlive it.
class Reader {
public:
    Reader(const Json& object, std::string where, std::vector<std::string>& warnings,
           std::initializer_list<const char*> known, const std::string& file)
        : object_(object), where_(std::move(where)) {
        // Checked before the members are walked; an empty path stands for the whole document.
        if (!object.is_object())
            throw CourseError(where_.empty() ? "(file)" : where_, "not an object");
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* name : known)
                found = found || it.key() == name;
            // An unknown member is reported but not refused. A misspelt optional name would
            // otherwise go unnoticed, as its default simply stays.
            if (!found)
                warnings.push_back(fmt::format("{}: {}: unknown member", file, Field(it.key().c_str())));
        }
    }

    // The key "name" under "tracks[0]" gives "tracks[0].name"; at the top level the key stands
    // alone.
    std::string Field(const char* key) const { return where_.empty() ? key : where_ + "." + key; }
    // A member written as null still counts as present, so it fails the caller's type check
    // instead of falling back to the default.
    const Json* Member(const char* key) const {
        auto it = object_.find(key);
        return it == object_.end() ? nullptr : &*it;
    }
    const Json& Required(const char* key) const {
        const Json* value = Member(key);
        if (!value)
            throw CourseError(Field(key), "missing");
        return *value;
    }
    // The bound is tested on the double, before narrowing, so a value such as 1e300 is refused and
    // never becomes an infinite float.
    float Number(const Json& value, const std::string& field) const {
        if (!value.is_number())
            throw CourseError(field, "not a number");
        const double number = value.get<double>();
        if (!std::isfinite(number) || std::fabs(number) > 1e7)
            throw CourseError(field, "not a finite number");
        return static_cast<float>(number);
    }
    void Float(const char* key, float& out) const {
        if (const Json* value = Member(key))
            out = Number(*value, Field(key));
    }
    // The test also runs when the member is missing, so the default in the struct has to be above
    // 0 as well.
    void Positive(const char* key, float& out) const {
        Float(key, out);
        if (!(out > 0))
            throw CourseError(Field(key), "not above 0");
    }
    // Unlike the other number readers this one requires its member and keeps full double
    // precision. Both ends, 0 and 1, are allowed.
    void Percent(const char* key, double& out) const {
        const Json& value = Required(key);
        if (!value.is_number())
            throw CourseError(Field(key), "not a number");
        out = value.get<double>();
        if (!std::isfinite(out) || out < 0 || out > 1)
            throw CourseError(Field(key), "not a percent from 0 to 1");
    }
    // A value written as 3.0 is refused, since JSON parsing makes it a float. The range is tested
    // in 64 bits before the cast, so a number such as 5000000000 cannot wrap into range. A missing
    // member returns early, leaving the default untested.
    void Int(const char* key, int& out, int min, int max) const {
        const Json* value = Member(key);
        if (!value)
            return;
        if (!value->is_number_integer())
            throw CourseError(Field(key), "not a whole number");
        const int64_t number = value->get<int64_t>();
        if (number < min || number > max)
            throw CourseError(Field(key), fmt::format("not from {} to {}", min, max));
        out = static_cast<int>(number);
    }
    void Bool(const char* key, bool& out) const {
        if (const Json* value = Member(key)) {
            if (!value->is_boolean())
                throw CourseError(Field(key), "not true or false");
            out = value->get<bool>();
        }
    }
    void String(const char* key, std::string& out) const {
        if (const Json* value = Member(key)) {
            if (!value->is_string())
                throw CourseError(Field(key), "not a text");
            out = value->get<std::string>();
        }
    }
    engine::Vector3 Vector(const Json& value, const std::string& field) const {
        if (!value.is_array() || value.size() != 3)
            throw CourseError(field, "not three numbers [x, y, z]");
        return {Number(value[0], field), Number(value[1], field), Number(value[2], field)};
    }
    void Vector(const char* key, engine::Vector3& out) const {
        if (const Json* value = Member(key))
            out = Vector(*value, Field(key));
    }
    // A missing member and an empty text both keep the current reason; any other text must be the
    // name of an enum value.
    void Reason(const char* key, EnterWorldBaseReason& out) const {
        std::string name;
        String(key, name);
        if (name.empty())
            return;
        auto value = EnumInfoOf(out).ValueOf(name);
        if (!value)
            throw CourseError(Field(key), fmt::format("\"{}\" names no reason", name));
        out = static_cast<EnterWorldBaseReason>(*value);
    }
    // Limits the entry count before the caller loops over the list. An empty list passes, so
    // callers that need an entry test for that themselves.
    const Json& Array(const char* key, size_t max) const {
        const Json& value = Required(key);
        if (!value.is_array())
            throw CourseError(Field(key), "not a list");
        if (value.size() > max)
            throw CourseError(Field(key), fmt::format("more than {} entries", max));
        return value;
    }

private:
    const Json& object_;
    std::string where_;
};

// Reads one track and makes sure its points describe a path with some length. `index` is used just
// for the error path.
RollerCourseTrack ReadTrack(const Json& item, size_t index, std::vector<std::string>& warnings,
                            const std::string& file) {
    const Reader reader(item, fmt::format("tracks[{}]", index), warnings, {"name", "points"}, file);
    RollerCourseTrack track;
    reader.String("name", track.name);
    if (track.name.empty())
        throw CourseError(reader.Field("name"), "missing or empty");
    const Json& points = reader.Array("points", RollerCourse::kMaxItems);
    for (size_t i = 0; i < points.size(); ++i)
        track.points.push_back(reader.Vector(points[i], fmt::format("{}[{}]", reader.Field("points"), i)));
    float length = 0;
    std::set<std::tuple<float, float, float>> distinct;
    for (size_t i = 0; i < track.points.size(); ++i) {
        distinct.insert({track.points[i].x, track.points[i].y, track.points[i].z});
        if (i > 0)
            length += (track.points[i] - track.points[i - 1]).magnitude();
    }
    // Two tests, because either can fail alone: points that are all equal leave one distinct
    // entry, and distinct points can lie so close that their length rounds to 0. The points
    // [0,0,0] and [3,4,0] pass with two entries and length 5.
    if (distinct.size() < 2 || !(length > 0))
        throw CourseError(reader.Field("points"), "fewer than two distinct points");
    return track;
}

// Gives the position in course.tracks, which is what objects store in place of the name.
// ReadCourse refuses repeated names, so the first match is the only one.
int TrackIndex(const RollerCourse& course, const std::string& name, const std::string& field) {
    for (size_t i = 0; i < course.tracks.size(); ++i)
        if (course.tracks[i].name == name)
            return static_cast<int>(i);
    throw CourseError(field, fmt::format("\"{}\" names no track", name));
}

// Needs the course's tracks and cameras already filled in, with at least one track: the first is
// the default, and the camera count sets the allowed numbers.
RollerCourseObject ReadObject(const RollerCourse& course, const Json& item, size_t index,
                              std::vector<std::string>& warnings, const std::string& file) {
    const Reader reader(item, fmt::format("objects[{}]", index), warnings,
                        {"kind", "track", "percent", "offset", "size", "camera", "tutorialKey", "speed",
                         "toTrack", "flightHeight", "switchEndCamIndex"},
                        file);
    RollerCourseObject object;
    std::string kind;
    reader.String("kind", kind);
    auto value = EnumInfoOf(object.kind).ValueOf(kind);
    if (!value)
        throw CourseError(reader.Field("kind"), fmt::format("\"{}\" names no course object", kind));
    object.kind = static_cast<RollerCourseKind>(*value);
    std::string track = course.tracks.front().name;
    reader.String("track", track);
    object.track = TrackIndex(course, track, reader.Field("track"));
    reader.Percent("percent", object.percent);
    reader.Vector("offset", object.offset);
    reader.Vector("size", object.size);
    // Tested after the read and outside it, so the default size is held to the same rule as a
    // given one.
    if (!(object.size.x > 0 && object.size.y > 0 && object.size.z > 0))
        throw CourseError(reader.Field("size"), "not above 0");
    // Camera numbers start at 1, while switchEndCamIndex may also be 0: with three cameras, 1 to 3
    // and 0 to 3.
    const int cameras = static_cast<int>(course.cameras.size());
    reader.Int("camera", object.camera, 1, cameras);
    reader.String("tutorialKey", object.tutorialKey);
    reader.Float("speed", object.speed);
    // Speed is held above 0 just for this kind; for the others any finite number within the
    // reader's bound is accepted.
    if (object.kind == RollerCourseKind::BoosterEnd && !(object.speed > 0))
        throw CourseError(reader.Field("speed"), "not above 0");
    reader.Float("flightHeight", object.flightHeight);
    reader.Int("switchEndCamIndex", object.switchEndCamIndex, 0, cameras);
    // This makes toTrack required for a paddle: if it is missing, the name stays empty, and since
    // ReadTrack refuses empty track names the lookup throws.
    if (object.kind == RollerCourseKind::Paddle) {
        std::string to;
        reader.String("toTrack", to);
        object.toTrack = TrackIndex(course, to, reader.Field("toTrack"));
        if (object.toTrack == object.track)
            throw CourseError(reader.Field("toTrack"), "the paddle's own track");
    }
    return object;
}

// Reads the whole course in an order later steps rely on, and ends with the rules that span
// several lists. It either returns a complete course or throws, so no half-read course gets out.
RollerCourse ReadCourse(const Json& doc, std::vector<std::string>& warnings, const std::string& file) {
    const Reader reader(doc, "", warnings,
                        {"scene", "award", "tracks", "normalSpeed", "boostSpeed", "playIntroOnAwake",
                         "finishReason", "endReason", "cameras", "objects", "health", "segmentCount", "fog"},
                        file);
    RollerCourse course;
    reader.String("scene", course.scene);
    if (course.scene.empty())
        throw CourseError("scene", "missing or empty");
    reader.Int("award", course.award, 1, 2);
    const Json& tracks = reader.Array("tracks", RollerCourse::kMaxItems);
    // ReadObject takes the first track as its default, so the list must not be empty.
    if (tracks.empty())
        throw CourseError("tracks", "no track");
    std::set<std::string> names;
    for (size_t i = 0; i < tracks.size(); ++i) {
        course.tracks.push_back(ReadTrack(tracks[i], i, warnings, file));
        // The insert reports false for a name already in the set. Objects find tracks by name, so
        // a repeat would make the second track unreachable.
        if (!names.insert(course.tracks.back().name).second)
            throw CourseError(fmt::format("tracks[{}].name", i),
                              fmt::format("\"{}\" repeats a track's name", course.tracks.back().name));
    }
    reader.Positive("normalSpeed", course.normalSpeed);
    reader.Positive("boostSpeed", course.boostSpeed);
    reader.Bool("playIntroOnAwake", course.playIntroOnAwake);
    reader.Reason("finishReason", course.finishReason);
    reader.Reason("endReason", course.endReason);
    reader.Int("health", course.health, 1, 99);
    reader.Int("segmentCount", course.segmentCount, 1, 64);
    const Json& cameras = reader.Array("cameras", 16);
    for (size_t i = 0; i < cameras.size(); ++i) {
        const Reader cam(cameras[i], fmt::format("cameras[{}]", i), warnings,
                         {"offset", "pitch", "fieldOfView"}, file);
        RollerCourseCamera camera;
        cam.Vector("offset", camera.offset);
        cam.Float("pitch", camera.pitch);
        cam.Float("fieldOfView", camera.fieldOfView);
        // Also covers the default when the member is missing. The limits themselves are excluded,
        // so exactly 1 or 179 is refused.
        if (!(camera.fieldOfView > 1 && camera.fieldOfView < 179))
            throw CourseError(cam.Field("fieldOfView"), "not from 1 to 179 degrees");
        course.cameras.push_back(camera);
    }
    if (course.cameras.empty())
        throw CourseError("cameras", "no camera");
    // Fog is optional as a whole and member by member: whatever is missing keeps the course's
    // default.
    if (const Json* fog = reader.Member("fog")) {
        const Reader f(*fog, "fog", warnings, {"color", "density", "start", "end"}, file);
        // The colour travels through a vector, filled with the defaults first so that a missing
        // "color" changes nothing but the alpha, which is set to 1.
        engine::Vector3 color{course.fogColor.r, course.fogColor.g, course.fogColor.b};
        f.Vector("color", color);
        course.fogColor = engine::Color(color.x, color.y, color.z, 1);
        f.Float("density", course.fogDensity);
        f.Float("start", course.fogStart);
        f.Float("end", course.fogEnd);
    }
    const Json& objects = reader.Array("objects", RollerCourse::kMaxItems);
    for (size_t i = 0; i < objects.size(); ++i)
        course.objects.push_back(ReadObject(course, objects[i], i, warnings, file));
    if (course.Count(RollerCourseKind::Ending) == 0)
        throw CourseError("objects", "no ending");
    const RollerAwards& awards = RollerAwards::Get();
    // All the required items must exist on the course, or its award could not be earned: with 10
    // required, a course with 9 collectables is refused.
    const int required = course.award == 1 ? awards.roller1Required : awards.roller2Required;
    if (course.Count(RollerCourseKind::Collectable) < required)
        throw CourseError("objects", fmt::format("{} items, fewer than the award's {}",
                                                 course.Count(RollerCourseKind::Collectable), required));
    return course;
}

} // namespace

// Adds each comparison as 0 or 1.
int RollerCourse::Count(RollerCourseKind kind) const {
    int count = 0;
    for (const RollerCourseObject& object : objects)
        count += object.kind == kind;
    return count;
}

// On success `error` is left alone and the warnings are appended to what the caller already has;
// on failure the result is empty and `error` is set.
std::optional<RollerCourse> RollerCourse::Parse(std::string_view text, const std::string& file,
                                                std::string& error, std::vector<std::string>& warnings) {
    if (text.size() > kMaxFileSize) {
        error = fmt::format("{}: (file): larger than {} bytes", file, kMaxFileSize);
        return std::nullopt;
    }
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value to
    // test for.
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = fmt::format("{}: (file): not valid JSON", file);
        return std::nullopt;
    }
    // Collected apart from the caller's list, so a refused course adds no warnings, just its
    // error.
    std::vector<std::string> found;
    try {
        RollerCourse course = ReadCourse(doc, found, file);
        warnings.insert(warnings.end(), found.begin(), found.end());
        return course;
    } catch (const CourseError& fault) {
        // This handler must stay first: CourseError is itself a std::exception, and the general
        // one below would catch it and lose the field.
        error = fmt::format("{}: {}: {}", file, fault.field, fault.what());
    } catch (const std::exception& fault) {
        error = fmt::format("{}: (file): {}", file, fault.what());
    }
    return std::nullopt;
}

// Passes the same size limit to the read itself, and the path as text, so read errors and parse
// errors share one form.
std::optional<RollerCourse> RollerCourse::ReadFile(const std::filesystem::path& file, std::string& error,
                                                   std::vector<std::string>& warnings) {
    std::string reason;
    auto bytes = engine::save::ReadFileOrReason(file, kMaxFileSize, reason);
    if (!bytes) {
        error = fmt::format("{}: (file): {}", file.string(), reason);
        return std::nullopt;
    }
    return Parse(*bytes, file.string(), error, warnings);
}

std::filesystem::path RollerCourse::Folder() {
    return engine::Resources::ContentPath(kFolder);
}
