/*
 * Keeps a spline follower at the chosen end of the path, facing along it at the stored speed, and
 * makes the child units ride it in play. The start choice arrives as a toggle and becomes
 * moveReverse, which UpdateFollowerNode turns into a direction and a position; spline updates,
 * play and reset each place the follower again. Play hangs the children under the follower's node
 * and changes the layer of their walls, and ResetState undoes both. visualObjects holds the two
 * head markers first and the dots after them, an order UpdateSpline relies on.
 */
#include "game/gadgets/gates/FollowPathUnit.h"

#include "Vesk.LD.Runtime/model/UnitNumberText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/PhysicsLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"

namespace {

constexpr engine::Color kMarked{0.95f, 0.8f, 0.3f, 1};
constexpr engine::Color kPlain{0.6f, 0.6f, 0.6f, 1};
constexpr int kDots = 12;

void Mark(const engine::Ref<SplineHeadUnit>& head, bool marked) {
    if (SplineHeadUnit* live = head.Get())
        if (auto* look = live->GetComponentInChildren<engine::SpriteRenderer>(true))
            look->color = marked ? kMarked : kPlain;
}

} // namespace

void FollowPathUnit::SetToggleStateData(const std::string& key, int toggleIndex) {
    SplineBaseUnit::SetToggleStateData(key, toggleIndex);
    if (key != TOGGLE_HEAD_POS)
        return;
    // Index 1 starts from the tail and any other from the head. Only the flag and the marker
    // colours change here; the follower stays where it is until UpdateFollowerNode runs.
    moveReverse = toggleIndex == 1;
    Mark(headUnits[0], !moveReverse);
    Mark(headUnits[1], moveReverse);
}

void FollowPathUnit::SwitchHeadAndTailVisual() {
    // Flips between the two ends: (0 + 1) % 2 gives 1, and (1 + 1) % 2 gives 0. The follower is
    // placed afterwards because its placement reads moveReverse, which the toggle sets.
    ToggleState(TOGGLE_HEAD_POS, (GetToggleState(std::string(TOGGLE_HEAD_POS)) + 1) % 2);
    UpdateFollowerNode();
}

void FollowPathUnit::UpdateFollowerNode() {
    FollowPath* path = followPath.Get();
    engine::SplineFollower* follower = path ? path->follower.Get() : nullptr;
    if (!follower)
        return;
    // Forward starts at 0 with direction 1, reverse at 1 with direction -1. The jump to the start
    // is not travel, so StillMotion then takes the new place as the last position; without it the
    // jump would count as one very fast step.
    follower->SetDirection(moveReverse ? -1 : 1);
    follower->SetPercent(moveReverse ? 1 : 0);
    path->StillMotion();
}

void FollowPathUnit::InitStringsData(UnitData& record) {
    SplineBaseUnit::InitStringsData(record);
    if (!record.stringDict)
        record.stringDict = std::make_shared<UnitStringDict>();
    // Overwrites any speed the record already had with the follower's own, which is 2 on a unit
    // fresh from the template.
    record.stringDict->insert_or_assign(FOLLOW_SPEED, UnitNumberText::Format(speed()));
}

void FollowPathUnit::LoadStringsData() {
    SplineBaseUnit::LoadStringsData();
    FollowPath* path = followPath.Get();
    engine::SplineFollower* follower = path ? path->follower.Get() : nullptr;
    if (!follower)
        return;
    // A file's speed applies whatever it is, 0 included, as long as it is a number.
    if (auto value = UnitNumberText::ParseFloat(GetStringData(FOLLOW_SPEED)))
        follower->SetSpeed(*value);
}

// Answers for whatever key is asked and always holds a value, whereas SetProperty accepts only the
// speed.
std::optional<std::string> FollowPathUnit::GetProperty(const std::string& key) {
    return GetStringData(key);
}

void FollowPathUnit::SetProperty(const std::string& key, const std::string& value) {
    if (key != FOLLOW_SPEED)
        return;
    if (auto parsed = UnitNumberText::ParseFloat(value))
        SetSpeed(*parsed);
}

void FollowPathUnit::SetSpeed(float value) {
    // Written as a negation so that NaN is refused along with zero and negative speeds; a test for
    // value <= 0 would let NaN through.
    if (!(value > 0))
        return;
    if (FollowPath* path = followPath.Get())
        if (engine::SplineFollower* follower = path->follower.Get())
            follower->SetSpeed(value);
    // The stored text is the number formatted again, not what was typed.
    SetStringData(FOLLOW_SPEED, UnitNumberText::Format(value));
}

float FollowPathUnit::speed() const {
    const FollowPath* path = followPath.Get();
    const engine::SplineFollower* follower = path ? path->follower.Get() : nullptr;
    return follower ? follower->followSpeed : 0.0f;
}

engine::Transform* FollowPathUnit::lineRefNode() const {
    const SplineHeadUnit* head = headUnits[0].Get();
    // Without a live start head the line is taken from the unit itself, so the result is not null
    // for want of a head.
    return head ? head->transform() : transform();
}

void FollowPathUnit::UpdateSpline(const std::optional<std::vector<GridRect>>& tiles) {
    SplineBaseUnit::UpdateSpline(tiles);
    // The dotted line: evenly spaced dots along the path.
    engine::Spline* spline = splineCPU.Get();
    // The first two entries are the head markers, so dots begin at 2. With 12 dots, i = 2 gives 0
    // / 11 = 0 and i = 13 gives 11 / 11 = 1, which puts the outer dots exactly on the ends of the
    // path.
    for (size_t i = 2; i < visualObjects.size(); ++i)
        if (engine::GameObject* dot = visualObjects[i].Get(); dot && spline)
            dot->transform()->SetPosition(spline->EvaluatePosition(double(i - 2) / double(kDots - 1)));
    // The path may have changed under the follower, so it is put back on its start.
    UpdateFollowerNode();
}

