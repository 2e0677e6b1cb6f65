/*
 * Shows short notices through one scene-wide service. A call to the static Show moves the listed
 * notices up, takes a notice object from the pool, lists it, fills it in and starts its fade;
 * ReturnPoolGo later unlists and deactivates it. The list holds references that may go empty, so
 * each walk over it checks them. Awake has to run before Show can do anything, because it sets the
 * instance and the pool.
 */
#include "Vesk.LD.Runtime/model/TextNotification.h"

#include "DrumelRunTime/GameUtil.h"
#include "Vesk.LD.Runtime/model/DrawTextObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/StaticReset.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

engine::Ref<TextNotification> TextNotification::instance;

namespace {
// Constant-initialised, so an installation from another file's static start-up always sticks.
constinit TextNotification::DeveloperTest gDeveloperTest = nullptr;

// The comma expression registers the template during static start-up, then keeps the reset
// handler's result. The reset registers the template again, so that Awake can load it afterwards.
const bool kReset = (TextNotification::RegisterTemplate(), engine::StaticReset::Register([] {
                         TextNotification::instance = nullptr;
                         TextNotification::RegisterTemplate();
                     }));
} // namespace

void TextNotification::RegisterTemplate() {
    engine::Template::Register(kNoticeTemplatePath, "Draw Text Object", [](engine::GameObject& object) {
        // One line across the middle of the screen: the default 100-unit rect broke every notice
        // into a column of word pieces.
        auto* rect = object.AddComponent<engine::ui::RectTransform>();
        rect->sizeDelta = {kNoticeWidth, kNoticeHeight};
        auto* notice = object.AddComponent<DrawTextObject>();
        auto* label = object.AddComponent<engine::ui::Text>();
        label->fontSize = kNoticeFontSize;
        label->alignment = engine::TextAnchor::MiddleCenter;
        notice->mainLabel = label;
    });
}

void TextNotification::Awake() {
    (void)kReset;
    // The check against this keeps a service that is already the instance from destroying itself.
    if (TextNotification* older = instance.Get(); older && older != this)
        engine::Destroy(older);
    instance = this;
    Init();
    // A pool assigned beforehand is kept along with its own prefab; only a missing one is built
    // from the notice template.
    if (!pooler) {
        pooler = gameObject()->AddComponent<engine::ObjectPool>();
        pooler->prefab = engine::Template::Load(kNoticeTemplatePath);
    }
}

// Can be called repeatedly: an existing list keeps its entries. NewDrawTextDesc relies on this
// before it dereferences the list.
void TextNotification::Init() {
    if (!textList)
        textList.emplace();
}

TextNotification* TextNotification::CreateUnder(engine::Transform* canvas) {
    // The notices stack upwards from the upper part of the screen: across its middle they covered
    // the editor's grid cursor, the title's menu and the level where play goes on.
    engine::GameObject* object = engine::GameObject::Create("Notifications", canvas);
    auto* rect = object->AddComponent<engine::ui::RectTransform>();
    // Equal anchors and a zero size shrink the rect to a point at the top centre, so the negative
    // y offset is measured straight down from the canvas's top edge.
    rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
    rect->sizeDelta = {};
    rect->anchoredPosition = {0, -kStackTop};
    return object->AddComponent<TextNotification>();
}

DrawTextObject* TextNotification::Show(const std::string& text) {
    TextNotification* service = instance.Get();
    if (!service)
        return nullptr;
    engine::PlayTrace::Write("notice", engine::PlayTrace::Quote(text));
    // Runs before the new notice is listed, so that only earlier ones move. With the default step
    // of 20, after three calls the first notice has been moved twice, the second once and the
    // third not at all.
    service->PushUp();
    DrawTextObject* notice = NewDrawTextDesc();
    if (!notice)
        return nullptr;
    notice->PopSize();
    notice->SetColor(service->showColor);
    notice->SetText(text);
    GameUtil::Run(notice->FadeTask(service->persistantTime));
    return notice;
}

DrawTextObject* TextNotification::ShowDeveloper(const std::string& text) {
    return DeveloperNoticesShown() ? Show(text) : nullptr;
}

void TextNotification::SetDeveloperTest(DeveloperTest test) {
    gDeveloperTest = test;
}

bool TextNotification::DeveloperNoticesShown() {
    // The test is asked on each call, so a change in its answer takes effect with the next notice.
    return gDeveloperTest && gDeveloperTest();
}

DrawTextObject* TextNotification::NewDrawTextDesc() {
    TextNotification* service = instance.Get();
    if (!service || !service->pooler)
        return nullptr;
    engine::GameObject* object = service->pooler->Get(service->transform());
    DrawTextObject* notice = object ? object->GetComponent<DrawTextObject>() : nullptr;
    if (!notice)
        return nullptr;
    notice->Reset();
    notice->SetMother(service);
    service->Init();
    // A copy deactivated from outside comes back while still listed.
    auto& list = *service->textList;
    // A second entry for the same notice would make PushUp move it twice per new notice, 40 units
    // instead of 20.
    if (std::none_of(list.begin(), list.end(), [&](const auto& held) { return held.Get() == notice; }))
        list.emplace_back(notice);
    return notice;
}

void TextNotification::PushUp() {
    if (!textList)
        return;
    // Walks a copy, so a notice that leaves the list while being moved cannot invalidate the loop.
    const auto shown = *textList;
    for (const auto& notice : shown)
        if (DrawTextObject* live = notice.Get())
            live->MoveUp(pushUpVec);
}

void TextNotification::ReturnPoolGo(DrawTextObject* notice) {
    if (!notice)
        return;
    // Entries whose notice no longer exists are swept out in the same pass.
    if (textList)
        textList->erase(std::remove_if(textList->begin(), textList->end(),
                                       [&](const auto& held) { return !held || held.Get() == notice; }),
                        textList->end());
    notice->gameObject()->SetActive(false);
}

void TextNotification::SetActive(bool shown) {
    if (TextNotification* service = instance.Get())
        service->gameObject()->SetActive(shown);
}
