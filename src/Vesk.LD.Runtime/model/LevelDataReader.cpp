/*
 * Turns the members of one JSON record into checked C++ values and throws a DecodeError naming the
 * offending place when one does not fit. Construction rejects anything that is not an object; the
 * caller then runs Walk and passes each member it knows to the typed reader it expects. Cell,
 * Point and Box open a nested reader on the member, linked to this one through the parent pointer,
 * so that a message can spell out the whole path. A reader holds references to its JSON value and
 * its parent, so both must outlive it.
 */
#include "Vesk.LD.Runtime/model/LevelDataReader.h"

#include "Vesk.LD.Runtime/model/LevelLimits.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

using engine::save::DecodeError;
using Json = LevelDataReader::Json;

namespace {

std::string_view Article(std::string_view type) {
    return type == "array" || type == "object" || type == "integer" ? "an" : "a";
}

// Both integer kinds share one word because the library stores signed and unsigned numbers apart,
// a difference that means nothing to whoever reads the message.
std::string_view TypeName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "integer";
    case Json::value_t::number_float:
        return "number";
    case Json::value_t::string:
        return "string";
    case Json::value_t::array:
        return "array";
    case Json::value_t::object:
        return "object";
    default:
        return "value";
    }
}

} // namespace

LevelDataReader::LevelDataReader(const Json& json, std::string_view record, int index)
    : json_(json), record_(record), index_(index) {
    // Runs after the members are set, because a failure calls Name(), which reads them.
    CheckObject();
}

LevelDataReader::LevelDataReader(const Json& json, const LevelDataReader& parent, std::string_view property)
    : json_(json), record_(property), parent_(&parent) {
    CheckObject();
}

// Throws directly instead of through Fail, since the record itself is at fault and there is no
// property to add to its name.
void LevelDataReader::CheckObject() const {
    if (json_.is_object())
        return;
    const std::string_view type = TypeName(json_);
    throw DecodeError(fmt::format("{0}: expected a record, found {1} {2}", Name(), Article(type), type));
}

// Builds the path from the outermost record inwards by recursion. For a reader made with
// "UnitData" and index 3, a nested reader on "pos" is called UnitData 3 "pos", and a bad x inside
// it is reported as UnitData 3 "pos" "x": expected an integer, found a string.
std::string LevelDataReader::Name() const {
    if (parent_)
        return fmt::format("{0} \"{1}\"", parent_->Name(), record_);
    // Index 0 is a real position and is printed; a negative one leaves the record name alone.
    if (index_ >= 0)
        return fmt::format("{0} {1}", record_, index_);
    return std::string(record_);
}

void LevelDataReader::Fail(std::string_view property, std::string_view problem) const {
    throw DecodeError(fmt::format("{0} \"{1}\": {2}", Name(), property, problem));
}

// `expected` brings its own article ("an integer"), while the article of the found type is chosen
// here.
void LevelDataReader::WrongType(std::string_view property, std::string_view expected,
                                const Json& found) const {
    const std::string_view type = TypeName(found);
    Fail(property, fmt::format("expected {0}, found {1} {2}", expected, Article(type), type));
}

int32_t LevelDataReader::Int(std::string_view property, const Json& value) const {
    // Unsigned values must be tested first, because is_number_integer is true for them too. Read
    // as int64_t, 18446744073709551615 would turn into -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        if (value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
            Fail(property, "the integer is outside the 32-bit range");
        return int32_t(value.get<uint64_t>());
    }
    // A number written with a fraction is stored as a float, so even 3.0 is refused here.
    if (!value.is_number_integer())
        WrongType(property, "an integer", value);
    const int64_t wide = value.get<int64_t>();
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        Fail(property, "the integer is outside the 32-bit range");
    return int32_t(wide);
}

// Integers are accepted as well, so a coordinate may be written as 2 or 2.0.
float LevelDataReader::Float(std::string_view property, const Json& value) const {
    if (!value.is_number())
        WrongType(property, "a number", value);
    const double wide = value.get<double>();
    const float narrow = float(wide);
    // Both widths are tested: 1e39 is finite as a double but becomes infinite as a float. A value
    // too small for a float, such as 1e-50, becomes 0 and passes.
    if (!std::isfinite(wide) || !std::isfinite(narrow))
        Fail(property, "the number is outside the float range");
    return narrow;
}

// The reference points into the JSON value, so it must be copied if it is to outlive the document.
const std::string& LevelDataReader::String(std::string_view property, const Json& value) const {
    if (!value.is_string())
        WrongType(property, "a text", value);
    return value.get_ref<const std::string&>();
}

const std::string& LevelDataReader::NameText(std::string_view property, const Json& value) const {
    const std::string& text = String(property, value);
    // The length counts bytes, not characters; exactly kMaxNameBytes still passes.
    if (text.size() > LevelLimits::kMaxNameBytes)
        Fail(property, fmt::format("the name is {0} bytes long, more than {1}", text.size(),
                                   LevelLimits::kMaxNameBytes));
    return text;
}

const Json& LevelDataReader::Array(std::string_view property, const Json& value) const {
    if (!value.is_array())
        WrongType(property, "a list", value);
    return value;
}

const Json& LevelDataReader::Object(std::string_view property, const Json& value) const {
    if (!value.is_object())
        WrongType(property, "a record", value);
    return value;
}

// Reads into a fresh cell through a nested reader, ignoring other members: {"x": 3, "w": 9} gives
// (3, 0). The nested reader points at this one, which is fine because it lives only for this call.
engine::Vector2Int LevelDataReader::Cell(std::string_view property, const Json& value) const {
    const LevelDataReader inner(value, *this, property);
    engine::Vector2Int cell;
    inner.Walk([&](const std::string& name, const Json& member) {
        if (name == "x")
            cell.x = inner.Int(name, member);
        else if (name == "y")
            cell.y = inner.Int(name, member);
    });
    return cell;
}

engine::Vector3 LevelDataReader::Point(std::string_view property, const Json& value) const {
    const LevelDataReader inner(value, *this, property);
    engine::Vector3 point;
    inner.Walk([&](const std::string& name, const Json& member) {
        if (name == "x")
            point.x = inner.Float(name, member);
        else if (name == "y")
            point.y = inner.Float(name, member);
        else if (name == "z")
            point.z = inner.Float(name, member);
    });
    return point;
}

// Goes one level deeper than Point: each corner value is read through `inner`, so a bad number is
// reported with the box, then "center" or "extents", then the axis.
engine::Bounds LevelDataReader::Box(std::string_view property, const Json& value) const {
    const LevelDataReader inner(value, *this, property);
    engine::Bounds box;
    inner.Walk([&](const std::string& name, const Json& member) {
        if (name == "center")
            box.center = inner.Point(name, member);
        else if (name == "extents")
            box.extents = inner.Point(name, member);
    });
    return box;
}
