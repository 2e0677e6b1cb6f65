/*
 * Decides which JSON values may be stored and turns stored ones back into C++ values.
 * CheckStorable guards the way out; on the way in, ClampToRange can pull numbers into range and
 * has to run before ValidateBuiltIn, which refuses those still outside. The decoders report bad
 * content by throwing DecodeError, while ConvertNumber builds on them and answers with an empty
 * optional. Nothing is kept between calls, and only clamping changes the JSON it is given.
 */
#include "engine/save/SaveValue.h"

#include "engine/save/JsonWriter.h"

#include "engine/text/Utf8.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace engine::save {

namespace {

// 2^63 is exact as a double, while the largest int64_t, 2^63 - 1, would round up to it. Upper
// bounds are therefore tested with >= against this value.
constexpr double kTwoTo63 = 9223372036854775808.0;

bool IsIntegral(double value) {
    return std::isfinite(value) && std::trunc(value) == value;
}

int64_t StoredInteger(const Json& json) {
    if (json.is_number_unsigned())
        return static_cast<int64_t>(json.get<uint64_t>());
    return json.get<int64_t>();
}

float NumberField(const Json& json, const char* name) {
    if (!json.is_object())
        throw DecodeError("not an object");
    auto it = json.find(name);
    if (it == json.end())
        throw DecodeError(std::string("missing ") + name);
    return FloatFromJson(*it);
}

int32_t IntField(const Json& json, const char* name) {
    if (!json.is_object())
        throw DecodeError("not an object");
    auto it = json.find(name);
    if (it == json.end())
        throw DecodeError(std::string("missing ") + name);
    return SaveCodec<int32_t>::Decode(*it);
}

} // namespace

// Walks depth first and stops at the first problem. `depthBudget` counts the containers still
// allowed, this one included: with 1, [5] passes, but [[5]] reaches the inner list with 0 and is
// refused.
std::optional<std::string> CheckStorable(const Json& value, int depthBudget) {
    switch (value.type()) {
    case Json::value_t::string:
        if (!Utf8::IsValid(value.get_ref<const std::string&>()))
            return "a string is not valid UTF-8";
        return std::nullopt;
    case Json::value_t::number_float:
        if (!std::isfinite(value.get<double>()))
            return "a number is not finite";
        return std::nullopt;
    case Json::value_t::array:
    case Json::value_t::object: {
        // Refuses an empty container too. The message gives the limit of 64 even when the caller
        // started with a smaller budget.
        if (depthBudget <= 0)
            return "nesting over " + std::to_string(kMaxNesting);
        const bool object = value.is_object();
        // For a list, items() yields the index as the key, so the UTF-8 test of keys is for
        // objects alone.
        for (const auto& [key, item] : value.items()) {
            if (object && !Utf8::IsValid(key))
                return "a key is not valid UTF-8";
            if (auto reason = CheckStorable(item, depthBudget - 1))
                return reason;
        }
        return std::nullopt;
    }
    case Json::value_t::binary:
    case Json::value_t::discarded:
        return "not a JSON value";
    default:
        return std::nullopt;
    }
}

bool IsNumericTag(std::string_view tag) {
    return tag == "int" || tag == "long" || tag == "float" || tag == "double";
}

bool IsBuiltInTag(std::string_view tag) {
    return IsNumericTag(tag) || tag == "bool" || tag == "string" || tag == "Vector2Int" || tag == "Vector3" ||
           tag == "Bounds" || tag == "list" || tag == "dict";
}

// Runs a decoder just for its exception and drops the result. Null passes for strings, lists and
// dicts because an empty optional of those is stored as null. The elements of a list or dict are
// not looked at, and a tag without a branch passes unchecked.
void ValidateBuiltIn(std::string_view tag, const Json& value) {
    if (tag == "bool")
        SaveCodec<bool>::Decode(value);
    else if (tag == "int")
        SaveCodec<int32_t>::Decode(value);
    else if (tag == "long")
        SaveCodec<int64_t>::Decode(value);
    else if (tag == "float")
        SaveCodec<float>::Decode(value);
    else if (tag == "double")
        SaveCodec<double>::Decode(value);
    else if (tag == "string") {
        if (!value.is_string() && !value.is_null())
            throw DecodeError("not a string");
    } else if (tag == "Vector2Int")
        SaveCodec<Vector2Int>::Decode(value);
    else if (tag == "Vector3")
        SaveCodec<Vector3>::Decode(value);
    else if (tag == "Bounds")
        SaveCodec<Bounds>::Decode(value);
    else if (tag == "list") {
        if (!value.is_array() && !value.is_null())
            throw DecodeError("not a list");
    } else if (tag == "dict") {
        if (!value.is_object() && !value.is_null())
            throw DecodeError("not a dict");
    }
}

