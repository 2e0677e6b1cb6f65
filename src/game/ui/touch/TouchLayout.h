#pragma once
// The stored layout of the on-screen touch controls ("Save V2/TouchSchemeH Raw.es3", raw): for each of
// the nine controls "{name} position" (a 2D vector from the control's anchor) and "{name} scale" (a 3D
// vector). A missing key, a value that is not finite, a position beyond 10,000 units or a scale
// component outside -10..10 takes that control's default; a file that cannot be read gives every
// control its default with one warning naming the file, and the file is left as it is.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/save/SaveFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

struct TouchControlPlace {
    engine::Vector2 position;
    engine::Vector3 scale{1, 1, 1};
    bool operator==(const TouchControlPlace&) const = default;
};

class TouchLayout {
public:
    static constexpr const char* FILE_PATH = "Save V2/TouchSchemeH Raw.es3";
    static constexpr float kMaxPosition = 10000.0f;
    static constexpr float kMaxScale = 10.0f;
    struct Control {
        const char* name;
        engine::Vector2 defaultPosition;
    };
    static constexpr std::array<Control, 9> kControls{{
        {"touchJoystick", {275.14f, 260.0f}},
        {"jumpButton", {-187.0f, 198.3f}},
        {"disassembleButton", {-418.5f, 198.3f}},
        {"ejectButton", {-418.5f, 198.3f}},
        {"toastJumpLButton", {-442.0f, 198.0f}},
        {"toastJumpRButton", {-160.6f, 198.0f}},
        {"swapButton", {-185.6f, 429.0f}},
        {"interactButton", {-418.0f, 429.0f}},
        {"slowMotionButton", {-134.35f, -115.51f}},
    }};
    using Places = std::array<TouchControlPlace, kControls.size()>;
    static constexpr size_t kSlowMotion = 8;

    static Places Defaults();
    static std::string PositionKey(std::string_view name) { return std::string(name).append(" position"); }
    static std::string ScaleKey(std::string_view name) { return std::string(name).append(" scale"); }

    // Every control's place from an open file; each value that is refused is one warning naming the
    // file and the key.
    static Places Read(const engine::save::SaveFile& file, std::vector<std::string>* warnings = nullptr);
    // The file's bytes read as the layout file (damaged bytes: every default, `damaged` set).
    static Places Parse(std::string_view bytes, bool* damaged = nullptr,
                        std::vector<std::string>* warnings = nullptr);
    // Writes every control's keys into the file object (memory only); the slow-motion control's only
    // in scenes that have it.
    static void Write(engine::save::SaveFile& file, const Places& places, bool withSlowMotion = true);
    // Whether a place is one the reader keeps.
    static bool Acceptable(const TouchControlPlace& place);
};
