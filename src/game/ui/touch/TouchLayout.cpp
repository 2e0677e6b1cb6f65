/*
 * Turns the stored layout into one place per control and back. Parse opens the bytes and passes
 * the file to Read, which starts from Defaults and replaces only the values that pass the range
 * tests; Write stores places under the same keys. Places are matched to controls by index, so the
 * order of kControls and kSlowMotion must agree.
 */
#include "game/ui/touch/TouchLayout.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// The limit itself is accepted: 10000 passes, 10001 does not.
bool PositionOk(engine::Vector2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= TouchLayout::kMaxPosition &&
           std::fabs(p.y) <= TouchLayout::kMaxPosition;
}

bool ScaleOk(engine::Vector3 s) {
    // The finite test is needed beside the limit, because a comparison with NaN is false and would
    // let it through. Zero and negative factors are accepted.
    for (float v : {s.x, s.y, s.z})
        if (!std::isfinite(v) || std::fabs(v) > TouchLayout::kMaxScale)
            return false;
    return true;
}

} // namespace

TouchLayout::Places TouchLayout::Defaults() {
    Places places;
    for (size_t i = 0; i < kControls.size(); ++i)
        places[i] = {kControls[i].defaultPosition, {1, 1, 1}};
    return places;
}

bool TouchLayout::Acceptable(const TouchControlPlace& place) {
    return PositionOk(place.position) && ScaleOk(place.scale);
}

TouchLayout::Places TouchLayout::Read(const engine::save::SaveFile& file,
                                      std::vector<std::string>* warnings) {
    Places places = Defaults();
    auto warn = [&](const std::string& key, const std::string& why) {
        if (warnings)
            warnings->push_back(
                fmt::format("\"{}\" key \"{}\": {}; the default applies", file.settings().path, key, why));
    };
    for (size_t i = 0; i < kControls.size(); ++i) {
        const Control& control = kControls[i];
        const std::string positionKey = PositionKey(control.name);
        const std::string scaleKey = ScaleKey(control.name);
        // Each key under its own guard: one damaged value leaves the others as stored.
        try {
            // A missing key yields the default, which passes the test, so it causes no warning.
            engine::Vector2 position = file.Load<engine::Vector2>(positionKey, control.defaultPosition);
            if (PositionOk(position))
                places[i].position = position;
            else
                warn(positionKey, "not a place on the screen");
        } catch (const std::exception& error) {
            warn(positionKey, error.what());
        }
        try {
            engine::Vector3 scale = file.Load<engine::Vector3>(scaleKey, {1, 1, 1});
            if (ScaleOk(scale))
                places[i].scale = scale;
            else
                warn(scaleKey, "not a size the controls take");
        } catch (const std::exception& error) {
            warn(scaleKey, error.what());
        }
    }
    return places;
}

// Only a failure to open the bytes sets the damaged flag. A single refused value is handled inside
// Read and shows up just as a warning.
TouchLayout::Places TouchLayout::Parse(std::string_view bytes, bool* damaged,
                                       std::vector<std::string>* warnings) {
    if (damaged)
        *damaged = false;
    try {
        engine::save::SaveFile file =
            engine::save::SaveFile::FromBytes(bytes, engine::save::SaveSettings::Raw(FILE_PATH));
        return Read(file, warnings);
    } catch (const std::exception& error) {
        if (damaged)
            *damaged = true;
        if (warnings)
            warnings->push_back(fmt::format("\"{}\" cannot be read ({}); every control takes its default",
                                            FILE_PATH, error.what()));
        return Defaults();
    }
}

// Places are stored as given, without a range test; Acceptable tells beforehand whether Read would
// keep one.
void TouchLayout::Write(engine::save::SaveFile& file, const Places& places, bool withSlowMotion) {
    for (size_t i = 0; i < kControls.size(); ++i) {
        // Skipping leaves the slow-motion keys already in the file object untouched, so a scene
        // without that button does not overwrite its stored place.
        if (!withSlowMotion && i == kSlowMotion)
            continue;
        file.Save(PositionKey(kControls[i].name), places[i].position);
        file.Save(ScaleKey(kControls[i].name), places[i].scale);
    }
}
