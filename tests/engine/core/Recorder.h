/*
 * Turns engine callbacks into text entries such as "Name.Update", kept in one list in the order
 * they happen. Tests attach the behaviours, step the engine, then compare positions or counts of
 * entries. The list outlives a single test and nothing here empties it, so a test that needs a
 * fresh start clears it through Journal().
 */
#pragma once
// Behaviours that write each callback they get into one shared journal, for order tests.

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <string>
#include <vector>

namespace coretest {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

inline std::string Tag(const engine::Component& c, const char* callback) {
    return c.name + "." + callback;
}

class Recorder : public engine::Behaviour {
public:
    void Awake() override { Journal().push_back(Tag(*this, "Awake")); }
    void OnEnable() override { Journal().push_back(Tag(*this, "OnEnable")); }
    void Start() override { Journal().push_back(Tag(*this, "Start")); }
    void Update() override {
        ++updates;
        Journal().push_back(Tag(*this, "Update"));
    }
    void LateUpdate() override { Journal().push_back(Tag(*this, "LateUpdate")); }
    void OnDisable() override { Journal().push_back(Tag(*this, "OnDisable")); }
    void OnDestroy() override { Journal().push_back(Tag(*this, "OnDestroy")); }
    // Counts per instance, whereas Count() adds up components that share a name.
    int updates = 0;
};

// Only the callbacks that matter for ordering across classes.
class LateRecorder : public engine::Behaviour {
public:
    static constexpr int ExecutionOrder = 99999999;
    void Update() override { Journal().push_back(Tag(*this, "Update")); }
};

class EarlyRecorder : public engine::Behaviour {
public:
    static constexpr int ExecutionOrder = -100;
    void Update() override { Journal().push_back(Tag(*this, "Update")); }
};

inline size_t IndexOf(const std::string& entry) {
    auto& journal = Journal();
    for (size_t i = 0; i < journal.size(); ++i)
        if (journal[i] == entry)
            return i;
    // A missing entry gives npos, the largest size_t, so it compares as later than any entry
    // found.
    return std::string::npos;
}

inline int Count(const std::string& entry) {
    int count = 0;
    for (auto& e : Journal())
        count += e == entry;
    return count;
}

} // namespace coretest
