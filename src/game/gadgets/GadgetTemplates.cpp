/*
 * Gathers the gadgets' template registrations behind one function and hands that function to
 * `UnitSettings`. `Install` passes on only the address of `RegisterAll` and registers no template
 * itself; the templates come when the registrar is called. `RegisterAll` then calls each listed
 * class, which describes its own object: `DialogUnit`, for example, gives `Template::Register` the
 * path "Units/Dialog", a name and a function that builds the components. No state is kept here
 * between the two steps.
 */
#include "game/gadgets/GadgetTemplates.h"

#include "Vesk.LD.Runtime/model/UnitSettings.h"
#include "game/gadgets/BinaryCrateButtonUnit.h"
#include "game/gadgets/BinaryCrateUnit.h"
#include "game/gadgets/CrateUnit.h"
#include "game/gadgets/DialogUnit.h"
#include "game/gadgets/GeneralTriggerAreaUnit.h"
#include "game/gadgets/InteractiveTriggerUnit.h"
#include "game/gadgets/KeyOrbUnit.h"
#include "game/gadgets/KittyHoldSwitchUnit.h"
#include "game/gadgets/PlayerButtonUnit.h"
#include "game/gadgets/SceneEventTriggerUnit.h"
#include "game/gadgets/WeightSenseBoxUnit.h"
#include "game/gadgets/collectibles/CollectibleDeadZoneUnit.h"
#include "game/gadgets/collectibles/CollectibleUnit.h"
#include "game/gadgets/collectibles/UnlockableItemUnit.h"
#include "game/gadgets/droid/CopyCatForbitZone.h"
#include "game/gadgets/droid/DroidDeadZoneUnit.h"
#include "game/gadgets/droid/SwapDroidUnit.h"
#include "game/gadgets/exits/ExitPortalUnit.h"
#include "game/gadgets/exits/ExitSignUnit.h"
#include "game/gadgets/exits/LevelEntranceTubeUnit.h"
#include "game/gadgets/exits/RedPortalUnit.h"
#include "game/gadgets/exits/SpawnPortalManager.h"
#include "game/gadgets/gates/FollowCameraUnit.h"
#include "game/gadgets/gates/FollowPathUnit.h"
#include "game/gadgets/gates/GravityGroundRackUnit.h"
#include "game/gadgets/gates/GravityPointUnit.h"
#include "game/gadgets/gates/GravityZoneUnit.h"
#include "game/gadgets/gates/HiddenSectorUnit.h"
#include "game/gadgets/gates/MovingPlatformUnit.h"
#include "game/gadgets/gates/PosGateUnit.h"
#include "game/gadgets/gates/RotGateUnit.h"
#include "game/gadgets/gates/SealedGateUnit.h"
#include "game/gadgets/players/CopyCatUnit.h"
#include "game/gadgets/players/PlayerUnit.h"
#include "game/gadgets/players/ToastBodyUnit.h"
#include "game/gadgets/sensors/KittyLandingChallengeUnit.h"
#include "game/gadgets/sensors/SpeedySensorUnit.h"
#include "game/gadgets/sensors/TimerZoneUnit.h"
#include "game/gadgets/sensors/ToastJumpDistanceChallengeUnit.h"
#include "game/gadgets/sensors/ToastSensorUnit.h"
#include "game/gadgets/surfaces/BlankTileUnit.h"
#include "game/gadgets/surfaces/ButterPaddleUnit.h"
#include "game/gadgets/surfaces/CloudWallUnit.h"
#include "game/gadgets/surfaces/DamagableUnit.h"
#include "game/gadgets/surfaces/DeadlyObjectUnit.h"
#include "game/gadgets/surfaces/GlassUnit.h"
#include "game/gadgets/surfaces/JellyBlockUnit.h"
#include "game/gadgets/surfaces/PropUnit.h"
#include "game/gadgets/surfaces/ScracherUnit.h"
#include "game/gadgets/surfaces/ShadowBoxUnit.h"
#include "game/gadgets/toasters/ToastButtonUnit.h"
#include "game/gadgets/toasters/ToastFloatingSoulUnit.h"
#include "game/gadgets/toasters/ToastSlotButtonUnit.h"
#include "game/gadgets/toasters/ToastTrajectoryLdPreviewUnit.h"
#include "game/gadgets/toasters/ToastTrajectoryProbeUnit.h"
#include "game/gadgets/toasters/ToasterUnit.h"
#include "game/gadgets/toasters/WallPasserUnit.h"
#include "game/gadgets/tubes/PosTubeConnectorUnit.h"
#include "game/gadgets/tubes/RotTubeConnectorUnit.h"
#include "game/gadgets/tubes/SpeedyTubeConnectorUnit.h"
#include "game/gadgets/tubes/TubeUnit.h"

