#pragma once
// The program's flags, parsed and checked before anything is created.

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/GameService.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool mute = false;
    int64_t frames = 0;
    std::optional<double> fixedDt;
    std::optional<std::string> dataDir;
    std::optional<std::string> scene;
    // A level file played as the first scene (read only), with the "scene.json" beside it if any.
    std::optional<std::string> level;
    // A level of the editor's library opened for editing in "Level Design" ("NAME" or "FOLDER/NAME").
    std::optional<std::string> edit;
    // Where the play trace is written.
    std::optional<std::string> trace;
    // Check the shipped content and exit.
    bool checkContent = false;
    std::optional<std::string> inputScript;
    std::optional<uint64_t> seed;
    std::optional<std::string> screenshot;
    // Where the input script's screenshot lines write (default: the script's folder).
    std::optional<std::string> screenshotDir;
    // The window's size, also the headless surface's.
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
    // --window was given: a window was asked for by size, which a run without a display refuses.
    bool windowAsked = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    engine::Platform platform = engine::Platform::Desktop;
    // What the local game service answers to every sign-in.
    engine::services::SignInStatus gsSignIn = engine::services::SignInStatus::Success;
    // The device reports no internet reachability.
    bool offline = false;
    // The file that plays the remote configuration's server.
    std::optional<std::string> remoteConfig;

    // Null with `error` set when a flag is unknown, lacks its value or has a value out of range.
    static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
    static std::string HelpText();
};
