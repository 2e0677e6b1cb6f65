#pragma once
// The tolerant walk over one stored record of the level file: members are handed over by name in
// file order, so unknown ones can be skipped and missing ones keep the caller's values. A member of
// the wrong type throws DecodeError naming the record and the property.

#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/math/VectorInt.h"
#include "engine/save/SaveValue.h"

#include <cstdint>
#include <string>
#include <string_view>

class LevelDataReader {
public:
    using Json = engine::save::Json;

    // `record` (a text that outlives the reader) and `index` (when not negative) name the record in
    // messages: "UnitData 3". Throws when the value is not a JSON object.
    LevelDataReader(const Json& json, std::string_view record, int index = -1);
    // A record held in the member `property` of `parent`.
    LevelDataReader(const Json& json, const LevelDataReader& parent, std::string_view property);

    template <class Visit>
    void Walk(Visit&& visit) const {
        for (const auto& [name, value] : json_.items())
            visit(name, value);
    }

    // Built only for messages, so that sound files pay nothing for them.
    std::string Name() const;

    int32_t Int(std::string_view property, const Json& value) const;
    float Float(std::string_view property, const Json& value) const;
    const std::string& String(std::string_view property, const Json& value) const;
    // A text that names a level or a folder: at most LevelLimits::kMaxNameBytes bytes.
    const std::string& NameText(std::string_view property, const Json& value) const;
    // The tolerant readers of the engine's value types: missing members are 0.
    engine::Vector2Int Cell(std::string_view property, const Json& value) const;
    engine::Vector3 Point(std::string_view property, const Json& value) const;
    engine::Bounds Box(std::string_view property, const Json& value) const;
    // The value when it is an array; throws otherwise.
    const Json& Array(std::string_view property, const Json& value) const;
    const Json& Object(std::string_view property, const Json& value) const;

    [[noreturn]] void Fail(std::string_view property, std::string_view problem) const;
    [[noreturn]] void WrongType(std::string_view property, std::string_view expected,
                                const Json& found) const;

private:
    void CheckObject() const;

    const Json& json_;
    std::string_view record_;
    int index_ = -1;
    const LevelDataReader* parent_ = nullptr;
};
