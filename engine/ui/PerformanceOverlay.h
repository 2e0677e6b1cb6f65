#pragma once
// The performance overlay: frames per second and frame time over the last second, the number of
// objects and the draw commands of the last frame, refreshed twice a second at the top right, on a
// canvas of its own that lives across scenes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine::ui {

class Text;

class PerformanceOverlay final : public Behaviour {
public:
    static constexpr const char* kTemplatePath = "Prefabs/Performance Overlay";
    static constexpr float kRefreshSeconds = 0.5f;

    Ref<Text> label;

    // Flips the overlay that exists, shown or not; else makes one from its template, shown.
    static void Toggle();
    static PerformanceOverlay* Find();
    // Registers the template under its path; `Toggle` does it before it makes one.
    static void RegisterTemplate();

    void Awake() override;
    void Update() override;

private:
    void Refresh();

    float since_ = 0;
    int frames_ = 0;
    float frameTime_ = 0;
};

} // namespace engine::ui
