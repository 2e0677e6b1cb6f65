#pragma once
// The one engine a fuzz target's readers run in: made on the first input, quiet, kept to the end. Its
// data folder is the process's own, so that targets run side by side do not share files.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

// Never destroyed: the function-local statics that components read as they are removed (their
// listener lists, made after the engine) are gone at exit before a static engine would be.
inline engine::Engine& Engine() {
    static engine::Engine* engine = [] {
        engine::Log::SetMinimumLevel(engine::LogLevel::Error);
        engine::EngineConfig config;
        config.dataDir = std::filesystem::temp_directory_path() / ("zuri-fuzz-" + std::to_string(getpid()));
        return new engine::Engine(config);
    }();
    return *engine;
}

} // namespace fuzz
