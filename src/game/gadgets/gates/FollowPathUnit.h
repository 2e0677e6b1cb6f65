#pragma once
// The level unit of a follow path: a path of tiles drawn in the editor along which its child units
// travel while it is on, from the start head or, with "haed pos" 1, backward from the end head, at
// the speed of its "follow speed" text. Its dotted line and head markers show only in edit.

#include "Vesk.LD.Runtime/model/ITriggerTargetUnit.h"
#include "Vesk.LD.Runtime/model/SplineBaseUnit.h"
#include "game/gadgets/gates/FollowPath.h"

#include <vector>

class FollowPathUnit : public SplineBaseUnit, public ITriggerTargetUnit {
public:
    static constexpr const char* TOGGLE_HEAD_POS = "haed pos";
    static constexpr const char* FOLLOW_SPEED = "follow speed";
    static constexpr const char* kTemplatePath = "Units/FollowPath";

    engine::Ref<FollowPath> followPath;
    engine::Ref<engine::Transform> followerNode;
    bool moveReverse = false;
    std::vector<engine::Ref<engine::GameObject>> visualObjects;

    ::TriggerTarget* TriggerTarget() override { return followPath.Get(); }
    engine::Transform* targetTransform() override { return transform(); }
    Unit* unit() override { return this; }

    void SetToggleStateData(const std::string& key, int toggleIndex) override;
    void SwitchHeadAndTailVisual() override;
    void UpdateFollowerNode();
    void InitStringsData(UnitData& record) override;
    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void SetSpeed(float value);
    float speed() const;
    engine::Transform* lineRefNode() const override;
    void UpdateSpline(const std::optional<std::vector<GridRect>>& tiles) override;
    void EnterPlayState() override;
    void ResetState() override;

    static void RegisterTemplate();

private:
    void ShowVisuals(bool shown);
    void SetChildrenRiding(bool riding);

    std::vector<engine::Ref<engine::GameObject>> ridingColliders_;
};
