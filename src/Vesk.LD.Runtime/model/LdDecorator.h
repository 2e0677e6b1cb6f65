#pragma once
// The hook that decorates a built level before play and takes the decoration off when the editor
// returns to editing. The base does nothing; the game adds its play-only decoration in a subclass.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class LdToolControl;

class LdDecorator : public engine::Behaviour {
public:
    engine::Ref<LdToolControl> tool;

    // After a level turned from edit into play, and after a stored level was built into a scene.
    virtual void Process() {}
    // When the editor leaves play.
    virtual void Remove() {}
};
