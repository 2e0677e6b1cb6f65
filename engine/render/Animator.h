#pragma once
// A record-only animator: the state played last, the parameters set on it and a bounded log of the
// calls, in order. It has no clips and moves nothing; presentation code and tests read what was asked.

#include "engine/core/Component.h"

#include <cstddef>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Animator final : public Behaviour {
public:
    static constexpr size_t kLogCapacity = 256;

    // Playback rate; recorded only.
    float speed = 1;
    // The name of the state machine it plays (a skin's models share one); recorded only.
    std::string controller;

    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    const std::string& currentState() const { return currentState_; }

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // True while a trigger is set and not yet reset.
    bool GetTrigger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;

    // The last calls, oldest first, as "Play Idle", "SetBool Grounded true", "SetTrigger Jump".
    const std::deque<std::string>& log() const { return log_; }
    // How many logged calls begin with the text.
    int Count(std::string_view prefix) const;
    void ClearLog() { log_.clear(); }

private:
    void Record(std::string entry);

    std::string currentState_;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> ints_;
    std::deque<std::string> log_;
};

} // namespace engine
