#pragma once
// The game's decoration of a built level: before play its wires follow their targets (lit with the
// target, coloured by the target's first source) and each key group gets its host orb; after play the wires
// are unhooked again. It also plants decorative grass tufts on top of walls, or previews where they would
// grow.

#include "Vesk.LD.Runtime/model/LdDecorator.h"

#include <memory>
#include <vector>

struct CameraBoundsSettings;
namespace engine {
struct Template;
class Transform;
} // namespace engine

class ZuriLdDecorator : public LdDecorator {
public:
    void Process() override;
    void Remove() override;

    void HookWires();
    void RemoveWires();
    // The host of each key group: the first orb with targets, in unit order, counts its group.
    void CheckKeyOrb();

    // The chance that a free cell above a wall grows a tuft.
    static constexpr float PLANT_CHANCE = 0.14f;
    static constexpr float PREVIEW_TIME = 2.0f;

    std::vector<std::shared_ptr<engine::Template>> grassPrefabs;
    std::shared_ptr<CameraBoundsSettings> boundsSettings;

    // Over every wall, the free cells of the row above it: a uniform draw below the chance plants (or,
    // for a preview, marks the cell for 2 s). Occupied cells draw nothing.
    void PlantGrass(bool justPreview);
    // Destroys every planted tuft (the decorator's children).
    void RemoveGrass();
    // One tuft of a random template under the decorator, mirrored half of the time; none without
    // templates.
    engine::Transform* RandomGrass();
    static bool ShouldPlant();
};
