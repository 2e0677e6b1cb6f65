#pragma once
// Device events on a timeline of frame counts, applied at that frame's input poll: built in code by
// tests or read from an input script (`--input-script FILE`). It raises the application's focus
// and quit events as the real event pump does, and records every rumble a pad is sent.

#include "engine/input/Input.h"
#include "engine/input/InputMapping.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::input {

class ScriptedInputBackend final : public InputBackend {
public:
    // Screenshot is no device event: the program writes that frame's picture (`name`, a plain
    // ".png" file name) at the end of the frame. Type adds `name` to the frame's typed text, as a
    // keyboard's text input would; a key down of backspace or return types its own character too.
    enum class Verb {
        Key,
        PadAdd,
        PadButton,
        PadAxis,
        PadRemove,
        TouchDown,
        TouchUp,
        MouseMove,
        MouseButton,
        Focus,
        Quit,
        Screenshot,
        Type
    };
    struct Event {
        int64_t frame = 0;
        Verb verb = Verb::Key;
        int id = 0;      // scancode, pad id or finger id
        int element = 0; // pad button or axis
        bool down = false;
        float value = 0;
        float x = 0, y = 0;
        int motors = 0;
        PadLayout padLayout = PadLayout::Generic;
        std::string name;
        // The script line it came from (0 for events built in code).
        int line = 0;
    };
    struct RumbleCall {
        int64_t frame;
        int pad;
        uint16_t low;
        uint16_t high;
        uint32_t milliseconds;
    };

    // A script longer than either bound is refused before it is held whole.
    static constexpr size_t kMaxScriptBytes = size_t(16) << 20;
    static constexpr size_t kMaxLineBytes = 4096;

    // Null with `error` as "SOURCE:LINE: reason" for an unknown verb, key or element, a bad number,
    // a frame before the previous one, a line or a file beyond its bound or a screenshot name that is
    // not a plain ".png" file name.
    static std::optional<std::vector<Event>> Parse(std::string_view text, const std::string& source,
                                                   std::string& error);
    static std::optional<std::vector<Event>> Load(const std::filesystem::path& path, std::string& error);

    // Attaches to the engine's mapping layer; detaches when destroyed.
    ScriptedInputBackend();
    explicit ScriptedInputBackend(std::vector<Event> events);
    ~ScriptedInputBackend() override;
    ScriptedInputBackend(const ScriptedInputBackend&) = delete;
    ScriptedInputBackend& operator=(const ScriptedInputBackend&) = delete;

    // Builders for tests: events at a frame count, kept in frame order.
    void Key(int64_t frame, std::string_view scancodeName, bool down);
    void AddPad(int64_t frame, int id, std::string name, int motors, PadLayout layout = PadLayout::Generic);
    void PadButton(int64_t frame, int id, std::string_view button, bool down);
    void PadAxis(int64_t frame, int id, std::string_view axis, float value);
    void RemovePad(int64_t frame, int id);
    void TouchDown(int64_t frame, int finger, float x, float y);
    void TouchUp(int64_t frame, int finger);
    void Focus(int64_t frame, bool gained);
    void Quit(int64_t frame);

    const std::vector<RumbleCall>& rumbles() const { return rumbles_; }
    void ClearRumbles() { rumbles_.clear(); }
    // The effect reports sent to scripted pads (a DualSense's trigger effects).
    struct EffectCall {
        int64_t frame;
        int pad;
        std::vector<uint8_t> report;
    };
    const std::vector<EffectCall>& effects() const { return effects_; }

    void BeforePoll() override;

private:
    void Insert(Event event);
    void Apply(const Event& event);

    InputMapping* mapping_;
    std::vector<Event> events_;
    size_t next_ = 0;
    std::vector<RawTouch> touches_;
    std::vector<RumbleCall> rumbles_;
    std::vector<EffectCall> effects_;
    std::vector<int> pads_;
};

} // namespace engine::input
