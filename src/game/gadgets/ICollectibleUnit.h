#pragma once
// What the level's flow asks of a collectible's unit when the level is left: whether it was taken.

class ICollectibleUnit {
public:
    virtual ~ICollectibleUnit() = default;
    virtual bool IsCollected() const = 0;
};
