#pragma once
// Reads the fields of a mini-game's `components` entry in "scene.json" as the scene table checks them
// and the builder takes them: every number finite, speeds, gaps, intervals, times and counts above 0,
// ranges with x ≤ y, templates registered. A refused field throws `Refusal` naming the field (nested
// fields as "parent.field"), so the scene is left out with one error.

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/save/SaveValue.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class MiniGameFields {
public:
    struct Refusal : std::runtime_error {
        std::string field;
        Refusal(std::string field, const std::string& reason)
            : std::runtime_error(reason), field(std::move(field)) {}
    };

    // Numbers beyond this are refused: no field of a game needs them, and they overflow a float's sums.
    static constexpr double kLimit = 1e6;

    // An object; anything else refuses the whole entry.
    explicit MiniGameFields(const engine::save::Json& fields, std::string prefix = {});

    bool Has(const char* name) const;
    std::string Text(const char* name, std::string fallback) const;
    bool Flag(const char* name, bool fallback) const;
    // A finite number within ±`kLimit`.
    float Number(const char* name, float fallback) const;
    // Above 0 (speeds, gaps, intervals, times, sizes).
    float Positive(const char* name, float fallback) const;
    // At least 0.
    float NotNegative(const char* name, float fallback) const;
    // A whole number within [min, max].
    int Count(const char* name, int fallback, int min, int max) const;
    // [x, y] with x ≤ y.
    engine::Vector2 Range(const char* name, engine::Vector2 fallback) const;
    engine::Vector2 Point(const char* name, engine::Vector2 fallback) const;
    // [x, y] or [x, y, z] (z 0 when left out).
    engine::Vector3 Vector(const char* name, engine::Vector3 fallback) const;
    // A registered template's resource path.
    std::string Template(const char* name, std::string fallback) const;
    // A non-empty array of registered templates' resource paths.
    std::vector<std::string> Templates(const char* name, std::vector<std::string> fallback) const;
    // The nested object's fields (an empty object when left out).
    MiniGameFields Child(const char* name) const;

    [[noreturn]] void Fail(const char* name, std::string_view why) const;

private:
    const engine::save::Json& At(const char* name) const;

    engine::save::Json fields_;
    std::string prefix_;
};
