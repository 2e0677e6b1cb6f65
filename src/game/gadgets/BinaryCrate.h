#pragma once
// A crate with a sub type ("positive" or "negetive") that only a binary-crate button of the same sub
// type accepts; the sub type shows as the material in one slot of its renderer.

#include "game/gadgets/CarriableObject.h"

#include <memory>
#include <string>

namespace engine {
class Material;
class Renderer;
} // namespace engine

class BinaryCrate : public CarriableObject {
public:
    static constexpr const char* POSITIVE = "positive";
    static constexpr const char* NEGETIVE = "negetive";

    engine::Ref<engine::Renderer> mainRenderer;
    std::shared_ptr<engine::Material> positiveMat;
    std::shared_ptr<engine::Material> negativeMat;
    int matIndex = 0;
    std::string subType = POSITIVE;
    // The vertical bar of the crate's sign: shown for "positive" only.
    engine::Ref<engine::GameObject> plusMark;

    // Another sub type changes nothing; the renderer's other slots are kept.
    void UpdateBySubType();
};
