#pragma once
// The framework's character: a player id, an ordered list of abilities, the movement and condition
// state machines, a model that turns to its facing, an optional animator and the body controller on
// its object. Every frame it runs the abilities' passes in their cached order: early (input handling
// inside it), then, only while time runs, main and late, then the animators. A change of condition
// into Dead runs every ability's death hook once; the collider's trigger messages reach every ability,
// including those on child objects.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/ContactListener2D.h"
#include "engine/platformer/CharacterStates.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

namespace engine::platformer {

class BodyController;
class CharacterAbility;
class CharacterSettings;
class Health;
class InputManager;

class Character : public Behaviour, public phys2d::ContactListener2D {
public:
    static constexpr int ExecutionOrder = -50;
    enum class CharacterTypes { Player, AI };

    std::string PlayerID = "Player1";
    CharacterTypes CharacterType = CharacterTypes::Player;
    bool IsFacingRight = true;
    StateMachine<MovementStates> MovementState;
    StateMachine<CharacterConditions> ConditionState;
    // The object that shows the character; turned about y to face left or right.
    Ref<GameObject> CharacterModel;
    // Degrees per second towards the facing; 0 turns at once.
    float ModelRotationSpeed = 0;
    Ref<Animator> CharacterAnimator;
    Ref<Health> CharacterHealth;
    // Objects whose subtrees carry more abilities, in order.
    std::vector<Ref<GameObject>> AdditionalAbilityNodes;
    Ref<InputManager> LinkedInputManager;

    Character();

    void Awake() override;
    void Start() override;
    void Update() override;

    // PlayerID, CharacterType ("Player" or "AI"), IsFacingRight, ModelRotationSpeed, CharacterModel
    // and CharacterAnimator (references).
    virtual void Configure(CharacterSettings& settings);

    virtual void Initialization();
    // Own object's abilities in component order, then each node's subtree in node order; inactive
    // objects are left out. May run again at any time.
    virtual void CacheAbilities();
    // Links the scene's input manager of this PlayerID (none when there is none) and hands it on.
    virtual void AssignInputManager();
    virtual void SetInputManager(InputManager* manager);

    virtual void Freeze();
    virtual void UnFreeze();
    virtual void Disable();
    virtual void Reset();
    virtual void Flip();

    BodyController* controller() const;
    // The cached abilities that are alive, in order (including those a pass skips).
    std::vector<CharacterAbility*> abilities() const;
    // The first cached ability of that class.
    template <class T>
    T* FindAbility() const {
        for (const Ref<CharacterAbility>& ability : abilities_)
            if (auto* match = dynamic_cast<T*>(ability.Get()))
                return match;
        return nullptr;
    }
    Vector3 targetModelRotation() const { return targetModelRotation_; }

    void OnTriggerEnter2D(phys2d::Collider2D& other) override;
    void OnTriggerStay2D(phys2d::Collider2D& other) override;
    void OnTriggerExit2D(phys2d::Collider2D& other) override;

protected:
    virtual void EarlyProcessAbilities();
    virtual void ProcessAbilities();
    virtual void LateProcessAbilities();
    virtual void UpdateAnimators();
    virtual void RotateModel();
    // Runs on every change of the condition into Dead, whatever made it.
    virtual void OnDeath();

    // Whether the passes run this ability now: alive, enabled, on an active object and initialised.
    static bool Runs(const CharacterAbility* ability);
    template <class F>
    void ForEachRunning(F&& call) {
        for (size_t i = 0; i < abilities_.size(); ++i)
            if (CharacterAbility* ability = abilities_[i].Get(); ability && Runs(ability))
                call(*ability);
    }

    Ref<BodyController> controller_;
    std::vector<Ref<CharacterAbility>> abilities_;
    Vector3 targetModelRotation_;

private:
    CharacterConditions frozenFrom_ = CharacterConditions::Normal;
};

} // namespace engine::platformer
