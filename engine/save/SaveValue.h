#pragma once
// How each storable C++ type maps to a tag and a JSON value in a save file, and the checks a value
// passes before it is stored. Records join by specialising SaveRecord with a tag and two functions.

#include "engine/core/OrderedMap.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::save {

class JsonWriter;

using Json = nlohmann::ordered_json;

// Content that does not fit the type its tag names.
class DecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record type stores under its own tag:
//   template <> struct engine::save::SaveRecord<LevelData> {
//       static constexpr std::string_view tag = "LevelData";
//       static Json ToJson(const LevelData&);
//       static LevelData FromJson(const Json&);   // may throw on content that does not fit
//   };
template <class T>
struct SaveRecord;

template <class T>
concept RecordType = requires(const T& value, const Json& json) {
    { SaveRecord<T>::tag } -> std::convertible_to<std::string_view>;
    { SaveRecord<T>::ToJson(value) } -> std::convertible_to<Json>;
    { SaveRecord<T>::FromJson(json) } -> std::convertible_to<T>;
};

// Containers nest at most this deep in a file; the top object and each member's object count.
inline constexpr int kMaxNesting = 64;

// Why the value cannot be written (invalid UTF-8 in a string or key, a non-finite number, nesting
// beyond `depthBudget` containers), or nothing when it can.
std::optional<std::string> CheckStorable(const Json& value, int depthBudget);

// The built-in tags whose content a reader checks when the file opens.
bool IsBuiltInTag(std::string_view tag);
bool IsNumericTag(std::string_view tag);
// Throws DecodeError when content under a built-in tag does not fit it.
void ValidateBuiltIn(std::string_view tag, const Json& value);
// Brings numbers of the right kind beyond the range of the built-in tag (an "int" of 1e10, a "float"
// of 1e300, the fields of a "Vector2Int" or "Vector3" alike) to the nearest value of the range, in
// place; true when one changed. Content of the wrong kind is left for ValidateBuiltIn to refuse.
bool ClampToRange(std::string_view tag, Json& value);

// A float as the double of its shortest round-trip text, so 0.1f is written as 0.1.
Json FloatToJson(float value);
float FloatFromJson(const Json& value);

template <class T>
struct SaveCodec;

template <>
struct SaveCodec<bool> {
    static constexpr std::string_view tag = "bool";
    static Json Encode(bool value) { return value; }
    static bool Decode(const Json& json) {
        if (!json.is_boolean())
            throw DecodeError("not a bool");
        return json.get<bool>();
    }
};

template <>
struct SaveCodec<int32_t> {
    static constexpr std::string_view tag = "int";
    static Json Encode(int32_t value) { return value; }
    static int32_t Decode(const Json& json);
};

template <>
struct SaveCodec<int64_t> {
    static constexpr std::string_view tag = "long";
    static Json Encode(int64_t value) { return value; }
    static int64_t Decode(const Json& json);
};

template <>
struct SaveCodec<float> {
    static constexpr std::string_view tag = "float";
    static Json Encode(float value) { return FloatToJson(value); }
    static float Decode(const Json& json) { return FloatFromJson(json); }
};

template <>
struct SaveCodec<double> {
    static constexpr std::string_view tag = "double";
    static Json Encode(double value) { return value; }
    static double Decode(const Json& json);
};

template <>
struct SaveCodec<std::string> {
    static constexpr std::string_view tag = "string";
    static constexpr bool nullable = true;
    static Json Encode(const std::string& value) { return value; }
    static std::string Decode(const Json& json) {
        if (!json.is_string())
            throw DecodeError("not a string");
        return json.get<std::string>();
    }
};

template <>
struct SaveCodec<Vector2Int> {
    static constexpr std::string_view tag = "Vector2Int";
    static Json Encode(Vector2Int value) {
        Json out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        members.reserve(2);
        members.emplace_back("x", value.x);
        members.emplace_back("y", value.y);
        return out;
    }
    // The same text as Encode's, written without a document.
    static void Write(JsonWriter& writer, Vector2Int value);
    static Vector2Int Decode(const Json& json);
};

