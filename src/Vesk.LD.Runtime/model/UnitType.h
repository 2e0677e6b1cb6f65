/*
 * Defines the unit kinds from one value list and sorts them with static tests. Most tests depend
 * on the number alone and work at any time; the two general trigger tests read the UnitSettings
 * tables and need InitSingleton first. The numbers are stored in level files and the names are
 * matched in the catalogue and icon atlas, so changing either breaks existing data.
 */
#pragma once
// The kind of every level unit, as stored in unit records and level files (catalogue base + index,
// the bases being multiples of 256), and the fixed rules on kinds.

#include "engine/events/EventEnum.h"

#include <cstdint>
#include <string>

// clang-format off
#define UNIT_TYPE_VALUES(X) \
    X(None, 0) \
    X(Wall, 256) X(Glass, 257) X(Scracher, 258) X(Platform, 259) \
    X(Player, 512) X(PlayerKitty, 513) X(PlayerToast, 514) X(PlayerZuri, 515) \
    X(Button, 768) X(KittyButton, 769) X(ToastButton, 770) X(BinaryCrateButton, 771) \
    X(ToastSlotButton, 772) X(GeneralHoldButton, 773) X(KittyHoldButton, 774) X(KittySwitchButton, 775) \
    X(ToastSwitchButton, 776) X(ToastHoldButton, 777) X(GeneralTriggerArea, 778) X(KittyHoldSwitch, 779) \
    X(Gate, 1024) X(PosGate, 1025) X(RotGate, 1026) X(SealedGate, 1027) X(CloudWall, 1028) \
    X(Tube, 1280) X(SplineHead, 1281) X(TubeBody, 1282) X(WireBody, 1283) X(RotTubeConnector, 1284) \
    X(LevelEntranceTube, 1285) X(PosTubeConnector, 1286) X(SpeedyTubeConnector, 1287) \
    X(DecorationBack, 1536) X(ShadowBox, 1537) X(GravityGroundRack, 1538) \
    X(Damagable, 1792) \
    X(Deadly, 2048) \
    X(Prop, 4096) X(Toaster, 4097) X(ToastSensor, 4098) X(ToastTrigger, 4099) X(GravityPoint, 4100) \
    X(WeightSenseBox, 4101) X(GravityZone, 4102) X(Crate, 4103) X(BinaryCrate, 4104) X(WallPasser, 4105) \
    X(MovingPlatform, 4106) X(ToastClone, 4107) X(BlankTile, 4108) X(PlayerCheckPoint, 4109) \
    X(ButterPaddle, 4110) X(Collectible, 4111) X(CollectibleDeadZone, 4112) \
    X(KittyLandingChallenge, 4113) X(ToastJumpDistanceChallenge, 4114) X(SpeedySensor, 4115) \
    X(ButterBlock, 4116) X(JellyBlock, 4117) X(ToastBody, 4118) X(CopyCat, 4119) X(SwapDroid, 4120) \
    X(DroidDeadZone, 4121) X(CopyCatForbitZone, 4122) X(KeyOrb, 4123) X(ToastCloneCheckPoint, 4124) \
    X(UnlockableItem, 4125) X(ToastFloatingSoul, 4126) \
    X(Misc, 4352) X(CameraBounds, 4353) X(LevelData, 4354) X(HiddenSector, 4355) X(FollowPath, 4356) \
    X(P2PPath, 4357) X(FollowCamera, 4358) X(ExitSign, 4359) X(Dialog, 4360) \
    X(ToolMisc, 4608) X(Note, 4609) X(TimerZone, 4610) X(ToastTrajectoryPreview, 4611) \
    X(KeyReference, 4612) X(ToastTrajectoryProbe, 4613) X(SceneEventTrigger, 4614) \
    X(InteractiveTrigger, 4615) X(HintSprite, 4616) \
    X(Exit, 7936) X(ExitPortal, 7937) X(RedPortal, 7938)
// clang-format on
ENGINE_ENUM(UnitType, UNIT_TYPE_VALUES)

struct UnitTypeExtensions {
    UnitTypeExtensions() = delete;

    // The first catalogue base c, in table order, with (type XOR c) < 32 compared unsigned; None when
    // no catalogue holds the type.
    static UnitType GetCatalog(UnitType type);
    // Covers the 32 values from the Wall base, the same span GetCatalog accepts, so Glass (257)
    // and Platform (259) count as walls.
    static bool IsWall(UnitType type) { return InRange(type, 256, 287); }
    // Takes in the base Player (512) and the values up to 543, named or not.
    static bool IsPlayer(UnitType type) { return InRange(type, 512, 543); }
    static bool IsSplineBody(UnitType type) {
        return type == UnitType::TubeBody || type == UnitType::WireBody;
    }
    // A fixed list that does not consult the catalogue, so it answers the same before the tables
    // are built.
    static bool IsKittyTriggerSource(UnitType type) {
        return type == UnitType::KittyHoldButton || type == UnitType::KittySwitchButton ||
               type == UnitType::KittyHoldSwitch;
    }
    // False for each kind until the tables are built, since the role is found from the template's
    // components.
    static bool IsTriggerSource(UnitType type);
    static bool IsTriggerTarget(UnitType type);
    // Keeps the whole player range and the LevelData unit from deletion; other values pass, None
    // and unnamed numbers included.
    static bool IsDeletable(UnitType type) { return !IsPlayer(type) && type != UnitType::LevelData; }
    // Follows IsDeletable, so a change to that rule changes merging too.
    static bool IsMergable(UnitType type) { return IsDeletable(type); }
    static bool ShouldLoadInContainer(UnitType type) { return type != UnitType::Note; }
    static bool HideInLevelAnalyzer(UnitType type);

    // The member's name ("PosGate"), or the number for a value without one.
    static std::string GetName(UnitType type);

private:
    // Both ends are inclusive, so a span of 32 kinds from 256 ends at 287.
    static bool InRange(UnitType type, int32_t lo, int32_t hi) {
        const auto v = static_cast<int32_t>(type);
        return v >= lo && v <= hi;
    }
};
