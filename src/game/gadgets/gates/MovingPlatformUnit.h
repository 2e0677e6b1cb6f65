#pragma once
// The level unit of a moving platform: a block that a trigger moves by its stored offset, or that in
// auto mode shuttles by itself after a delay with a pause at each end, its times edited as texts.

#include "game/gadgets/gates/GateOffsetUnit.h"
#include "game/gadgets/gates/ResizeablePlatformVisual.h"

#include <memory>

class MovingPlatformUnit : public GateOffsetUnit {
public:
    static constexpr const char* TOGGLE_AUTO = "auto";
    static constexpr const char* INPUT_MOVE_TIME = "move time";
    static constexpr const char* INPUT_PAUSE_TIME = "pause time";
    static constexpr const char* INPUT_DELAY_TIME = "delay time";
    static constexpr const char* TOGGLE_REPEAT = "using repeat";
    static constexpr const char* TOGGLE_SIDE_PUSH = "side push";
    static constexpr const char* kTemplatePath = "Units/MovingPlatform";

    engine::Ref<ResizeablePlatformVisual> platformVisual;
    std::shared_ptr<UnitMenuData> staticMenuData;
    std::shared_ptr<UnitMenuData> autoMenuData;

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void OnToggleState(const std::string& key, int toggleIndex) override;
    void UpdateVisual() override;
    void InitStringsData(UnitData& record) override;
    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void EnterPlayState() override;
    // Made part of a level scene, it enters play from its own start step instead.
    void EnterContainerMode() override {}
    void Start() override;

    static void RegisterTemplate();

protected:
    void SetPreviewLook(bool preview) override;
};
