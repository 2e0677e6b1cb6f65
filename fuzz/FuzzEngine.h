#pragma once
// The one engine a fuzz target's readers run in: made on the first input, quiet, kept to the end. Its
// data folder is the process's own, so that targets run side by side do not share files.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fuzz {

inline engine::Engine& Engine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::EngineConfig config;
        config.dataDir = std::filesystem::temp_directory_path() / ("zuri-fuzz-" + std::to_string(getpid()));
        return std::make_unique<engine::Engine>(config);
    }();
    return *engine;
}

} // namespace fuzz
