#pragma once
// The toast-stacking game as a level scene: the fields of its `components` entry, its templates (the
// falling toast, two hazards on the deadly layer) and the builder that puts the start line, the
// roots, the catch box on the cat's back and the countdown into the scene.

#include "engine/math/Vector2.h"
#include "game/hub/minigames/frame/MiniGameScene.h"

#include <string>
#include <vector>

struct ToastyStackSettings {
    static constexpr const char* kFallingToastTemplate = "MiniGames/ToastStack/Falling Toast";
    static constexpr const char* kPanTemplate = "MiniGames/ToastStack/Hazard Pan";
    static constexpr const char* kKnifeTemplate = "MiniGames/ToastStack/Hazard Knife";

    MiniGameScene::FrameSettings frame;
    float stackHeight = 0.3f;
    engine::Vector2 spawnPos{16, 18};
    float spawnRange = 11;
    engine::Vector2 groundPos{16, 3.15f};
    float spawnGap = 1;
    float fallTime = 3;
    // Where the hazards start; each template places its hazard along this line.
    engine::Vector2 deadlyPos{16, 19};
    float deadlySpawnStartDelay = 10;
    engine::Vector2 deadlySpawnGapRange{5, 10};
    float deadlyMoveOffsetY = -19;
    float deadlyMoveTime = 6;
    float removeToastCD = 0.3f;
    engine::Vector2 toastDamageFallOffset{0, -1};
    int totalTimer = 60;
    // The catch box's width and the back's height above the cat's origin.
    float catchWidth = 1.2f;
    float backHeight = 0.9f;
    std::string fallingToast = kFallingToastTemplate;
    std::vector<std::string> deadlyPrefabs{kPanTemplate, kKnifeTemplate};
    std::string bgmKey = "W02";

    // Throws MiniGameFields::Refusal for a non-finite number, a time, gap, height, range or count at
    // or below 0, a gap range with x > y, and a template that is not registered.
    static ToastyStackSettings Read(const MiniGameFields& fields);
};

namespace ToastyStackScene {

// The templates and the scene component.
void Register();

} // namespace ToastyStackScene