template <>
struct SaveCodec<Vector2> {
    static constexpr std::string_view tag = "Vector2";
    static Json Encode(Vector2 value) {
        Json out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        members.reserve(2);
        members.emplace_back("x", FloatToJson(value.x));
        members.emplace_back("y", FloatToJson(value.y));
        return out;
    }
    static Vector2 Decode(const Json& json);
};

template <>
struct SaveCodec<Vector3> {
    static constexpr std::string_view tag = "Vector3";
    // Built member by member: the initializer-list form copies every member through temporaries,
    // which shows in levels of thousands of points.
    static Json Encode(Vector3 value) {
        Json out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        members.reserve(3);
        members.emplace_back("x", FloatToJson(value.x));
        members.emplace_back("y", FloatToJson(value.y));
        members.emplace_back("z", FloatToJson(value.z));
        return out;
    }
    // The same text as Encode's, written without a document.
    static void Write(JsonWriter& writer, Vector3 value);
    static Vector3 Decode(const Json& json);
};

template <>
struct SaveCodec<Bounds> {
    static constexpr std::string_view tag = "Bounds";
    static Json Encode(const Bounds& value) {
        Json out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        members.reserve(2);
        members.emplace_back("center", SaveCodec<Vector3>::Encode(value.center));
        members.emplace_back("extents", SaveCodec<Vector3>::Encode(value.extents));
        return out;
    }
    static Bounds Decode(const Json& json);
};

template <class T>
struct SaveCodec<std::vector<T>> {
    static constexpr std::string_view tag = "list";
    static constexpr bool nullable = true;
    static Json Encode(const std::vector<T>& value) {
        Json out = Json::array();
        for (const auto& item : value)
            out.push_back(SaveCodec<T>::Encode(item));
        return out;
    }
    static std::vector<T> Decode(const Json& json) {
        if (!json.is_array())
            throw DecodeError("not a list");
        std::vector<T> out;
        out.reserve(json.size());
        for (const auto& item : json)
            out.push_back(SaveCodec<T>::Decode(item));
        return out;
    }
};

template <class T>
struct SaveCodec<OrderedMap<std::string, T>> {
    static constexpr std::string_view tag = "dict";
    static constexpr bool nullable = true;
    static Json Encode(const OrderedMap<std::string, T>& value) {
        // Keys are unique already; appending skips the ordered object's search of every earlier key.
        Json out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        members.reserve(value.size());
        for (const auto& [key, item] : value)
            members.emplace_back(key, SaveCodec<T>::Encode(item));
        return out;
    }
    static OrderedMap<std::string, T> Decode(const Json& json) {
        if (!json.is_object())
            throw DecodeError("not a dict");
        OrderedMap<std::string, T> out;
        for (const auto& [key, item] : json.items())
            out.insert_or_assign(key, SaveCodec<T>::Decode(item));
        return out;
    }
};

template <RecordType T>
struct SaveCodec<T> {
    static constexpr std::string_view tag = SaveRecord<T>::tag;
    static constexpr bool nullable = true;
    static Json Encode(const T& value) { return SaveRecord<T>::ToJson(value); }
    static T Decode(const Json& json) {
        try {
            return SaveRecord<T>::FromJson(json);
        } catch (const DecodeError&) {
            throw;
        } catch (const std::exception& e) {
            throw DecodeError(e.what());
        }
    }
};

template <class T>
concept NullableType = requires {
    SaveCodec<T>::nullable;
};

// "None" for strings, lists, dicts and records: stored as null, apart from the empty value.
template <NullableType T>
struct SaveCodec<std::optional<T>> {
    static constexpr std::string_view tag = SaveCodec<T>::tag;
    static Json Encode(const std::optional<T>& value) {
        return value ? SaveCodec<T>::Encode(*value) : Json();
    }
    static std::optional<T> Decode(const Json& json) {
        if (json.is_null())
            return std::nullopt;
        return SaveCodec<T>::Decode(json);
    }
};

template <class T>
concept StorableType = requires {
    SaveCodec<T>::tag;
};

template <class T>
concept NumericType = std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
    std::is_same_v<T, double>;

// The stored number under a numeric tag as T, when it converts exactly.
template <NumericType T>
std::optional<T> ConvertNumber(std::string_view storedTag, const Json& value);

} // namespace engine::save
