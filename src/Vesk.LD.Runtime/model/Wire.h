#pragma once
// A lit wire that shows a trigger target's state: a body whose lit texture scrolls along the wire and
// two heads, each with a front-layer and a back-layer look, in the toast's or the cat's colour.

#include "Vesk.LD.Runtime/model/WireMatSettings.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <memory>
#include <vector>

class WireBody;
class WireHead;
namespace engine {
class Spline;
}

class Wire : public engine::EventListener {
public:
    engine::Ref<engine::Spline> splineComputer;
    engine::Ref<WireBody> wireBody;
    std::vector<engine::Ref<WireHead>> wireHeads;
    std::shared_ptr<WireMatSettings> wireMatSettings;
    float scrollSpeed = 0.5f;
    // 1 or -1.
    float scrollDirection = 1.0f;
    bool isFront = false;
    bool isKitty = false;
    bool isLightOn = false;

    void SetWireActivated(bool state);
    void SetIsFront(bool state);
    void SwitchToTheme();
    void MarkDirty();

protected:
    const engine::ListenerTable& Listeners() const override;
};
