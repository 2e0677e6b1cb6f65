/*
 * Runs a character's abilities as passes over one cached list and holds what they share: the state
 * machines, the input manager, the facing and the body controller. Initialization builds the list
 * before it links the input manager, because linking hands the manager to the abilities listed at
 * that moment. Update then drives the passes each frame, while death, reset, flip and trigger
 * messages reach the same list from outside the frame loop. List entries can die at any time, so
 * each walk checks them before use.
 */
#include "engine/platformer/Character.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platformer/BodyController.h"
#include "engine/platformer/CharacterAbility.h"
#include "engine/platformer/CharacterSettings.h"
#include "engine/platformer/Health.h"
#include "engine/platformer/InputManager.h"
#include "engine/render/Animator.h"

namespace engine::platformer {

Character::Character() {
    MovementState.CurrentState = MovementStates::Idle;
    MovementState.PreviousState = MovementStates::Idle;
    // Death hangs on the state machine rather than on a method of its own, so the code that
    // changes the condition need not call OnDeath itself. The callback captures this and must not
    // be carried over to another character.
    ConditionState.OnStateChange = [this](CharacterConditions, CharacterConditions current) {
        if (current == CharacterConditions::Dead)
            OnDeath();
    };
}

BodyController* Character::controller() const {
    return controller_.Get();
}

void Character::Configure(CharacterSettings& settings) {
    settings.Read("PlayerID", PlayerID);
    int type = int(CharacterType);
    // The choice is cast back to the enum, so the names must stand in its order: Player is 0, AI
    // is 1.
    if (settings.ReadChoice("CharacterType", type, {"Player", "AI"}))
        CharacterType = CharacterTypes(type);
    settings.Read("IsFacingRight", IsFacingRight);
    if (settings.Read("ModelRotationSpeed", ModelRotationSpeed))
        settings.Require("ModelRotationSpeed", ModelRotationSpeed >= 0, "must not be negative");
    settings.Read("CharacterModel", CharacterModel);
    settings.Read("CharacterAnimator", CharacterAnimator);
}

void Character::Awake() {
    Initialization();
}

void Character::Start() {
    // An input manager made after this character woke is linked before the first frame.
    if (!LinkedInputManager)
        AssignInputManager();
}

void Character::Initialization() {
    controller_ = GetComponent<BodyController>();
    // A health component assigned beforehand, perhaps on another object, is kept.
    if (!CharacterHealth)
        CharacterHealth = GetComponent<Health>();
    targetModelRotation_ = Vector3(0, IsFacingRight ? 0.0f : 180.0f, 0);
    CacheAbilities();
    AssignInputManager();
}

// The nodes must not overlap each other or contain the character's own object: an ability found
// twice is listed twice and runs twice in each pass. Rebuilding does not hand out the input
// manager, so call SetInputManager or AssignInputManager afterwards for newly listed abilities.
void Character::CacheAbilities() {
    abilities_.clear();
    for (CharacterAbility* ability : GetComponents<CharacterAbility>())
        abilities_.emplace_back(ability);
    for (const Ref<GameObject>& node : AdditionalAbilityNodes)
        if (GameObject* object = node.Get())
            for (CharacterAbility* ability : object->GetComponentsInChildren<CharacterAbility>(false))
                abilities_.emplace_back(ability);
}

void Character::AssignInputManager() {
    InputManager* found = nullptr;
    for (InputManager* manager : GameObject::FindObjectsOfType<InputManager>())
        if (manager->PlayerID == PlayerID) {
            found = manager;
            break;
        }
    // The first manager with a matching id wins. Without a match this passes null, which also
    // unlinks the previous manager from the abilities.
    SetInputManager(found);
}

void Character::SetInputManager(InputManager* manager) {
    LinkedInputManager = manager;
    // Disabled abilities get the manager too, so they have it when they are enabled later.
    for (const Ref<CharacterAbility>& ability : abilities_)
        if (CharacterAbility* live = ability.Get())
            live->SetInputManager(manager);
}

std::vector<CharacterAbility*> Character::abilities() const {
    std::vector<CharacterAbility*> result;
    for (const Ref<CharacterAbility>& ability : abilities_)
        if (CharacterAbility* live = ability.Get())
            result.push_back(live);
    return result;
}

bool Character::Runs(const CharacterAbility* ability) {
    return ability->enabled() && ability->gameObject()->activeInHierarchy() && ability->AbilityInitialized();
}

void Character::Update() {
    // Clears the speed left by the last move every frame while dead. It comes before the passes,
    // so an ability that still runs can set a force for the move that follows.
    if (ConditionState.CurrentState == CharacterConditions::Dead)
        if (BodyController* body = controller_.Get())
            body->SetForce(Vector2());
    EarlyProcessAbilities();
    // At time scale 0 the early pass and the animators still run, so input is handled during a
    // pause while the main and late passes stand still.
    if (Time::timeScale() != 0) {
        ProcessAbilities();
        LateProcessAbilities();
    }
    UpdateAnimators();
    RotateModel();
}

void Character::EarlyProcessAbilities() {
    ForEachRunning([](CharacterAbility& ability) { ability.EarlyProcessAbility(); });
}

void Character::ProcessAbilities() {
    ForEachRunning([](CharacterAbility& ability) { ability.ProcessAbility(); });
}

void Character::LateProcessAbilities() {
    ForEachRunning([](CharacterAbility& ability) { ability.LateProcessAbility(); });
}

void Character::UpdateAnimators() {
    ForEachRunning([](CharacterAbility& ability) { ability.UpdateAnimator(); });
}

// Writes the model's local rotation every frame, so a turn made elsewhere does not last. At 360
// degrees per second and a frame of 1/60 s the step is 6 degrees, and a half turn takes 30 frames.
void Character::RotateModel() {
    GameObject* model = CharacterModel.Get();
    if (!model)
        return;
    Transform* modelTransform = model->transform();
    const Quaternion target = Quaternion::Euler(targetModelRotation_);
    if (ModelRotationSpeed <= 0)
        modelTransform->SetLocalRotation(target);
    else
        modelTransform->SetLocalRotation(Quaternion::RotateTowards(modelTransform->localRotation(), target,
                                                                   ModelRotationSpeed * Time::deltaTime()));
}

// Does not use Runs: abilities that are disabled or on inactive objects get the hook as well,
// provided they are initialised. Walking by index keeps the loop valid if a hook rebuilds the
// list.
void Character::OnDeath() {
    for (size_t i = 0; i < abilities_.size(); ++i)
        if (CharacterAbility* ability = abilities_[i].Get(); ability && ability->AbilityInitialized())
            ability->OnDeath();
}

void Character::Freeze() {
    if (BodyController* body = controller_.Get()) {
        body->GravityActive(false);
        body->SetForce(Vector2());
    }
    // A second Freeze must not overwrite the saved condition, or UnFreeze would change from Frozen
    // back to Frozen and the character would never be released.
    if (ConditionState.CurrentState != CharacterConditions::Frozen)
        frozenFrom_ = ConditionState.CurrentState;
    ConditionState.ChangeState(CharacterConditions::Frozen);
}

void Character::UnFreeze() {
    if (BodyController* body = controller_.Get())
        body->GravityActive(true);
    // Restores the condition only if it is still Frozen, so a character that died in the meantime
    // stays Dead. Gravity comes back in either case.
    if (ConditionState.CurrentState == CharacterConditions::Frozen)
        ConditionState.ChangeState(frozenFrom_);
}

// Stops the passes and the body's moves, and switches off the first collider found on this object.
// The abilities' own enabled flags are untouched.
void Character::Disable() {
    SetEnabled(false);
    if (BodyController* body = controller_.Get())
        body->SetEnabled(false);
    if (auto* collider = GetComponent<phys2d::Collider2D>())
        collider->SetEnabled(false);
}

// Reaches disabled abilities as OnDeath does, but leaves the character's own condition, movement
// state and facing alone.
void Character::Reset() {
    for (size_t i = 0; i < abilities_.size(); ++i)
        if (CharacterAbility* ability = abilities_[i].Get(); ability && ability->AbilityInitialized())
            ability->ResetAbility();
}

void Character::Flip() {
    IsFacingRight = !IsFacingRight;
    // Set before the hooks, so abilities already see the new facing and target; the model itself
    // turns in the next RotateModel.
    targetModelRotation_ = Vector3(0, IsFacingRight ? 0.0f : 180.0f, 0);
    ForEachRunning([](CharacterAbility& ability) { ability.Flip(); });
}

// Only abilities that run at that moment get the message, so one enabled while a collider is
// inside can see its stay or exit without its enter.
void Character::OnTriggerEnter2D(phys2d::Collider2D& other) {
    ForEachRunning([&](CharacterAbility& ability) { ability.OnTriggerEnter2D(other); });
}

void Character::OnTriggerStay2D(phys2d::Collider2D& other) {
    ForEachRunning([&](CharacterAbility& ability) { ability.OnTriggerStay2D(other); });
}

void Character::OnTriggerExit2D(phys2d::Collider2D& other) {
    ForEachRunning([&](CharacterAbility& ability) { ability.OnTriggerExit2D(other); });
}

} // namespace engine::platformer
