/*
 * Creates a control-mapper screen, from the template or from the input layer's builder, and
 * follows it until its closed signal comes back. controllerMapper ties the steps together: while
 * it is set OpenMapper does nothing, and the close handler and OnDestroy find the screen to
 * destroy through it.
 */
#include "game/ui/keybinding/VeInputMapper.h"

#include "Vesk.LD.Runtime/editor/LdToolUpdateLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"

VeInputMapper* VeInputMapper::FindInLoadedScenes() {
    return engine::GameObject::FindObjectOfType<VeInputMapper>();
}

void VeInputMapper::OpenMapper() {
    if (isOpen())
        return;
    engine::ui::ControlMapper* screen = nullptr;
    if (mapperTemplate) {
        engine::GameObject* object = engine::Instantiate(*mapperTemplate, transform());
        screen = object ? object->GetComponent<engine::ui::ControlMapper>() : nullptr;
        if (!screen) {
            engine::Log::Error("Input mapper: the template \"{}\" holds no control-mapper screen",
                               mapperTemplate->name);
            // The copy is of no use without the screen component, so it goes before anything is
            // stored or paused.
            if (object)
                engine::Object::Destroy(object);
            return;
        }
    } else {
        screen = engine::ui::ControlMapper::Build(gameObject());
    }
    controllerMapper = screen;
    // The handler holds a reference, so a closing that comes after this component is gone does
    // nothing.
    engine::Ref<VeInputMapper> self(this);
    screen->closed.Add([self] {
        if (VeInputMapper* opener = self.Get())
            opener->OnControlMapperClosed();
    });
    if (LdToolUpdateLoop* loop = updateLoop.Get()) {
        shouldResuemUpdateLoop = loop->isToolUpdating;
        if (shouldResuemUpdateLoop)
            loop->Pause();
    }
    engine::PlayTrace::Write("menu", "control mapper open");
}

void VeInputMapper::OnControlMapperClosed() {
    if (LdToolUpdateLoop* loop = updateLoop.Get(); loop && shouldResuemUpdateLoop)
        loop->Resume();
    shouldResuemUpdateLoop = false;
    bool changed = false;
    if (engine::ui::ControlMapper* screen = controllerMapper.Get()) {
        // Read before the screen is destroyed; a screen already gone counts as unchanged.
        changed = screen->changed();
        engine::Object::Destroy(screen->gameObject());
    }
    // Cleared before mapperClosed is raised, so a listener sees isOpen() as false and may open a
    // new screen.
    controllerMapper = nullptr;
    engine::PlayTrace::Write("menu", "control mapper close");
    mapperClosed.Raise(changed);
}

void VeInputMapper::OnDestroy() {
    if (engine::ui::ControlMapper* screen = controllerMapper.Get())
        engine::Object::Destroy(screen->gameObject());
}
