#pragma once
// The last `time` seconds of its object's positions, drawn as a strip narrowing from `startWidth` to
// `endWidth`.

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

#include <deque>

namespace engine {

class TrailRenderer final : public Renderer {
public:
    float time = 5.0f;
    float startWidth = 1.0f;
    float endWidth = 0.0f;
    Color color = Color::white();
    bool emitting = true;

    void Clear() { points_.clear(); }
    int positionCount() const { return int(points_.size()); }

    void LateUpdate() override;
    void DrawWorld(RenderContext& context) override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    std::deque<Point> points_;
};

} // namespace engine
