/*
 * Compares the phone check with `onMobile` at start and sets activity accordingly.
 */
#include "game/ui/settings/widgets/EnableOnPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"

void EnableOnPlatform::Start() {
    gameObject()->SetActive(engine::Application::isPhone() == onMobile);
}