// A new gadget needs its header included above and its call added here, since nothing in this
// function discovers classes by itself. If a call is left out, the program still compiles, but
// this function no longer registers that gadget's path, and a catalogue entry naming it depends on
// some other registration. Because each class is named directly, the linker must also bring in its
// object file, which a static object that registers itself would not ensure from a static library.
void GadgetTemplates::RegisterAll() {
    // Here and at `ToastButtonUnit` the function is `RegisterTemplates`, in the plural; the other
    // classes use `RegisterTemplate`, so a line copied from a neighbour may need its name changed.
    PlayerButtonUnit::RegisterTemplates();
    CrateUnit::RegisterTemplate();
    BinaryCrateUnit::RegisterTemplate();
    BinaryCrateButtonUnit::RegisterTemplate();
    WeightSenseBoxUnit::RegisterTemplate();
    KeyOrbUnit::RegisterTemplate();
    KittyHoldSwitchUnit::RegisterTemplate();
    GeneralTriggerAreaUnit::RegisterTemplate();
    SceneEventTriggerUnit::RegisterTemplate();
    DialogUnit::RegisterTemplate();
    InteractiveTriggerUnit::RegisterTemplate();
    SpeedySensorUnit::RegisterTemplate();
    ToastSensorUnit::RegisterTemplate();
    KittyLandingChallengeUnit::RegisterTemplate();
    ToastJumpDistanceChallengeUnit::RegisterTemplate();
    TimerZoneUnit::RegisterTemplate();
    ExitPortalUnit::RegisterTemplate();
    RedPortalUnit::RegisterTemplate();
    ExitSignUnit::RegisterTemplate();
    LevelEntranceTubeUnit::RegisterTemplate();
    // This class and `CopyCatForbitZone` lack the `Unit` ending, so a search for that ending
    // misses two of the registrations.
    SpawnPortalManager::RegisterTemplate();
    // No header named after `PlayerZuriUnit` or `PlayerToastUnit` is included above; their
    // declarations arrive through another include. The same holds for `ToasterTriggerUnit` and
    // `ToastHoldButtonUnit`, so removing an include that seems unused can break these calls.
    PlayerZuriUnit::RegisterTemplate();
    PlayerToastUnit::RegisterTemplate();
    DeadlyObjectUnit::RegisterTemplate();
    DamagableUnit::RegisterTemplate();
    PropUnit::RegisterTemplate();
    JellyBlockUnit::RegisterTemplate();
    ButterPaddleUnit::RegisterTemplate();
    GlassUnit::RegisterTemplate();
    CloudWallUnit::RegisterTemplate();
    ScracherUnit::RegisterTemplate();
    ToasterUnit::RegisterTemplate();
    ToasterTriggerUnit::RegisterTemplate();
    ToastSlotButtonUnit::RegisterTemplate();
    ToastButtonUnit::RegisterTemplates();
    ToastHoldButtonUnit::RegisterTemplate();
    WallPasserUnit::RegisterTemplate();
    ToastTrajectoryProbeUnit::RegisterTemplate();
    ToastTrajectoryLdPreviewUnit::RegisterTemplate();
    ToastFloatingSoulUnit::RegisterTemplate();
    BlankTileUnit::RegisterTemplate();
    ShadowBoxUnit::RegisterTemplate();
    CopyCatUnit::RegisterTemplate();
    ToastBodyUnit::RegisterTemplate();
    PosGateUnit::RegisterTemplate();
    RotGateUnit::RegisterTemplate();
    SealedGateUnit::RegisterTemplate();
    MovingPlatformUnit::RegisterTemplate();
    HiddenSectorUnit::RegisterTemplate();
    GravityZoneUnit::RegisterTemplate();
    GravityPointUnit::RegisterTemplate();
    FollowPathUnit::RegisterTemplate();
    FollowCameraUnit::RegisterTemplate();
    GravityGroundRackUnit::RegisterTemplate();
    CollectibleUnit::RegisterTemplate();
    CollectibleDeadZoneUnit::RegisterTemplate();
    UnlockableItemUnit::RegisterTemplate();
    TubeUnit::RegisterTemplate();
    RotTubeConnectorUnit::RegisterTemplate();
    PosTubeConnectorUnit::RegisterTemplate();
    SpeedyTubeConnectorUnit::RegisterTemplate();
    SwapDroidUnit::RegisterTemplate();
    DroidDeadZoneUnit::RegisterTemplate();
    CopyCatForbitZone::RegisterTemplate();
}

// Has to run before the unit catalogue is built, because the registrar is called during that
// build. `RegisterAll` is static, so a plain function pointer is enough: there is no object to
// create or keep alive until the call comes.
void GadgetTemplates::Install() {
    UnitSettings::AddTemplateRegistrar(&GadgetTemplates::RegisterAll);
}
