#pragma once
// How the editor's benchmarks start the program: a headless engine over their data folder with the
// input catalogue, the gadgets' templates and the characters' classes and files the scenes need,
// then the "Level Design" scene, each as the program itself would make them.

#include "Drumel.Common/GameLauncher.h"
#include "app/LevelDesignScene.h"
#include "engine/audio/SoundEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/StaticReset.h"
#include "engine/input/InputMapping.h"
#include "engine/platformer/CharacterFile.h"
#include "engine/render/RenderSystem.h"
#include "game/characters/ZuriCharacterClasses.h"
#include "game/gadgets/GadgetTemplates.h"

#include <filesystem>
#include <memory>
#include <string>

inline std::unique_ptr<engine::Engine> StartHeadlessEngine(const std::filesystem::path& dataDir) {
    engine::EngineConfig config;
    config.dataDir = dataDir;
    config.headless = true;
    engine::StaticReset::RunAll();
    auto started = std::make_unique<engine::Engine>(config);
    engine::audio::SoundEngine::Get().KeepLog(false);
    std::string error;
    engine::input::InputMapping::LoadCatalog(error);
    GadgetTemplates::Install();
    ZuriCharacterClasses::Register();
    engine::platformer::CharacterFile::RegisterAll();
    engine::RenderSystem::Get().UseHeadless(config.windowWidth, config.windowHeight);
    return started;
}

inline void LoadLevelDesignScene() {
    engine::SceneManager::Register(GameLauncher::LEVEL_DESIGN, "Editor", &LevelDesignScene::Build);
    engine::SceneManager::LoadScene(GameLauncher::LEVEL_DESIGN, engine::LoadSceneMode::Single);
}
