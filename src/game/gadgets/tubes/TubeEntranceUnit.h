#pragma once
// An end head of a tube: a small unit on the tube's end tile that shows one of its head styles and
// carries the tube's mouth there.

#include "Vesk.LD.Runtime/model/SplineHeadUnit.h"

#include <vector>

class TubeEntrance;
namespace engine {
class GameObject;
}

class TubeEntranceUnit : public SplineHeadUnit {
public:
    std::vector<engine::Ref<engine::GameObject>> visuals;
    std::vector<engine::Ref<TubeEntrance>> tubeEntrances;

    void SetHeadStyle(int style) override;
    void EnterPlayState() override;
    // The head on its end of the spline, its mouth facing out of the tube.
    void Place();
};
