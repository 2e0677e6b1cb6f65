/*
 * Shows the chosen head of a tube's end and aligns its mouths with the spline. Entering play
 * places the head again and, when a level is played, also clears any swelling left on the mouths.
 */
#include "game/gadgets/tubes/TubeEntranceUnit.h"

#include "Drumel.Common/GameEnums.h"
#include "Drumel.Common/GameLauncher.h"
#include "engine/core/GameObject.h"
#include "engine/spline/SplinePositioner.h"
#include "game/gadgets/tubes/TubeEntrance.h"

void TubeEntranceUnit::SetHeadStyle(int style) {
    // An index outside the list, such as -1, hides all the heads.
    for (std::size_t i = 0; i < visuals.size(); ++i)
        if (engine::GameObject* visual = visuals[i].Get())
            visual->SetActive(static_cast<int>(i) == style);
}

void TubeEntranceUnit::EnterPlayState() {
    SplineHeadUnit::EnterPlayState();
    Place();
    if (GameLauncher::GameMode == GameMode::PlayLevel)
        for (const auto& mouth : tubeEntrances)
            if (TubeEntrance* live = mouth.Get())
                live->ResetScale();
}

void TubeEntranceUnit::Place() {
    // The rebuild comes first because the positioner sets a rotation of its own, which
    // FaceOutwards then replaces.
    if (engine::SplinePositioner* place = positioner.Get())
        place->Rebuild();
    for (const auto& mouth : tubeEntrances)
        if (TubeEntrance* live = mouth.Get())
            live->FaceOutwards();
}
