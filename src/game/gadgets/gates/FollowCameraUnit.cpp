/*
 * Ties a level unit's stored settings to its FollowCamera: the toggle picks the distance preset,
 * and the name text becomes the name of the virtual camera's object. That object's name is the
 * live copy and the string data the stored one; loading copies stored to live, SetProperty writes
 * both, and GetProperty reads the live one. The marker is hidden for container mode and play, and
 * ResetState brings it back.
 */
#include "game/gadgets/gates/FollowCameraUnit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"

namespace {

void ShowMarker(const engine::Ref<engine::GameObject>& marker, bool shown) {
    if (engine::GameObject* object = marker.Get())
        object->SetActive(shown);
}

} // namespace

void FollowCameraUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    if (key == TOGGLE_CAMERA_SETTING)
        if (FollowCamera* camera = followCamera.Get())
            camera->SetCamIndex(toggleIndex);
}

void FollowCameraUnit::LoadStringsData() {
    Unit::LoadStringsData();
    const std::string name = GetStringData(CAMERA_NAME);
    // With no stored name the object keeps the one it has, which is "Follow Camera" on a unit
    // fresh from the template.
    if (name.empty())
        return;
    if (FollowCamera* camera = followCamera.Get())
        if (engine::VirtualCamera* virtualCamera = camera->virtualCamera.Get())
            virtualCamera->gameObject()->name = name;
}

std::optional<std::string> FollowCameraUnit::GetProperty(const std::string& key) {
    if (key != CAMERA_NAME)
        return std::nullopt;
    FollowCamera* camera = followCamera.Get();
    engine::VirtualCamera* virtualCamera = camera ? camera->virtualCamera.Get() : nullptr;
    // No value comes back both for a foreign key and for a missing camera, so a caller cannot tell
    // the two apart.
    return virtualCamera ? std::optional<std::string>(virtualCamera->gameObject()->name) : std::nullopt;
}

void FollowCameraUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key != CAMERA_NAME)
        return;
    if (FollowCamera* camera = followCamera.Get())
        if (engine::VirtualCamera* virtualCamera = camera->virtualCamera.Get())
            virtualCamera->gameObject()->name = value;
    // Stored even when the camera is gone, so the text is not lost with it.
    SetStringData(CAMERA_NAME, value);
}

void FollowCameraUnit::EnterContainerMode() {
    Unit::EnterContainerMode();
    ShowMarker(visualTF, false);
}

void FollowCameraUnit::EnterPlayState() {
    Unit::EnterPlayState();
    ShowMarker(visualTF, false);
}

void FollowCameraUnit::ResetState() {
    Unit::ResetState();
    // Turns the virtual camera off, so one that was live when play ended does not stay live in
    // edit.
    if (FollowCamera* camera = followCamera.Get())
        camera->Reset();
    ShowMarker(visualTF, true);
}

void FollowCameraUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "FollowCamera", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<FollowCameraUnit>();
        unit->type = UnitType::FollowCamera;
        unit->size = {2, 2};
        auto* camera = object.AddComponent<FollowCamera>();
        camera->boundsSettings = std::make_shared<CameraBoundsSettings>(CameraBoundsSettings::Default());
        engine::GameObject* cameraObject = engine::GameObject::Create("Follow Camera", object.transform());
        auto* virtualCamera = cameraObject->AddComponent<engine::VirtualCamera>();
        virtualCamera->follow = object.transform();
        virtualCamera->priority = 20;
        // Starts off, as after a Reset; Activate is what makes it live.
        cameraObject->SetActive(false);
        camera->virtualCamera = virtualCamera;
        unit->followCamera = camera;
        engine::GameObject* marker = engine::GameObject::Create("Marker", object.transform());
        auto* look = marker->AddComponent<engine::SpriteRenderer>();
        look->size = {1.5f, 1};
        look->color = {0.3f, 0.7f, 0.9f, 0.6f};
        unit->visualTF = marker;
        // One label for each preset, named by its position. Three presets give "0", "1" and "2",
        // so the toggle's index is directly the index that SetCamIndex looks up. The presets must
        // therefore be set before this loop.
        std::vector<std::string> presets;
        for (size_t i = 0; i < camera->boundsSettings->entries.size(); ++i)
            presets.push_back(std::to_string(i));
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_CAMERA_SETTING, "Camera", presets}};
        unit->menuData->inputButtonData = {{CAMERA_NAME, "Camera Name"}};
        unit->defaultData = std::make_shared<UnitDefault>();
        unit->defaultData->dataEntries = {{TOGGLE_CAMERA_SETTING, 0}};
    });
}
