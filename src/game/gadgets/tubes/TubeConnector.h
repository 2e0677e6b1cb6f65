#pragma once
// The junction of the cat's tube network: the cat arrives from a tube or walks in through a mouth,
// the gate opens and shows the open ways, and the move input chooses the next tube, the way out
// through a mouth, or a shake where the way is blocked. Wired to a trigger it turns a quarter or
// slides to its second position, which changes which tubes its mouths meet. While the cat is on its
// way out through a mouth, trigger motion waits until the cat is out.

#include "Drumel.Common/Direction.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "game/gadgets/tubes/ConnectorEntrance.h"
#include "game/gadgets/tubes/TubeConnectorAnimation.h"
#include "tween/TweenID.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class TubeEntrance;
class Vibrator;
namespace engine::phys2d {
class BoxCollider2D;
}

class TubeConnector : public TriggerTarget {
public:
    enum class Type { Rotation = 0, Position = 1 };

    static constexpr int kStyleCount = 5;
    static constexpr int enterFromConnectorCDFrame = 1;
    static constexpr float kArrivalSeconds = 0.14f;
    static constexpr float kPassSeconds = 0.2f;
    // Mouths shown per style, `entrances` index 0 to 3.
    static constexpr std::array<std::array<bool, 4>, kStyleCount> VisualStatesArray{{
        {true, true, true, true},
        {false, true, true, true},
        {true, false, false, true},
        {true, true, false, false},
        {true, false, false, false},
    }};

    engine::Ref<TubeConnectorAnimation> mainAnimation;
    engine::Ref<engine::phys2d::BoxCollider2D> testCollider;
    engine::Ref<Vibrator> vibrator;
    bool isSpeedy = false;
    std::vector<engine::Ref<ConnectorEntrance>> entrances;
    std::string sfxIdleStart = "Play_sfx_speedy_connector_kitty_idle";
    std::string sfxIdleEnd = "Stop_sfx_speedy_connector_kitty_idle";
    std::string speedRTPC = "speed";
    float speedRTPCMin = 0;
    float speedRTPCMax = 100;
    Type tweenType = Type::Rotation;
    engine::Vector3 toggleOffset{0, 10, 0};
    bool clockWise = true;
    bool checkParentPoseChanged = false;
    int style = 0;
    bool isTriggerOn = false;
    bool enterFromConnectorEntrance = false;
    int64_t rawAxisInputCD = 0;
    bool playingSFX = false;
    TweenID exitTween;

    // The style's mouth set; a style outside the table shows style 0.
    static const std::array<bool, 4>& MouthsOfStyle(int style);

    bool IsOpened() const { return isOpened_; }
    virtual bool IsStatic() const;
    bool GetCanEnterFromDirection(engine::Vector3 enterVector) const;
    Direction GetPosMotionDirection() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void EnterFromEntrance();
    virtual void EnterFromTube(Direction enterDirection);
    virtual void PostExitTubeConnector() {}
    virtual void Exit();
    void DispatchInput();
    // The open ways: a tube beyond the mouth, or no obstacle outside it.
    DirectionMask OpenWays() const;
    bool GetHaveDirection(Direction dir) const;
    TubeEntrance* FindExit(Direction dir) const;
    bool TestForObstacle(Direction dir) const;
    ConnectorEntrance* GetConnectorEntrance(Direction dir) const;
    void ExitTubeConnectorEntrance(Direction dir);
    void UpdateStyle();
    void Activate() override;
    void DeActivate() override;
    void Reset() override;
    void ShakeBody();
    void SetIdleSFX(bool play);
    void DebugPosArray() const;
    // Whether the delayed step of a way out through a mouth is still to come.
    bool IsExitPending() const { return exitPending_; }

private:
    bool IsFast() const;
    void OpenGate();
    void ChooseWay();
    void ApplyTriggerMotion(bool on);
    void RotationActivate(bool on);
    void PositionActivate(bool on);
    void HookPose(engine::Tween& tween);

    bool isOpened_ = false;
    bool exitPending_ = false;
    // The motion a trigger asked for while the cat was on its way out.
    std::optional<bool> waitingMotion_;
};
