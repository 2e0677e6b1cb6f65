/*
 * Two macro lists pair each state name with a number and hand the pairs to ENGINE_ENUM, and a
 * small template holds a current and a previous value of such a type. A change made through
 * ChangeState keeps the two values in step and then calls the listener. The fields are public, and
 * a direct write to CurrentState does neither.
 */
#pragma once
// The character framework's state machines: the movement and condition values every ability agrees
// on, and a machine that remembers its previous state and tells a listener of each real change.

#include "engine/events/EventEnum.h"

#include <functional>

namespace engine::platformer {

// The numbers have gaps, so a value is not a position in the list: Crouching is fourth but has the
// value 5.
#define CHARACTER_MOVEMENT_STATES(X)                                                                         \
    X(Null, 0)                                                                                               \
    X(Idle, 1)                                                                                               \
    X(Walking, 2)                                                                                            \
    X(Crouching, 5)                                                                                          \
    X(Dashing, 7)                                                                                            \
    X(WallClinging, 9)                                                                                       \
    X(Dangling, 13)                                                                                          \
    X(Jumping, 14)                                                                                           \
    X(WallJumping, 17)                                                                                       \
    X(SwimmingIdle, 19)                                                                                      \
    X(LedgeHanging, 23)                                                                                      \
    X(Rolling, 25)
ENGINE_ENUM(MovementStates, CHARACTER_MOVEMENT_STATES)

#define CHARACTER_CONDITIONS(X)                                                                              \
    X(Normal, 0)                                                                                             \
    X(ControlledMovement, 1)                                                                                 \
    X(Frozen, 2)                                                                                             \
    X(Stunned, 3)                                                                                            \
    X(Dead, 4)
ENGINE_ENUM(CharacterConditions, CHARACTER_CONDITIONS)

template <class T>
class StateMachine {
public:
    using Listener = std::function<void(T previous, T current)>;

    // Value-initialised to zero, which is Null for movement and Normal for conditions.
    T CurrentState{};
    T PreviousState{};
    // Told after every change to another state; a change to the current state is no change.
    Listener OnStateChange;

    void ChangeState(T newState) {
        // Without this return, repeating a state would copy it into PreviousState and lose the
        // state to restore.
        if (newState == CurrentState)
            return;
        // Saved before the overwrite: Idle, then Walking, then Jumping leaves Walking here.
        PreviousState = CurrentState;
        CurrentState = newState;
        // Called last, so a listener that reads the machine sees both new values. A listener may
        // call ChangeState itself; that inner change completes before the outer call returns.
        if (OnStateChange)
            OnStateChange(PreviousState, CurrentState);
    }
    // The argument is passed by value, so it survives the overwrite of PreviousState. The two
    // states swap, and a second call swaps them back.
    void RestorePreviousState() { ChangeState(PreviousState); }
};

} // namespace engine::platformer