namespace {

// Integers beyond 64 bits are read as doubles: an integral double still counts as an integer here.
bool ClampInteger(Json& value, int64_t low, int64_t high) {
    // Unsigned has to be tested first: is_number_integer is true for it as well, and get<int64_t>
    // would turn a value above 2^63 - 1 negative.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() <= uint64_t(high))
            return false;
        value = high;
        return true;
    }
    if (value.is_number_integer()) {
        const int64_t whole = value.get<int64_t>();
        if (whole >= low && whole <= high)
            return false;
        value = whole < low ? low : high;
        return true;
    }
    if (!value.is_number_float() || !IsIntegral(value.get<double>()))
        return false;
    const double real = value.get<double>();
    // double(high) + 1 is exact for 32 bits and rounds to 2^63 for 64.
    if (real >= double(low) && real < double(high) + 1.0)
        return false;
    // Assigning an int64_t also changes the stored kind: an "int" read as the double 1e10 becomes
    // the integer 2147483647, which the decoder accepts, while an in-range 5.0 stays a double and
    // is refused.
    value = real < 0 ? low : high;
    return true;
}

// Integers need no clamping, as even the largest 64-bit one is far below the largest float. NaN
// has no nearest value and stays; infinity becomes the limit.
bool ClampReal(Json& value, double limit) {
    if (!value.is_number_float())
        return false;
    const double real = value.get<double>();
    if (std::isnan(real) || std::fabs(real) <= limit)
        return false;
    value = real < 0 ? -limit : limit;
    return true;
}

} // namespace

