#pragma once
// The per-frame state record of a player character: flags that hold for one frame, set in its early
// pass (before the abilities' early passes) and its late pass (before the abilities' late passes).

class ZuriCharacter;

class PlayerState {
public:
    explicit PlayerState(ZuriCharacter& character) : character_(&character) {}
    virtual ~PlayerState() = default;
    PlayerState(const PlayerState&) = delete;
    PlayerState& operator=(const PlayerState&) = delete;

    virtual void EarlyProcess() {}
    virtual void LateProcess() {}

    ZuriCharacter& character() const { return *character_; }

protected:
    // The record lives inside its character and dies with it.
    ZuriCharacter* character_;
};
