#pragma once
// A trigger target that turns its wired state into named scene events: its enter name when turned
// on, its exit name when turned off, its reset name at every respawn; each goes out as a trigger
// target event with this target and shows a floating notice. An empty name sends nothing.

#include "Vesk.LD.Runtime/model/TriggerTarget.h"

#include <string>

class SceneEventTrigger : public TriggerTarget {
public:
    std::string enterEvent;
    std::string exitEvent;
    std::string resetEvent;

    void Activate() override;
    void DeActivate() override;
    void DispatchResetEvent();

private:
    void Send(const std::string& name, const char* notice);
};
