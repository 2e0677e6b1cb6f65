#pragma once
// The one engine a fuzz target's readers run in: made on the first input, quiet, kept to the end.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <memory>

namespace fuzz {

inline engine::Engine& Engine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::EngineConfig config;
        config.dataDir = std::filesystem::temp_directory_path() / "zuri-fuzz";
        return std::make_unique<engine::Engine>(config);
    }();
    return *engine;
}

} // namespace fuzz
