#pragma once
// One sound event kept as a value, so components can hold the event they play.

#include <string>

namespace engine {
class GameObject;
}

struct VeskSFX {
    std::string eventName;

    void Play(engine::GameObject* object) const;
    void Stop(engine::GameObject* object) const;
};
