#pragma once
// The editing screen built as the "Level Design" scene builds it, over the level-play fixture's
// tool: history, editor input, notices, and the screens with the shipped catalogue. Frames step
// through the menu kit's UI driver.

#include "Drumel.Common/GameLauncher.h"
#include "Vesk.LD.Runtime/editor/LdEditorScene.h"
#include "Vesk.LD.Runtime/editor/history/LdEditCommandManager.h"
#include "Vesk.LD.Runtime/editor/ui/LdScreens.h"
#include "Vesk.LD.Runtime/editor/ui/LdUiManager.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "Vesk.LD.Runtime/model/LdDataManager.h"
#include "Vesk.LD.Runtime/model/LdToolControl.h"
#include "Vesk.LD.Runtime/model/TextNotification.h"
#include "Vesk.LD.Runtime/model/TilesThemeSetting.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/LdInputManager.h"
#include "support/LevelPlay.h"
#include "support/UiDriver.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class LdScreensTestBase : public engine::testing::LevelPlayTest {
protected:
    void SetUp() override {
        LevelPlayTest::SetUp();
        LdDataManager::ToolSelectionHistory.clear();
        LdDataManager::InCartsMode = false;
        GameLauncher::GameMode = GameMode::LdEditLevel;
        TilesThemeSetting::InitSingleton();
        LdToolControl* session = tool();
        engine::GameObject::Create("Notices")->AddComponent<TextNotification>();
        history = engine::GameObject::Create("Commander")->AddComponent<LdEditCommandManager>();
        history->tool = session;
        session->commander = history;
        keys = engine::GameObject::Create("Ld Input")->AddComponent<LdInputManager>();
        keys->SetEnable(true);
        session->input = keys;
        editor.tool = session;
        editor.commander = history;
        editor.input = keys;
        screens = BuildLdScreens(editor);
        driver = std::make_unique<engine::testing::UiDriver>([this] { StepFrames(1); });
        // Start: the bars hide, the tool bar reads the catalogue and shows "Main".
        StepFrames(1);
    }
    void TearDown() override {
        driver.reset();
        LdDataManager::ToolSelectionHistory.clear();
        LevelPlayTest::TearDown();
    }

    engine::ui::RectTransform& Control(const std::string& path) {
        engine::ui::RectTransform* rect = screens.Find(path);
        if (!rect)
            throw std::runtime_error("no control " + path);
        return *rect;
    }
    void Click(const std::string& path) { driver->Click(Control(path)); }
    // The editor events sent since the last call, as "Name args"; only those named, when names are
    // given (the session answers some of them with events of its own).
    std::vector<std::string> TakeLdEvents(const std::vector<std::string>& only = {}) {
        std::vector<std::string> out;
        for (std::size_t i = seen_; i < events().size(); ++i) {
            if (events()[i].name.rfind("LDEvent.", 0) != 0)
                continue;
            const std::string name = events()[i].name.substr(8);
            if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end())
                continue;
            out.push_back(name + (events()[i].args.empty() ? "" : " " + events()[i].args));
        }
        seen_ = events().size();
        return out;
    }
    std::string LastNotice() const {
        const auto& list = TextNotification::instance->textList;
        return list && !list->empty() ? list->back()->mainLabel->text : std::string();
    }

    LdEditorScene editor;
    LdEditCommandManager* history = nullptr;
    LdInputManager* keys = nullptr;
    LdScreens screens;
    std::unique_ptr<engine::testing::UiDriver> driver;

private:
    std::size_t seen_ = 0;
};
