/*
 * Builds four hidden arrow sprites under one root object and drives them from game events. A show
 * event stops any choice still running, moves the root to the junction and switches the arrows by
 * mask. A choice runs as a coroutine: it pulses the chosen arrow, then plays the vanish trigger
 * and deactivates the arrows. Its two waits have separate tokens, HIDE_TASK and CHOOSE_TASK, and
 * the pulse is held in arrowScaleTween, so a show and a disable deal with all three.
 */
#include "game/flow/screen/TubeKittyDirectionArrow3D.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/gadgets/GadgetLook.h"
#include "tween/TweenExt.h"

#include <fmt/format.h>

#include <optional>
#include <string>

TubeKittyDirectionArrow3D* TubeKittyDirectionArrow3D::Build() {
    engine::GameObject* root = engine::GameObject::Create("Tube Direction Arrows");
    auto* arrows = root->AddComponent<TubeKittyDirectionArrow3D>();
    const auto look = GadgetLook::PlainMaterial("Tube Direction Arrow", engine::Color(1, 0.85f, 0.3f, 1));
    const auto arrow = [&](const char* name, engine::Vector3 at) {
        engine::GameObject* object = engine::GameObject::Create(name, root->transform());
        // The offset is local to the root, so moving the root in OnShowInputDirections carries all
        // four arrows with it.
        object->transform()->SetLocalPosition(at);
        auto* sprite = object->AddComponent<engine::SpriteRenderer>();
        sprite->SetSharedMaterial(look);
        sprite->size = {0.4f, 0.4f};
        sprite->sortingOrder = 20;
        object->SetActive(false);
        return object->AddComponent<engine::Animator>();
    };
    arrows->animatorUp = arrow("Arrow Up", {0, 1.5f, -0.5f});
    arrows->animatorDown = arrow("Arrow Down", {0, -1.5f, -0.5f});
    arrows->animatorLeft = arrow("Arrow Left", {-1.5f, 0, -0.5f});
    arrows->animatorRight = arrow("Arrow Right", {1.5f, 0, -0.5f});
    return arrows;
}

const engine::ListenerTable& TubeKittyDirectionArrow3D::Listeners() const {
    using F = TubeKittyDirectionArrow3D;
    // Built on the first call and shared by all instances; it names member functions, not one
    // object.
    static const engine::ListenerTable table{
        engine::On<&F::OnShowInputDirections>("OnShowInputDirections", {GameEvent::ShowInputDirections}),
        engine::On<&F::OnHideInputDirections>("OnHideInputDirections",
                                              {GameEvent::HideInputDirections, GameEvent::RespawnPlayer}),
        engine::On<&F::OnChooseInputDirections>("OnChooseInputDirections",
                                                {GameEvent::ChooseInputDirections}),
    };
    return table;
}

std::array<engine::Animator*, 4> TubeKittyDirectionArrow3D::All() const {
    // An entry is null when its reference no longer yields an animator, so callers test each one
    // before use.
    return {animatorUp.Get(), animatorDown.Get(), animatorLeft.Get(), animatorRight.Get()};
}

void TubeKittyDirectionArrow3D::HideAll() {
    for (engine::Animator* arrow : All())
        if (arrow)
            arrow->gameObject()->SetActive(false);
}

engine::Animator* TubeKittyDirectionArrow3D::GetArrow(Direction direction) const {
    switch (direction) {
    case Direction::LEFT:
        return animatorLeft.Get();
    case Direction::UP:
        return animatorUp.Get();
    case Direction::DOWN:
        return animatorDown.Get();
    default:
        return animatorRight.Get();
    }
}

void TubeKittyDirectionArrow3D::SetArrows(DirectionMask mask) {
    const std::array<std::pair<engine::Animator*, Direction>, 4> arrows{
        {{animatorUp.Get(), Direction::UP},
         {animatorDown.Get(), Direction::DOWN},
         {animatorLeft.Get(), Direction::LEFT},
         {animatorRight.Get(), Direction::RIGHT}}};
    // The mask decides only which arrows are active. Turning the animator on and setting the scale
    // to one undo what an interrupted Choose may leave behind: a disabled animator and a partly
    // grown arrow.
    for (const auto& [arrow, direction] : arrows) {
        if (!arrow)
            continue;
        arrow->gameObject()->SetActive(DirectionExtention::Contain(mask, direction));
        arrow->SetTrigger(SHOWUP);
        arrow->SetEnabled(true);
        arrow->transform()->SetLocalScale(engine::Vector3::one());
    }
}

