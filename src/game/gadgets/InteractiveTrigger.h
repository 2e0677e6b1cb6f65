#pragma once
// A trigger target that offers an interaction while its sources hold it on: it shows its prompt
// through a dialog source, and each Interact press sends its event name (outside loading only).

#include "Vesk.LD.Runtime/model/TriggerTarget.h"

#include <string>

class DialogSource;
class ZuriInputManager;

class InteractiveTrigger : public TriggerTarget {
public:
    engine::Ref<DialogSource> dialogSource;
    // The prompt's dialog key.
    std::string actionPrompt;
    // Stored with the level; the game does not read it.
    std::string actionButton;
    std::string interateEvent;
    engine::Ref<ZuriInputManager> input;
    bool inArea = false;

    void Start() override;
    void Update() override;
    void Activate() override;
    void DeActivate() override;
};
