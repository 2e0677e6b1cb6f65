#pragma once
// The scene's floating-notice service: each new notice pops in at the origin, pushes the shown ones
// up, and fades by itself. The newest awake service replaces the older one. Notices for the level's
// designer (scene events, dialog steps) show only while the developer test holds; the player's
// notices always show.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

#include <optional>
#include <string>
#include <vector>

class DrawTextObject;

class TextNotification : public engine::Behaviour {
public:
    static constexpr const char* kNoticeTemplatePath = "UI/Draw Text Object";
    static constexpr float kNoticeWidth = 1100.0f;
    static constexpr float kNoticeHeight = 22.0f;
    static constexpr float kNoticeFontSize = 18.0f;
    // How far below the canvas's top edge a new notice shows.
    static constexpr float kStackTop = 150.0f;

    engine::Ref<engine::ObjectPool> pooler;
    engine::Color showColor{1, 1, 1, 1};
    float persistantTime = 3.0f;
    engine::Vector3 pushUpVec{0, 20, 0};
    static engine::Ref<TextNotification> instance;
    std::optional<std::vector<engine::Ref<DrawTextObject>>> textList;

    void Awake() override;
    void Init();
    // The scene's service, under its canvas, placed where the notices stack from.
    static TextNotification* CreateUnder(engine::Transform* canvas);
    // None without a service.
    static DrawTextObject* Show(const std::string& text);
    // A designer's notice: shown (and traced) as `Show` does only while the developer test holds,
    // else nothing happens at all.
    static DrawTextObject* ShowDeveloper(const std::string& text);
    // The developer test; the developer tools install theirs. Without one no designer's notice shows.
    using DeveloperTest = bool (*)();
    static void SetDeveloperTest(DeveloperTest test);
    static bool DeveloperNoticesShown();
    static DrawTextObject* NewDrawTextDesc();
    void PushUp();
    void ReturnPoolGo(DrawTextObject* notice);
    static void SetActive(bool shown);
    void TestString() { Show("hello zuri"); }

    // The notice template: a label on an object of its own.
    static void RegisterTemplate();
};