void TubeKittyDirectionArrow3D::OnShowInputDirections(engine::Vector3 worldPos, DirectionMask mask) {
    // The pulse must end before SetArrows resets the scales, or the tween could go on writing over
    // them.
    arrowScaleTween.SkipToEnd();
    // A wait left from the previous junction would otherwise run on to HideAll and take the new
    // arrows away.
    GameUtil::CancelToken(this, HIDE_TASK);
    GameUtil::CancelToken(this, CHOOSE_TASK);
    transform()->SetPosition(worldPos);
    SetArrows(mask);
}

void TubeKittyDirectionArrow3D::OnHideInputDirections() {
    HideAll();
}

void TubeKittyDirectionArrow3D::OnChooseInputDirections(Direction direction) {
    // The handler starts the coroutine and returns without waiting for it.
    GameUtil::Run(Choose(direction));
}

engine::Task<void> TubeKittyDirectionArrow3D::Choose(Direction direction) {
    engine::Animator* chosen = GetArrow(direction);
    for (engine::Animator* arrow : All())
        if (arrow && arrow != chosen)
            arrow->gameObject()->SetActive(false);
    if (!chosen)
        co_return;
    // The arrow may be destroyed during the wait below, so a reference is kept and asked again
    // instead of trusting the raw pointer.
    engine::Ref<engine::Animator> kept = chosen;
    chosen->gameObject()->SetActive(true);
    // The animator is off while the tween scales the arrow, so the two do not drive it together.
    chosen->SetEnabled(false);
    chosen->transform()->SetLocalScale(engine::Vector3::one());
    TweenExt::setTweenId(TweenExt::TweenScale(chosen->transform(), engine::Vector3::one() * 2, scaleUpTime)
                             .SetEase(engine::Easing::OutCubic)
                             .SetLoopPingPong(1),
                         arrowScaleTween);
    // The wait covers growing and shrinking: with scaleUpTime 0.3 that is 0.6 s, and Hide adds 0.4
    // s, so the arrow is gone about 1 s after the choice.
    co_await GameUtil::TaskDelay(this, scaleUpTime * 2, GameUtil::GetToken(this, CHOOSE_TASK));
    // Turned on again before Hide, which relies on the animator to play the vanish trigger.
    if (engine::Animator* arrow = kept.Get())
        arrow->SetEnabled(true);
    co_await Hide();
}

engine::Task<void> TubeKittyDirectionArrow3D::Hide() {
    for (engine::Animator* arrow : All())
        if (arrow)
            arrow->SetTrigger(VANISH);
    co_await GameUtil::TaskDelay(this, kVanishTime, GameUtil::GetToken(this, HIDE_TASK));
    HideAll();
}

void TubeKittyDirectionArrow3D::OnDisable() {
    HideAll();
    GameUtil::CancelToken(this, HIDE_TASK);
    GameUtil::CancelToken(this, CHOOSE_TASK);
    arrowScaleTween.SkipToEnd();
}

void TubeKittyDirectionArrow3D::TraceArrows() {
    // The watch holds a reference, not `this`, so it can find the component gone and return no
    // value.
    const engine::Ref<TubeKittyDirectionArrow3D> self(this);
    engine::PlayTrace::AddWatch(
        "arrows", engine::Ref<engine::Object>(self), [self]() -> std::optional<std::string> {
            const TubeKittyDirectionArrow3D* arrows = self.Get();
            if (!arrows)
                return std::nullopt;
            std::string text;
            const std::array<std::pair<const char*, engine::Animator*>, 4> named{
                {{"Up", arrows->animatorUp.Get()},
                 {"Down", arrows->animatorDown.Get()},
                 {"Left", arrows->animatorLeft.Get()},
                 {"Right", arrows->animatorRight.Get()}}};
            for (const auto& [name, arrow] : named) {
                if (!arrow || !arrow->gameObject()->activeSelf())
                    continue;
                std::string trigger = "off";
                if (arrow->enabled()) {
                    trigger = "-";
                    // Reads the log from the newest entry back and stops at the first trigger. The
                    // prefix is 11 characters long, so "SetTrigger ShowUp" gives "ShowUp"; with no
                    // trigger logged the "-" stays.
                    for (auto it = arrow->log().rbegin(); it != arrow->log().rend(); ++it)
                        if (it->starts_with("SetTrigger ")) {
                            trigger = it->substr(11);
                            break;
                        }
                }
                text += fmt::format("{}{} {} {}", text.empty() ? "" : " ", name,
                                    engine::PlayTrace::Number(arrow->transform()->localScale().x), trigger);
            }
            return text.empty() ? "none" : text;
        });
}
