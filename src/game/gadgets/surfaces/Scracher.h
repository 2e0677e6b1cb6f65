#pragma once
// One piece of a scratching strip: a head, a body or the mirrored head at the far end.

#include "engine/core/Component.h"

#include <string>

namespace engine {
class MeshRenderer;
}

class Scracher : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> meshFilter;
    std::string headMesh = "ScracherHead";
    std::string bodyMesh = "ScracherBody";

    void SetHead();
    void SetBody();
    void SetTail();

private:
    void Show(const std::string& mesh, float xScale);
};
