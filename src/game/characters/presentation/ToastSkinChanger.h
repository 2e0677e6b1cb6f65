#pragma once
// Rebuilds the toast's models from the current toast skin: the toast alone (`Main`) or the toast and
// its clone on the cat's back (`KittyBack`), each with the skin's spin axis and pose offsets. It
// rebuilds when it starts, when it is enabled and on every skin change, only for a new key. Pose
// offsets are tracked per model, so switching poses moves a model by the difference and never adds up.

#include "engine/events/EventListener.h"
#include "engine/math/Vector3.h"

#include <map>
#include <string>
#include <vector>

class ToastModel;

enum class ToastSkinType { Main = 0, KittyBack = 1 };

class ToastSkinChanger : public engine::EventListener {
public:
    ToastSkinType skinType = ToastSkinType::Main;
    bool clearChildrenOnChange = false;
    bool overrideShapeKey = false;
    // Blend-shape weights by index, given to each new model when `overrideShapeKey` is set.
    std::vector<float> shapeKeyDataList;
    bool useNormalPose = false;
    bool useSurfPose = false;
    engine::Vector3 normalPoseAngleOffset;
    engine::Vector3 normalPosePositionOffset;
    engine::Vector3 surfPoseAngleOffset;
    engine::Vector3 surfPosePositionOffset;
    std::string skinKey;
    std::vector<engine::Ref<ToastModel>> currentModels;
    std::map<const ToastModel*, engine::Vector3> modelToAppliedAngleOffset;
    std::map<const ToastModel*, engine::Vector3> modelToAppliedPositionOffset;

    void OnEnable() override;
    void Start() override;
    void UpdateSkin();
    // Normal wins over surf; neither gives zero offsets.
    void ApplyPoseOffsetsFromFlags();
    void ApplyOffsetsToCurrentModels(engine::Vector3 angle, engine::Vector3 position);
    void ApplyOffsetsToModel(ToastModel* model, engine::Vector3 angle, engine::Vector3 position);
    void OnPoseOffsetsChanged() { ApplyPoseOffsetsFromFlags(); }

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    void UseModels(const std::vector<ToastModel*>& models);
    void ApplyShapeKeys(ToastModel* model) const;
};
