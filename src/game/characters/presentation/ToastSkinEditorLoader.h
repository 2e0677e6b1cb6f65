#pragma once
// A tool for building a new toast skin's models: it holds the finished model, the template the new
// one starts from and where its copies go, and takes the template's material as the in-control and
// out-of-control looks. It is not used while the game runs, and nothing in the game makes one.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <string_view>

namespace engine {
class GameObject;
class Material;
class Transform;
} // namespace engine

class ToastSkinEditorLoader : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> sourceTF;
    engine::Ref<engine::GameObject> sourcePrefab;
    engine::Vector3 generateOffset{0, 3, 0};
    engine::Vector3 deadOffset{0, 1, 0};
    std::shared_ptr<engine::Material> inControlMat;
    std::shared_ptr<engine::Material> outControlMat;
    int anchorIndex = 0;

    // Both looks become the shared material of the template's renderer; without a template or a
    // renderer on it they stay as they are, with one warning.
    void FindMats();
    // Kept for the editing environment's menu; they do nothing.
    void Load() {}
    void PinPrefabPath() {}

    // As `KittySkinEditorLoader::FindChildRecursively`.
    static engine::Transform* FindChildRecursively(engine::Transform* parent, std::string_view name);
};
