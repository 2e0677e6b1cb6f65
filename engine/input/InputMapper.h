#pragma once
// Re-mapping one binding: listens for the next key or button of a controller map's controller and
// writes it into the map in place of the element map it was started for.

#include "engine/input/ControllerMap.h"
#include "engine/input/InputMapping.h"

#include <cstdint>
#include <vector>

namespace engine::input {

class InputMapper {
public:
    static constexpr double kTimeoutSeconds = 2.0;
    // How far a pad axis must be pushed to count as a button press.
    static constexpr float kAxisPress = 0.7f;

    struct Context {
        int actionId = -1;
        ControllerMap* controllerMap = nullptr;
        // The part of the action the new binding drives: Negative binds to the action's negative pole.
        AxisRange actionRange = AxisRange::Full;
        // -1 adds a new element map.
        int elementMapId = -1;
    };
    enum class Status { Idle, Listening };

    // Polls with the engine's mapping layer, after it.
    InputMapper();
    ~InputMapper();
    InputMapper(const InputMapper&) = delete;
    InputMapper& operator=(const InputMapper&) = delete;

    // False (and idle) when the map has no controller that can be listened to: the mouse, or a pad
    // that is not connected. Restarting while listening drops the earlier request without Stopped.
    bool Start(const Context& context);
    // Raises Stopped when it was listening.
    void Stop();
    Status status() const { return status_; }

    // The new or replaced element map, inside the context's controller map; Stopped follows.
    Signal<const ElementMap&> inputMapped;
    Signal<> stopped;

private:
    void Poll();
    Controller* Target() const;
    void Snapshot(const Controller& controller);
    void Map(const ElementAssignment& assignment);

    InputMapping* mapping_;
    int pollId_ = 0;
    int disconnectId_ = 0;
    Status status_ = Status::Idle;
    Context context_;
    int64_t startNs_ = 0;
    // Elements already held at the start: only a fresh press is taken.
    std::vector<uint8_t> wasHeld_;
};

} // namespace engine::input
