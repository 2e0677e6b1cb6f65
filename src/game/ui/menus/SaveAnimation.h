#pragma once
// The save icon: one instance for the whole run, kept across scene loads; every completed save file
// write shows it for `disableDelay` seconds of unscaled time (a new save restarts the wait), cycling
// its sprites every `interval`.
#include "engine/events/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <memory>
#include <vector>

class SaveAnimation : public engine::EventListener {
public:
    engine::Ref<engine::GameObject> canvasGO;
    engine::Ref<engine::ui::Image> image;
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    float interval = 0.1f;
    float disableDelay = 1.5f;
    float lastTime = 0;
    float disableTime = 0;
    int index = 0;
    static engine::Ref<SaveAnimation> instance;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ShowSaveAnimation();

protected:
    const engine::ListenerTable& Listeners() const override;
    // Keeps listening while the icon's canvas is hidden between saves.
    bool ListenFromAwake() const override { return true; }
};
