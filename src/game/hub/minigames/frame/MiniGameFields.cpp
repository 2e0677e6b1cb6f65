/*
 * Reads typed values out of one JSON object and refuses bad ones by throwing a `Refusal` that
 * carries the field's full path. The readers share one pattern: an absent field gives the caller's
 * fallback, a present one must have the right shape. A field that is present but null counts as
 * present, so it is refused and does not fall back. Nested objects are read through `Child`, which
 * lengthens the path prefix.
 */
#include "game/hub/minigames/frame/MiniGameFields.h"

#include "engine/core/Template.h"

#include <fmt/format.h>

#include <cmath>

namespace {

// The type test comes first, so the conversions run on numbers only; the limit itself is still
// accepted.
bool Finite(const engine::save::Json& value) {
    return value.is_number() && std::isfinite(value.get<double>()) &&
           std::fabs(value.get<double>()) <= MiniGameFields::kLimit;
}

} // namespace

MiniGameFields::MiniGameFields(const engine::save::Json& fields, std::string prefix)
    : fields_(fields), prefix_(std::move(prefix)) {
    if (!fields_.is_object()) {
        // A nested prefix ends in a dot, which is cut for the message: "spawn." is reported as
        // "spawn". The top level has no name, so it reads "(entry)".
        std::string field = prefix_.empty() ? std::string("(entry)") : prefix_.substr(0, prefix_.size() - 1);
        throw Refusal(std::move(field), "expected an object");
    }
}

bool MiniGameFields::Has(const char* name) const {
    return fields_.contains(name);
}

const engine::save::Json& MiniGameFields::At(const char* name) const {
    return fields_.at(name);
}

// Does not return; the readers rely on this, as they go on to convert the value right after their
// checks.
void MiniGameFields::Fail(const char* name, std::string_view why) const {
    throw Refusal(prefix_ + name, std::string(why));
}

std::string MiniGameFields::Text(const char* name, std::string fallback) const {
    if (!Has(name))
        return fallback;
    if (!At(name).is_string())
        Fail(name, "expected a string");
    return At(name).get<std::string>();
}

bool MiniGameFields::Flag(const char* name, bool fallback) const {
    if (!Has(name))
        return fallback;
    if (!At(name).is_boolean())
        Fail(name, "expected true or false");
    return At(name).get<bool>();
}

float MiniGameFields::Number(const char* name, float fallback) const {
    if (!Has(name))
        return fallback;
    if (!Finite(At(name)))
        Fail(name, fmt::format("expected a finite number within {}", kLimit));
    return At(name).get<float>();
}

float MiniGameFields::Positive(const char* name, float fallback) const {
    const float value = Number(name, fallback);
    // The fallback passes through this test too, so an absent field with a fallback of 0 is
    // refused.
    if (!(value > 0))
        Fail(name, "expected a number above 0");
    return value;
}

float MiniGameFields::NotNegative(const char* name, float fallback) const {
    const float value = Number(name, fallback);
    if (value < 0)
        Fail(name, "expected a number of at least 0");
    return value;
}

int MiniGameFields::Count(const char* name, int fallback, int min, int max) const {
    if (!Has(name))
        return fallback;
    const engine::save::Json& value = At(name);
    // Wholeness is judged by value, so 3.0 passes and 2.5 is refused. An absent field's fallback
    // is returned above without a range check.
    if (!Finite(value) || value.get<double>() != std::floor(value.get<double>()))
        Fail(name, "expected a whole number");
    const double read = value.get<double>();
    // Compared as a double before the cast, so a number too large for an int is refused and never
    // converted. Both ends are allowed: with 1 to 5, 5 passes and 6 fails.
    if (read < min || read > max)
        Fail(name, fmt::format("expected {} to {}", min, max));
    return static_cast<int>(read);
}

engine::Vector2 MiniGameFields::Point(const char* name, engine::Vector2 fallback) const {
    if (!Has(name))
        return fallback;
    const engine::save::Json& value = At(name);
    if (!value.is_array() || value.size() != 2 || !Finite(value[0]) || !Finite(value[1]))
        Fail(name, "expected [x, y] of finite numbers");
    return {value[0].get<float>(), value[1].get<float>()};
}

engine::Vector2 MiniGameFields::Range(const char* name, engine::Vector2 fallback) const {
    const engine::Vector2 range = Point(name, fallback);
    // Equal ends are allowed; a reversed fallback is refused just as a reversed field is.
    if (range.x > range.y)
        Fail(name, "expected [x, y] with x at most y");
    return range;
}

engine::Vector3 MiniGameFields::Vector(const char* name, engine::Vector3 fallback) const {
    if (!Has(name))
        return fallback;
    const engine::save::Json& value = At(name);
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        Fail(name, "expected [x, y] or [x, y, z]");
    // A missing third number becomes 0, not the fallback's z: [1, 2] with a fallback of (0, 0, 5)
    // gives (1, 2, 0).
    float parts[3] = {0, 0, 0};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!Finite(value[i]))
            Fail(name, "expected finite numbers");
        parts[i] = value[i].get<float>();
    }
    return {parts[0], parts[1], parts[2]};
}

std::string MiniGameFields::Template(const char* name, std::string fallback) const {
    std::string path = Text(name, std::move(fallback));
    // Loading is the existence test, and it covers the fallback as well, so an absent field can
    // still be refused.
    if (!engine::Template::Load(path))
        Fail(name, fmt::format("no template \"{}\"", path));
    return path;
}

std::vector<std::string> MiniGameFields::Templates(const char* name,
                                                   std::vector<std::string> fallback) const {
    // Unlike in `Template`, the fallback paths are returned without being loaded.
    if (!Has(name))
        return fallback;
    const engine::save::Json& value = At(name);
    if (!value.is_array() || value.empty())
        Fail(name, "expected a non-empty array of template paths");
    std::vector<std::string> paths;
    for (const engine::save::Json& item : value) {
        if (!item.is_string())
            Fail(name, "expected a non-empty array of template paths");
        std::string path = item.get<std::string>();
        // One path that does not load refuses the whole list; otherwise order and duplicates are
        // kept.
        if (!engine::Template::Load(path))
            Fail(name, fmt::format("no template \"{}\"", path));
        paths.push_back(std::move(path));
    }
    return paths;
}

MiniGameFields MiniGameFields::Child(const char* name) const {
    // An absent child acts as an empty object, so its readers give their fallbacks. Prefixes add
    // up: child "b" under "a." reads with "a.b.".
    if (!Has(name))
        return MiniGameFields(engine::save::Json::object(), prefix_ + name + ".");
    return MiniGameFields(At(name), prefix_ + name + ".");
}
