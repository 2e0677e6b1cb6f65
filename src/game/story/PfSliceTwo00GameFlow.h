#pragma once
// The opening scene's flow: the toast may not jump until the cat has meowed four times after the
// scene asked for it ("start record meow"); the shaky floor's drop (or a skip) plays the transition
// video behind the loading screen, and a player reset returns to the title. Opened on its own (no
// launcher), the flow starts at once.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>
#include <vector>

class ToastCharacterFlipJump;
class TriggerTarget;
class VeInputManager;
namespace engine {
class GameObject;
}

class PfSliceTwo00GameFlow : public engine::EventListener {
public:
    static constexpr const char* FullName = "PfSliceTwo00GameFlow";
    static constexpr const char* kVideoScene = "Opening Video";
    static constexpr int kMeowsToJump = 4;

    std::string videoScene = kVideoScene;
    engine::Ref<engine::GameObject> canvasGO;
    std::vector<engine::Ref<engine::GameObject>> enableOnActivates;
    engine::Ref<ToastCharacterFlipJump> flipJump;
    engine::Ref<engine::GameObject> flipJumpPreview;
    bool recordMeow = false;
    int meowTime = 0;

    static void Register();

    void Start() override;

    void ActivateSceneFlow();
    void StartRecordMeow();
    void DisableToastJump();
    void PlayVideo();

    void OnKittyMeow();
    void OnSkipFirstScene();
    void OnResetPlayer();
    void OnTriggerTargetEvent(std::string eventName, TriggerTarget* target);

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    engine::Task<void> StartUp();
    void FindFlipJump();
    void ShowObjects();
};
