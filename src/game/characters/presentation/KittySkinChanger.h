#pragma once
// Rebuilds one of the cat's skinned parts from the current cat skin: its model, a tube's or a tube
// head's materials, or the trail's picture. It rebuilds when it starts, when it is enabled and on every
// skin change, only for a key it has not applied yet, and confirms each rebuild (and each skin it
// could not build) with `PlayerSkinChangedEnd`.

#include "engine/events/EventListener.h"

#include <string>

enum class KittySkinType { Main = 0, Tube = 1, TubeConnector = 2, TrailSprite = 3, TubeHead = 4 };

const char* KittySkinTypeName(KittySkinType type);

class KittySkinChanger : public engine::EventListener {
public:
    KittySkinType skinType = KittySkinType::Main;
    bool clearChildrenOnChange = false;
    // Scene data for a tail that ignores its keyframes; the simple tail has no keyframes to ignore.
    bool spawnStiffTail = false;
    // The key applied last; empty at start.
    std::string skinKey;

    void OnEnable() override;
    void Start() override;
    void UpdateSkin();

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void BuildMain(const std::string& templatePath);
};
