/*
 * Turns a version into text and converts it to and from a JSON object with one member per part.
 * FromJson wraps its JSON in a reader and passes it to Read, so both ways of loading share one
 * parser. The member names in ToJson and Read must stay equal, or saved parts would load as 0.
 */
#include "Vesk.LD.Runtime/model/VersionNumber.h"

#include "Vesk.LD.Runtime/model/LevelDataReader.h"
#include "version/BuildVersionNumber.h"

#include <fmt/format.h>

VersionNumber::VersionNumber(const BuildVersionNumber& number)
    : Major(number.Major), Minor(number.Minor), Build(number.Build) {}

std::string VersionNumber::ToString() const {
    // Major 1, Minor 2 and Build 3 give V1_2_3.
    return fmt::format("V{0}_{1}_{2}", Major, Minor, Build);
}

using engine::save::Json;

Json engine::save::SaveRecord<VersionNumber>::ToJson(const VersionNumber& value) {
    Json out = Json::object();
    out["Major"] = value.Major;
    out["Minor"] = value.Minor;
    out["Build"] = value.Build;
    return out;
}

VersionNumber engine::save::SaveRecord<VersionNumber>::FromJson(const Json& json) {
    return Read(LevelDataReader(json, "VersionNumber"));
}

VersionNumber engine::save::SaveRecord<VersionNumber>::Read(const LevelDataReader& reader) {
    VersionNumber version;
    // Each member sets its own part, so the result does not depend on the order of the three
    // names.
    reader.Walk([&](const std::string& name, const Json& value) {
        if (name == "Major")
            version.Major = reader.Int(name, value);
        else if (name == "Minor")
            version.Minor = reader.Int(name, value);
        else if (name == "Build")
            version.Build = reader.Int(name, value);
    });
    return version;
}
