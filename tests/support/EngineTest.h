#pragma once
// The headless engine fixture: a fresh engine per test on the fixed 1/64 s clock with seed 1, a
// temporary data folder, captured log records, frame stepping, and errors that fail a test unless
// it expected them.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Options for tests that need another clock or platform; call before the engine is made.
    virtual EngineConfig MakeConfig();

    Engine& engine() { return *engine_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    void StepFrames(int64_t frames);
    // Steps as many whole frames as the seconds take (rounded up).
    void StepSeconds(double seconds);
    // Steps until the predicate holds (checked before each frame); false if it never did.
    bool StepUntil(const std::function<bool()>& predicate, int64_t maxFrames);

    void RegisterScene(const std::string& name, SceneBuilder builder, const std::string& folder = "Tests");
    // Loads at once, outside the frame loop.
    Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Additive);

    // An error line containing the text is expected (once per call); unexpected errors fail the test.
    void ExpectError(const std::string& text);

    const std::vector<LogRecord>& logs() const { return *records_; }
    // Messages at the level (or all levels when unset), in order.
    std::vector<std::string> Messages(std::optional<LogLevel> level = std::nullopt) const;
    bool HasLog(const std::string& text, std::optional<LogLevel> level = std::nullopt) const;
    int CountLogs(const std::string& text, std::optional<LogLevel> level = std::nullopt) const;
    void ClearLogs();

    // Raw pointer state, taken up by the next frame's input poll (screen pixels, bottom-left origin).
    void SetMouse(Vector2 position) { Input::SetMousePosition(position); }
    void SetMouseButton(int button, bool down) { Input::SetMouseButton(button, down); }
    void SetTouches(std::vector<RawTouch> touches) { Input::SetTouches(std::move(touches)); }

    // Shuts the engine down (as at quit) before the fixture does.
    void ShutdownEngine();

private:
    std::unique_ptr<Engine> engine_;
    std::filesystem::path dataDir_;
    std::shared_ptr<std::vector<LogRecord>> records_ = std::make_shared<std::vector<LogRecord>>();
    std::vector<std::string> expectedErrors_;
    std::vector<std::string> unexpectedErrors_;
};

} // namespace engine::testing
