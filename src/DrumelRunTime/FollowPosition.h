#pragma once
// Keeps its own object trailing a target on the chosen axes, through the tween engine's follow tweens,
// from each enabling until cancelled.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

#include <cstdint>
#include <vector>

class FollowPosition : public engine::Behaviour {
public:
    static constexpr const char* FullName = "FollowPosition";

    enum class Type : uint8_t { Damp = 0, Linear = 1, Spring = 2, BounceOut = 3 };
    enum Property : uint8_t { None = 0, PositionX = 2, PositionY = 4, PositionZ = 8 };

    engine::Ref<engine::Transform> target;
    Property properties = None;
    Type followType = Type::Damp;
    bool local = false;
    float moveSpeed = 2.0f;
    float smoothTime = 0.2f;
    // Negative (−1) is no cap.
    float maxSpeed = -1.0f;
    float friction = 2.0f;
    float accelRate = 0.5f;
    float hitDamping = 0.9f;
    std::vector<int> tweens;

    bool isDampType() const { return followType == Type::Damp; }
    bool isLinearType() const { return followType == Type::Linear; }
    bool isSpringType() const { return followType == Type::Spring; }
    bool isBounceOutType() const { return followType == Type::BounceOut; }
    bool hasAllProperties() const { return (properties & kAll) == kAll; }

    // Disabling leaves the follows running; enabling again replaces them.
    void OnEnable() override { Follow(); }

    // Cancels the earlier follows, then follows the whole position when all three axes are chosen,
    // else each chosen axis in the order X, Y, Z.
    void Follow();
    void Cancel();
    // `property` is one axis, or all three for the whole position.
    void AddFollowTween(Property property);
    // None without a target.
    engine::Tween* GetFollowTween(Property property);

    // The speed cap the follow tweens get: +∞ for a negative setting.
    float effectiveMaxSpeed() const;

    static constexpr uint8_t kAll = PositionX | PositionY | PositionZ;
};