void FollowPathUnit::ShowVisuals(bool shown) {
    for (const auto& ref : visualObjects)
        if (engine::GameObject* object = ref.Get())
            object->SetActive(shown);
}

void FollowPathUnit::EnterPlayState() {
    SplineBaseUnit::EnterPlayState();
    ShowVisuals(false);
    if (FollowPath* path = followPath.Get())
        path->Reset();
    // The node must be at its start before the children are hung under it, or the jump would drag
    // them along.
    UpdateFollowerNode();
    if (engine::Transform* node = followerNode.Get())
        SetChildrenToParent(node);
    SetChildrenRiding(true);
}

void FollowPathUnit::ResetState() {
    SplineBaseUnit::ResetState();
    ShowVisuals(true);
    if (FollowPath* path = followPath.Get())
        path->Reset();
    // Children still under the node return to the start with it, and only afterwards are they
    // handed back to their usual parent.
    UpdateFollowerNode();
    SetChildrenRiding(false);
    SetChildrenToParent(parentNode());
}

void FollowPathUnit::SetChildrenRiding(bool riding) {
    // A wall riding the follower is a moving platform while it rides: characters standing on it
    // are carried by the follower's motion instead of being left behind.
    using engine::phys2d::PhysicsLayers;
    const int from = riding ? PhysicsLayers::Platforms : PhysicsLayers::MovingPlatforms;
    const int to = riding ? PhysicsLayers::MovingPlatforms : PhysicsLayers::Platforms;
    // The way back goes through the recorded objects, not the children, so a wall that was on
    // MovingPlatforms before the ride keeps that layer. An object whose layer was changed during
    // the ride is left alone too.
    if (!riding) {
        for (const auto& ref : ridingColliders_)
            if (engine::GameObject* object = ref.Get(); object && object->layer() == from)
                object->SetLayer(to);
        ridingColliders_.clear();
        return;
    }
    ProcessChildren([&](Unit& child) {
        if (!UnitTypeExtensions::IsWall(child.type))
            return;
        for (auto* collider : child.GetComponentsInChildren<engine::phys2d::Collider2D>(true))
            if (engine::GameObject* object = collider->gameObject(); object->layer() == from) {
                // Once moved, the object no longer matches the layer looked for, so one with two
                // colliders is recorded a single time.
                object->SetLayer(to);
                ridingColliders_.emplace_back(object);
            }
    });
}

void FollowPathUnit::RegisterTemplate() {
    engine::Template::Register(kTemplatePath, "FollowPath", [](engine::GameObject& object) {
        auto* unit = object.AddComponent<FollowPathUnit>();
        unit->type = UnitType::FollowPath;
        unit->parentable = true;
        auto* spline = object.AddComponent<engine::Spline>();
        unit->splineCPU = spline;
        engine::GameObject* node = engine::GameObject::Create("Follower", object.transform());
        auto* follower = node->AddComponent<engine::SplineFollower>();
        follower->spline = spline;
        // The follower waits for Activate; until then it holds its place.
        follower->follow = false;
        follower->applyRotation = false;
        follower->followSpeed = 2;
        auto* motion = node->AddComponent<MovingMotion>();
        motion->placedByOwner = true;
        unit->followerNode = node->transform();
        auto* path = object.AddComponent<FollowPath>();
        path->follower = follower;
        path->motion = motion;
        unit->followPath = path;
        const char* names[] = {"Head", "Tail"};
        for (size_t end = 0; end < unit->headUnits.size(); ++end) {
            engine::GameObject* headObject = engine::GameObject::Create(names[end], object.transform());
            auto* head = headObject->AddComponent<SplineHeadUnit>();
            head->type = UnitType::SplineHead;
            head->dontSave = true;
            auto* positioner = headObject->AddComponent<engine::SplinePositioner>();
            positioner->spline = spline;
            // The loop index doubles as the position: 0 puts "Head" at the start of the spline and
            // 1 puts "Tail" at its end. The marker colours below match the default toggle, which
            // starts at the head.
            positioner->percent = double(end);
            head->positioner = positioner;
            engine::GameObject* marker = engine::GameObject::Create("Marker", headObject->transform());
            auto* look = marker->AddComponent<engine::SpriteRenderer>();
            look->size = {0.8f, 0.8f};
            look->color = end == 0 ? kMarked : kPlain;
            unit->headUnits[end] = head;
            unit->visualObjects.emplace_back(marker);
        }
        // Added after both markers, so that the dots begin at index 2 of visualObjects.
        for (int i = 0; i < kDots; ++i) {
            engine::GameObject* dot = engine::GameObject::Create("Dot", object.transform());
            auto* look = dot->AddComponent<engine::SpriteRenderer>();
            look->size = {0.15f, 0.15f};
            look->color = kPlain;
            unit->visualObjects.emplace_back(dot);
        }
        unit->menuData = std::make_shared<UnitMenuData>();
        unit->menuData->toggleButtonData = {{TOGGLE_HEAD_POS, "Start At", {"Head", "Tail"}}};
        unit->menuData->inputButtonData = {{FOLLOW_SPEED, "Follow Speed"}};
        unit->defaultData = std::make_shared<UnitDefault>();
        // The path runs from the centre of its first tile to the centre of its last.
        unit->defaultData->dataEntries = {
            {TOGGLE_HEAD_POS, 0}, {TOGGLE_HEAD_OFFSET, 1}, {TOGGLE_TAIL_OFFSET, 1}};
    });
}
