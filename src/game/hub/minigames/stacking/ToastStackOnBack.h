#pragma once
// A pile of template copies on an anchor, one `height` above the last for each `Add`.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <memory>

namespace engine {
struct Template;
class Transform;
} // namespace engine

class ToastStackOnBack : public engine::Behaviour {
public:
    float height = 0.5f;
    engine::Ref<engine::Transform> anchor;
    std::shared_ptr<engine::Template> source;
    engine::Ref<engine::Transform> root;
    int count = 1;

    void Add();
};
