/*
 * Replaces the toast models under this object with ones taken from the current skin's template and
 * keeps their pose offsets in step with the pose flags. Enabling, starting and the skin-changed
 * event all lead to UpdateSkin, which returns early while the skin's key is the one already taken.
 * New models are moved out of a temporary template copy, passed to the presentation found among
 * the parents and recorded by UseModels. The two maps hold the offset each model carries now, so
 * they must be changed together with the model's transform.
 */
#include "game/characters/presentation/ToastSkinChanger.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/characters/presentation/ToastModel.h"
#include "game/characters/presentation/ToastPlayerAnimation.h"
#include "game/services/PlayerSkinManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"

const engine::ListenerTable& ToastSkinChanger::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&ToastSkinChanger::UpdateSkin>("UpdateSkin", {GameEvent::PlayerSkinChanged}),
    };
    return table;
}

void ToastSkinChanger::OnEnable() {
    UpdateSkin();
}

// When OnEnable has already taken the skin, this second call ends at the key comparison.
void ToastSkinChanger::Start() {
    UpdateSkin();
}

void ToastSkinChanger::UpdateSkin() {
    const std::shared_ptr<ToastSkinSettings> skin = PlayerSkinManager::GetCurrentToastSettings();
    if (!skin || skin->key == skinKey)
        return;
    // The key is stored before the template is loaded, so a skin whose template is missing is
    // logged once and not tried again until the key changes.
    skinKey = skin->key;
    normalPoseAngleOffset = skin->normalPoseAngleOffset;
    normalPosePositionOffset = skin->normalPosePositionOffset;
    surfPoseAngleOffset = skin->surfPoseAngleOffset;
    surfPosePositionOffset = skin->surfPosePositionOffset;
    if (clearChildrenOnChange)
        GameUtil::DestroyAllChildren(transform());
    if (skinType != ToastSkinType::Main && skinType != ToastSkinType::KittyBack)
        return;
    const std::string& path = skinType == ToastSkinType::Main ? skin->mainModel : skin->modelOnBack;
    std::shared_ptr<engine::Template> source = path.empty() ? nullptr : engine::Template::Load(path);
    if (!source) {
        engine::Log::Warning("Toast skin \"{}\": no model template \"{}\"; the present model stays", skinKey,
                             path);
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*source);
    std::vector<ToastModel*> models = copy->GetComponentsInChildren<ToastModel>(true);
    // The main toast uses a single model. Dropping the other pointers leaves those models inside
    // the copy, and they go with it at the end.
    if (skinType == ToastSkinType::Main && models.size() > 1)
        models.resize(1);
    if (models.empty()) {
        engine::Log::Warning("Toast skin \"{}\": the template \"{}\" holds no toast model", skinKey, path);
        engine::DestroyImmediate(copy);
        return;
    }
    for (ToastModel* model : models) {
        model->spinAxis = skin->spinAxis;
        // Each model has to leave the copy here, because the copy is destroyed at the end of the
        // method while the models stay in use.
        model->AttachTo(transform());
        if (overrideShapeKey)
            ApplyShapeKeys(model);
    }
    if (skinType == ToastSkinType::KittyBack) {
        if (auto* presentation = GetComponentInParent<PlayerAnimation>(true))
            presentation->SetToastModels(models);
        UseModels(models);
    } else {
        UseModels(models);
        if (auto* presentation = GetComponentInParent<ToastPlayerAnimation>(true))
            presentation->SetToastModel(models.front());
    }
    engine::DestroyImmediate(copy);
}

void ToastSkinChanger::UseModels(const std::vector<ToastModel*>& models) {
    currentModels.clear();
    // The maps are keyed by address. Clearing them drops entries of replaced models, so a new
    // model at a reused address can't inherit an offset it never received.
    modelToAppliedAngleOffset.clear();
    modelToAppliedPositionOffset.clear();
    for (ToastModel* model : models)
        currentModels.emplace_back(model);
    ApplyPoseOffsetsFromFlags();
}

void ToastSkinChanger::ApplyShapeKeys(ToastModel* model) const {
    auto* mesh = model->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
    if (!mesh)
        return;
    // The shorter of the two lengths wins: three weights in the list set shapes 0 to 2 and leave
    // the rest at the template's values.
    const int count =
        std::min(static_cast<int>(shapeKeyDataList.size()), engine::SkinnedMeshRenderer::BlendShapeCount);
    for (int i = 0; i < count; ++i)
        mesh->SetBlendShapeWeight(i, shapeKeyDataList[static_cast<size_t>(i)]);
}

void ToastSkinChanger::ApplyPoseOffsetsFromFlags() {
    if (useNormalPose)
        ApplyOffsetsToCurrentModels(normalPoseAngleOffset, normalPosePositionOffset);
    else if (useSurfPose)
        ApplyOffsetsToCurrentModels(surfPoseAngleOffset, surfPosePositionOffset);
    else
        ApplyOffsetsToCurrentModels(engine::Vector3::zero(), engine::Vector3::zero());
}

void ToastSkinChanger::ApplyOffsetsToCurrentModels(engine::Vector3 angle, engine::Vector3 position) {
    // A model destroyed since it was recorded gives null here and is passed over.
    for (const engine::Ref<ToastModel>& model : currentModels)
        if (ToastModel* live = model.Get())
            ApplyOffsetsToModel(live, angle, position);
}

void ToastSkinChanger::ApplyOffsetsToModel(ToastModel* model, engine::Vector3 angle,
                                           engine::Vector3 position) {
    if (!model)
        return;
    engine::Transform* own = model->transform();
    // A model seen for the first time gets a fresh default entry from the map, which stands for no
    // offset applied yet.
    const engine::Vector3 lastAngle = modelToAppliedAngleOffset[model];
    const engine::Vector3 lastPosition = modelToAppliedPositionOffset[model];
    // The old offset is taken off before the new one goes on. With a base angle of 20 and an old
    // offset of 10 the model stands at 30; a new offset of 25 gives 30 - 10 + 25 = 45, and a later
    // zero offset brings it back to 20.
    own->SetLocalEulerAngles(own->localEulerAngles() - lastAngle + angle);
    own->SetLocalPosition(own->localPosition() - lastPosition + position);
    modelToAppliedAngleOffset[model] = angle;
    modelToAppliedPositionOffset[model] = position;
}
