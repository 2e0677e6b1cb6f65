#pragma once
// The snake game as a level scene: the fields of its `components` entry, its templates (the toast,
// the head and tail models, the body segment in the cat skin's tube materials) and the builder that
// lays the grid, the snake and its effects into the scene.

#include "engine/math/Vector2.h"
#include "engine/math/VectorInt.h"
#include "game/hub/minigames/frame/MiniGameScene.h"

#include <string>

struct SnakeCatSettings {
    static constexpr const char* kToastTemplate = "MiniGames/Snake/Toast";
    static constexpr const char* kHeadTemplate = "MiniGames/Snake/Head";
    static constexpr const char* kTailTemplate = "MiniGames/Snake/Tail";
    static constexpr const char* kBodyTemplate = "MiniGames/Snake/Body";

    MiniGameScene::FrameSettings frame;
    // World position of cell (0, 0)'s centre.
    engine::Vector2 gridOrigin{8.8f, 1.8f};
    int gridSize = 9;
    float gridWidth = 1.8f;
    // The snake's own: its grid size must equal the flow's, its start cells one row or column of it.
    engine::Vector2Int headStartPos{4, 4};
    engine::Vector2Int buttStartPos{2, 4};
    float moveInterval = 0.5f;
    float meshMoveTime = 0.4f;
    float meshSegmentLength = 4;
    float maxSwallowLength = 6;
    float swallowTime = 0.6f;
    // How wide the bulge of a swallowed toast is, times the body.
    float swallowSize = 1.6f;
    std::string toastPrefab = kToastTemplate;
    std::string headModel = kHeadTemplate;
    std::string tailModel = kTailTemplate;
    std::string bodySegment = kBodyTemplate;
    std::string bgmKey = "W02";
    std::string dieSFX = "Play_sfx_boss_move_1";

    // Throws MiniGameFields::Refusal for a grid size outside 2..64, the snake's grid size differing
    // from the flow's, start cells that are equal, off one row or column, not whole or outside the
    // grid, and the frame's rules (finite numbers, times above 0, registered templates).
    static SnakeCatSettings Read(const MiniGameFields& fields);
};

namespace SnakeCatScene {

// The templates and the scene component.
void Register();

} // namespace SnakeCatScene