bool ClampToRange(std::string_view tag, Json& value) {
    constexpr int64_t kIntLow = std::numeric_limits<int32_t>::min();
    constexpr int64_t kIntHigh = std::numeric_limits<int32_t>::max();
    if (tag == "int")
        return ClampInteger(value, kIntLow, kIntHigh);
    if (tag == "long")
        return ClampInteger(value, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
    if (tag == "float")
        return ClampReal(value, std::numeric_limits<float>::max());
    if (tag == "double")
        return ClampReal(value, std::numeric_limits<double>::max());
    if ((tag == "Vector2Int" || tag == "Vector3") && value.is_object()) {
        bool changed = false;
        for (const char* name : {"x", "y", "z"}) {
            auto it = value.find(name);
            if (it == value.end())
                continue;
            // The clamp stands left of `||` so that it runs for every field present; with
            // `changed` first, a clamped x would leave y and z untouched.
            changed = (tag == "Vector2Int" ? ClampInteger(*it, kIntLow, kIntHigh)
                                           : ClampReal(*it, std::numeric_limits<float>::max())) ||
                      changed;
        }
        return changed;
    }
    return false;
}

// to_chars without a precision gives the shortest text that reads back as the same float. Parsing
// that text as a double gives 0.1 for 0.1f, where plain widening would give 0.10000000149011612.
Json FloatToJson(float value) {
    std::array<char, 64> text{};
    auto written = std::to_chars(text.data(), text.data() + text.size(), value);
    double wide = value;
    std::from_chars(text.data(), written.ptr, wide);
    return wide;
}

// Both widths are tested because 1e300 is finite as a double but not as a float. Integers are
// accepted and rounded without an error: 16777217 reads as 16777216.
float FloatFromJson(const Json& json) {
    if (!json.is_number())
        throw DecodeError("not a number");
    const double wide = json.get<double>();
    const float value = static_cast<float>(wide);
    if (!std::isfinite(wide) || !std::isfinite(value))
        throw DecodeError("outside the float range");
    return value;
}

// The kind decides, not the value, so 5.0 is refused. The JSON parser stores 5 as unsigned and -5
// as signed, hence the two branches.
int32_t SaveCodec<int32_t>::Decode(const Json& json) {
    if (!json.is_number_integer())
        throw DecodeError("not an integer");
    if (json.is_number_unsigned()) {
        if (json.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
            throw DecodeError("outside the int range");
        return static_cast<int32_t>(json.get<uint64_t>());
    }
    const int64_t value = json.get<int64_t>();
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw DecodeError("outside the int range");
    return static_cast<int32_t>(value);
}

int64_t SaveCodec<int64_t>::Decode(const Json& json) {
    if (!json.is_number_integer())
        throw DecodeError("not an integer");
    if (json.is_number_unsigned() && json.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        throw DecodeError("outside the long range");
    return StoredInteger(json);
}

double SaveCodec<double>::Decode(const Json& json) {
    if (!json.is_number())
        throw DecodeError("not a number");
    const double value = json.get<double>();
    if (!std::isfinite(value))
        throw DecodeError("not finite");
    return value;
}

void SaveCodec<Vector2Int>::Write(JsonWriter& writer, Vector2Int value) {
    writer.BeginObject();
    writer.Key("x");
    writer.Int(value.x);
    writer.Key("y");
    writer.Int(value.y);
    writer.EndObject();
}

// The key order and the detour through FloatToJson must match Encode, or the two would no longer
// give the same text.
void SaveCodec<Vector3>::Write(JsonWriter& writer, Vector3 value) {
    writer.BeginObject();
    writer.Key("x");
    writer.Number(FloatToJson(value.x).get<double>());
    writer.Key("y");
    writer.Number(FloatToJson(value.y).get<double>());
    writer.Key("z");
    writer.Number(FloatToJson(value.z).get<double>());
    writer.EndObject();
}

Vector2Int SaveCodec<Vector2Int>::Decode(const Json& json) {
    return {IntField(json, "x"), IntField(json, "y")};
}

Vector2 SaveCodec<Vector2>::Decode(const Json& json) {
    return {NumberField(json, "x"), NumberField(json, "y")};
}

Vector3 SaveCodec<Vector3>::Decode(const Json& json) {
    return {NumberField(json, "x"), NumberField(json, "y"), NumberField(json, "z")};
}

Bounds SaveCodec<Bounds>::Decode(const Json& json) {
    if (!json.is_object())
        throw DecodeError("not an object");
    auto center = json.find("center");
    auto extents = json.find("extents");
    if (center == json.end() || extents == json.end())
        throw DecodeError("missing center or extents");
    Bounds bounds;
    bounds.center = SaveCodec<Vector3>::Decode(*center);
    bounds.extents = SaveCodec<Vector3>::Decode(*extents);
    return bounds;
}

// Reads at full width, then narrows only if nothing is lost. A "double" of 0.5 converts to float,
// but 0.1 does not, because the nearest float widens to 0.10000000149011612 and differs.
template <NumericType T>
std::optional<T> ConvertNumber(std::string_view storedTag, const Json& value) {
    // Reads go through the stored type's own decoder, so damaged content never converts.
    const bool integral = storedTag == "int" || storedTag == "long";
    int64_t whole = 0;
    double real = 0;
    try {
        if (integral)
            whole = SaveCodec<int64_t>::Decode(value);
        else if (storedTag == "float")
            real = SaveCodec<float>::Decode(value);
        else if (storedTag == "double")
            real = SaveCodec<double>::Decode(value);
        else
            return std::nullopt;
    } catch (const DecodeError&) {
        return std::nullopt;
    }

    if constexpr (std::is_same_v<T, int32_t>) {
        if (!integral) {
            if (!IsIntegral(real) || real < -2147483648.0 || real > 2147483647.0)
                return std::nullopt;
            return static_cast<int32_t>(real);
        }
        if (whole < std::numeric_limits<int32_t>::min() || whole > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return static_cast<int32_t>(whole);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        if (!integral) {
            // -2^63 fits an int64_t but 2^63 does not, so one bound is inclusive and the other is
            // not. The test precedes the cast, which is undefined outside the range.
            if (!IsIntegral(real) || real < -kTwoTo63 || real >= kTwoTo63)
                return std::nullopt;
            return static_cast<int64_t>(real);
        }
        return whole;
    } else {
        if (integral) {
            const T converted = static_cast<T>(whole);
            const double back = static_cast<double>(converted);
            // 16777217 as a float becomes 16777216 and fails the comparison. The first test is
            // needed because 2^63 - 1 rounds up to 2^63, which cannot be cast back.
            if (back >= kTwoTo63 || static_cast<int64_t>(back) != whole)
                return std::nullopt;
            return converted;
        }
        const T converted = static_cast<T>(real);
        if (static_cast<double>(converted) != real)
            return std::nullopt;
        return converted;
    }
}

// The template's body is in this file, so other files link against these four instances, the whole
// of NumericType; a type added there needs a line here.
template std::optional<int32_t> ConvertNumber<int32_t>(std::string_view, const Json&);
template std::optional<int64_t> ConvertNumber<int64_t>(std::string_view, const Json&);
template std::optional<float> ConvertNumber<float>(std::string_view, const Json&);
template std::optional<double> ConvertNumber<double>(std::string_view, const Json&);

} // namespace engine::save
