/*
 * Keeps one part of the cat dressed in the current skin. Enabling, starting and a
 * PlayerSkinChanged event all lead to UpdateSkin, which compares the current settings' key with
 * skinKey, applies the piece that skinType asks for and dispatches PlayerSkinChangedEnd. Materials
 * and pictures are set on a renderer of the same object, while a model is instantiated from a
 * template, moved below the changer and handed to the PlayerAnimation above it, or else to a
 * KittyModelHolder. Missing assets skip the assignment, but the event still goes out.
 */
#include "game/characters/presentation/KittySkinChanger.h"

#include "Drumel.Common/GameEvent.h"
#include "DrumelRunTime/GameUtil.h"
#include "game/characters/presentation/KittyModel.h"
#include "game/characters/presentation/KittyModelHolder.h"
#include "game/characters/presentation/PlayerAnimation.h"
#include "game/services/PlayerSkinManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlayTrace.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/events/BusObserver.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

#include <fmt/format.h>

namespace {

// The trace shows which part took which skin.
const bool kFormatter =
    (engine::BusObserver::RegisterObjectFormatter<KittySkinChanger>([](const KittySkinChanger& changer) {
         return fmt::format("changer({},{},{})", engine::PlayTrace::Quote(changer.gameObject()->name),
                            engine::PlayTrace::Quote(changer.skinKey), KittySkinTypeName(changer.skinType));
     }),
     true);

// The named materials that exist; none when any is missing, so a half-found list never applies.
std::vector<std::shared_ptr<engine::Material>> Materials(const std::vector<std::string>& names) {
    std::vector<std::shared_ptr<engine::Material>> found;
    for (const std::string& name : names) {
        // One bad name empties the whole result; callers take an empty list as a reason to keep
        // the materials already on the renderer.
        if (name.empty() || !engine::Resources::Exists(name))
            return {};
        found.push_back(engine::Resources::Load<engine::Material>(name));
    }
    return found;
}

} // namespace

const char* KittySkinTypeName(KittySkinType type) {
    switch (type) {
    case KittySkinType::Main:
        return "Main";
    case KittySkinType::Tube:
        return "Tube";
    case KittySkinType::TubeConnector:
        return "TubeConnector";
    case KittySkinType::TrailSprite:
        return "TrailSprite";
    case KittySkinType::TubeHead:
        return "TubeHead";
    }
    // Reached only by a number cast to the enum that matches none of its values.
    return "?";
}

const engine::ListenerTable& KittySkinChanger::Listeners() const {
    static const engine::ListenerTable table{
        engine::On<&KittySkinChanger::UpdateSkin>("UpdateSkin", {GameEvent::PlayerSkinChanged}),
    };
    return table;
}

void KittySkinChanger::OnEnable() {
    (void)kFormatter;
    UpdateSkin();
}

void KittySkinChanger::Start() {
    // Does nothing when OnEnable has applied the key; it matters when no settings were available
    // at that time.
    UpdateSkin();
}

void KittySkinChanger::UpdateSkin() {
    const std::shared_ptr<KittySkinSettings> skin = PlayerSkinManager::GetCurrentKittySettings();
    if (!skin || skin->key == skinKey)
        return;
    // Stored before the build, so a skin whose assets are missing is not tried again on the next
    // call with the same key.
    skinKey = skin->key;
    if (clearChildrenOnChange)
        GameUtil::DestroyAllChildren(transform());
    switch (skinType) {
    case KittySkinType::Main:
        BuildMain(skin->mainKitty);
        break;
    case KittySkinType::Tube:
    case KittySkinType::TubeConnector:
        // Both tube parts share this path and differ only in the list they read.
        if (auto materials =
                Materials(skinType == KittySkinType::Tube ? skin->tubeKitty : skin->tubeConnectorKitty);
            !materials.empty())
            if (auto* renderer = GetComponent<engine::Renderer>())
                renderer->SetSharedMaterials(std::move(materials));
        break;
    case KittySkinType::TrailSprite:
        if (!skin->trailSprite.empty() && engine::Resources::Exists(skin->trailSprite))
            if (auto* sprite = GetComponent<engine::SpriteRenderer>())
                sprite->sprite = engine::Resources::Load<engine::Sprite>(skin->trailSprite);
        break;
    case KittySkinType::TubeHead:
        if (auto materials = Materials({skin->kittyHead}); !materials.empty())
            if (auto* renderer = GetComponent<engine::Renderer>())
                renderer->SetSharedMaterial(materials.front());
        break;
    }
    GameUtil::Dispatch(this, GameEvent::PlayerSkinChangedEnd, this);
}

void KittySkinChanger::BuildMain(const std::string& templatePath) {
    std::shared_ptr<engine::Template> source =
        templatePath.empty() ? nullptr : engine::Template::Load(templatePath);
    if (!source) {
        engine::Log::Warning("Kitty skin \"{}\": no model template \"{}\"; the present model stays", skinKey,
                             templatePath);
        return;
    }
    engine::GameObject* copy = engine::Instantiate(*source);
    KittyModel* model = copy->GetComponentInChildren<KittyModel>(true);
    if (!model) {
        engine::Log::Warning("Kitty skin \"{}\": the template \"{}\" holds no cat model", skinKey,
                             templatePath);
        engine::DestroyImmediate(copy);
        return;
    }
    model->AttachTo(transform());
    // The search starts at the changer, not the model, and a PlayerAnimation wins over a holder;
    // with neither, the model just stays below the changer.
    if (auto* presentation = GetComponentInParent<PlayerAnimation>(true))
        presentation->SetKittyModel(model);
    else if (auto* holder = GetComponentInParent<KittyModelHolder>(true))
        holder->SetKittyModel(model);
    // AttachTo has moved the model out, so this removes what is left of the copy. The model must
    // sit below the template's root, as one on the root itself would go too.
    engine::DestroyImmediate(copy);
}
