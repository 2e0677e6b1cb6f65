#pragma once
// One obstacle of the pipe-dodging game: a pair of deadly pipes with an opening between them, placed
// at a height drawn within `posYRange`. The pair's template is "MiniGames/FlappyZuriPipe".

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Transform;
}

class FlappyZuriPipe : public engine::Behaviour {
public:
    static constexpr const char* kTemplatePath = "MiniGames/FlappyZuriPipe";

    engine::Ref<engine::Transform> topPipe, bottomPipe;
    // The pair's local height.
    engine::Vector2 posYRange{0.5f, 1.5f};
    // The top part's local height above the pair: the opening.
    engine::Vector2 heightRange{0.5f, 1.5f};
    float normalizeHeight = 1;
    float normalizePosY = 1;

    // The pair at Lerp(`posYRange`, `normalizePosY`); x and z stay.
    void OnPosYChanged();
    // Draws `normalizePosY` in [0, 1] from the run's generator and applies it.
    void RandomPosY();
    // The top part at Lerp(`heightRange`, `normalizeHeight`) above the pair.
    void OnPipeHeightChanged();

    // The pair's template: two deadly boxes of the given width and length, the opening between them.
    static void RegisterTemplate();
};
