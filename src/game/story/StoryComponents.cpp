/*
 * Connects story component types to level scenes: a type is declared with its builder and the key
 * references it needs, the builder reads checked fields and makes a root object, and look-ups
 * resolve key references in play. A map of declared types is filled by the registrations and read
 * when the content check runs, so a type must be declared by then to be checked. Bad fields travel
 * as FieldError from the readers to the wrapper that Declare puts around the builder, which logs
 * the error and drops that component.
 */
#include "game/story/StoryComponents.h"

#include "Vesk.LD.Runtime/model/KeyReferenceHolder.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "game/flow/level/LevelContainerFlow.h"
#include "game/flow/level/LevelSceneTable.h"
#include "game/story/MobileHackRestartTutorial.h"
#include "game/story/PfGameIntro.h"
#include "game/story/PfSliceTwo00GameFlow.h"
#include "game/story/PfSliceTwo00KnockDownableObject.h"
#include "game/story/PfSliceTwo00MeowRespond.h"
#include "game/story/PfSliceTwo00PlatformLoader.h"
#include "game/story/PfSliceTwo00ShakyFloor.h"
#include "game/story/PfSliceTwo02ToasterTutorial.h"
#include "game/story/PfSlideOne05ToastLocker.h"
#include "game/story/PfTutorialZizeri.h"
#include "game/story/PfUnlockZizeri.h"
#include "game/story/w03/W03Story.h"
#include "game/story/w04/W04Story.h"
#include "game/story/w05/W05Story.h"

#include <fmt/format.h>

#include <cmath>
#include <map>
#include <set>

namespace StoryComponents {

namespace {

// Type name to the key references its level must hold. As a function-local static it is built on
// first use, whatever the order in which other statics start.
std::map<std::string, std::vector<std::string>, std::less<>>& Declared() {
    static std::map<std::string, std::vector<std::string>, std::less<>> declared;
    return declared;
}

// Finite as the float it is kept in: 1e300 reads as a double but would be an infinite position.
bool FiniteNumber(const engine::save::Json& value) {
    return value.is_number() && std::isfinite(value.get<double>()) && std::isfinite(value.get<float>());
}

} // namespace

// Keeps a reference to the JSON, which must outlive this object. The path serves the error texts
// alone and stays empty when the context has no source.
Fields::Fields(const engine::save::Json& fields, const LevelScene::Context& context) : fields_(fields) {
    if (context.source)
        file_ = (context.source->levelFile.parent_path() / "scene.json").string();
}

// Also false when the entry is not a JSON object, so the readers then give their fallbacks instead
// of failing.
bool Fields::Has(const char* name) const {
    return fields_.is_object() && fields_.contains(name);
}

void Fields::Fail(const char* name, std::string_view why) const {
    throw FieldError(fmt::format("\"{}\" field \"{}\": {}", file_, name, why));
}

std::string Fields::Text(const char* name, std::string fallback) const {
    if (!Has(name))
        return fallback;
    const auto& value = fields_.at(name);
    if (!value.is_string())
        Fail(name, "not a text");
    return value.get<std::string>();
}

float Fields::Number(const char* name, float fallback, float min, float max) const {
    if (!Has(name))
        return fallback;
    const auto& value = fields_.at(name);
    if (!FiniteNumber(value))
        Fail(name, "not a finite number");
    // The range is tested on the double, before rounding, and both ends are allowed: with a
    // maximum of 3600, 3600 passes, while 3600.00001 is refused although it would round to 3600 as
    // a float.
    const double read = value.get<double>();
    if (read < min || read > max)
        Fail(name, fmt::format("{} is outside {}..{}", read, min, max));
    return static_cast<float>(read);
}

float Fields::Seconds(const char* name, float fallback) const {
    return Number(name, fallback, 0, 3600);
}

std::vector<float> Fields::SecondsList(const char* name, std::vector<float> fallback) const {
    if (!Has(name))
        return fallback;
    const auto& value = fields_.at(name);
    // An empty list is accepted and gives an empty result, not the fallback; a single bad item
    // refuses the whole list.
    if (!value.is_array() || value.size() > 256)
        Fail(name, "not a list of at most 256 times");
    std::vector<float> times;
    for (const auto& item : value) {
        if (!FiniteNumber(item) || item.get<double>() < 0 || item.get<double>() > 3600)
            Fail(name, "a time is not a number of seconds from 0 to 3600");
        times.push_back(item.get<float>());
    }
    return times;
}

engine::Vector2 Fields::Point(const char* name, engine::Vector2 fallback) const {
    if (!Has(name))
        return fallback;
    const auto& value = fields_.at(name);
    if (!value.is_array() || value.size() != 2 || !FiniteNumber(value[0]) || !FiniteNumber(value[1]))
        Fail(name, "not a point of two finite numbers");
    return {value[0].get<float>(), value[1].get<float>()};
}

engine::Vector3 Fields::Vector(const char* name, engine::Vector3 fallback) const {
    if (!Has(name))
        return fallback;
    const auto& value = fields_.at(name);
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        Fail(name, "not a vector [x, y] or [x, y, z]");
    // The third part starts at 0, so [3, 4] gives (3, 4, 0). The limit of a million is inclusive
    // and holds for either sign.
    float parts[3] = {0, 0, 0};
    for (size_t i = 0; i < value.size(); ++i) {
        if (!FiniteNumber(value[i]) || std::fabs(value[i].get<double>()) > 1e6)
            Fail(name, "not a vector of finite numbers within a million");
        parts[i] = value[i].get<float>();
    }
    return {parts[0], parts[1], parts[2]};
}

engine::GameObject* CreateRoot(const LevelScene::Context& context, std::string name) {
    // The loader's object is preferred and the canvas comes second; with neither, the root is
    // created without a parent.
    engine::GameObject* anchor = nullptr;
    if (LevelSceneLoader* loader = context.loader.Get())
        anchor = loader->gameObject();
    else if (engine::GameObject* canvas = context.canvas.Get())
        anchor = canvas;
    engine::GameObject* root =
        engine::GameObject::Create(std::move(name), anchor ? anchor->transform() : nullptr);
    // Off its anchor it stays in the anchor's scene.
    if (anchor)
        root->transform()->SetParent(nullptr);
    return root;
}

void Declare(std::string type, std::vector<std::string> references, LevelScene::ComponentBuilder build) {
    // Declaring a type again replaces its earlier list of references.
    Declared()[type] = std::move(references);
    // The wrapper catches FieldError alone, so other exceptions from a builder pass on to whoever
    // called it. Objects made before the throw are not removed here, so a builder should read its
    // fields before it creates anything.
    LevelScene::RegisterComponent(type, [type, build = std::move(build)](LevelScene::Context& context,
                                                                         const engine::save::Json& fields) {
        try {
            build(context, fields);
        } catch (const FieldError& error) {
            engine::Log::Error("Level scene \"{}\": the component \"{}\" is left out: {}",
                               context.source ? context.source->name : std::string(), type, error.what());
        }
    });
}

void Register() {
    PfGameIntro::Register();
    PfSliceTwo00GameFlow::Register();
    PfSliceTwo00KnockDownableObject::Register();
    PfSliceTwo00MeowRespond::Register();
    PfSliceTwo00PlatformLoader::Register();
    PfSliceTwo00ShakyFloor::Register();
    PfSliceTwo02ToasterTutorial::Register();
    PfSlideOne05ToastLocker::Register();
    PfTutorialZizeri::Register();
    PfUnlockZizeri::Register();
    MobileHackRestartTutorial::Register();
    W03Story::Register();
    W04Story::Register();
    W05Story::Register();
    // Only registered at this point: the content root and the declared map are read when the check
    // runs.
    engine::ContentCheck::Register(
        "story", [](engine::ContentReport& report) { Check(LevelSceneTable::ContentRoot(), report); });
}

void Check(const std::filesystem::path& levels, engine::ContentReport& report) {
    for (const LevelScene::Source& source : LevelSceneTable::ScanFolder(levels).scenes) {
        // Points at the lists inside the declared map. Map nodes do not move, so the pointers hold
        // while the scene is checked.
        std::vector<std::pair<std::string, const std::vector<std::string>*>> wanted;
        for (const LevelSceneSettings::Component& component : source.settings.components)
            if (auto it = Declared().find(component.type); it != Declared().end())
                wanted.emplace_back(component.type, &it->second);
        if (wanted.empty())
            continue;
        std::shared_ptr<LevelData> level;
        std::string reason;
        // A read that throws ends as a missing level, so one bad file does not stop the scan of
        // the scenes after it.
        try {
            if (auto bytes = engine::save::ReadFileLimited(
                    source.levelFile, engine::save::SaveFile::kMaxFileSize, source.levelFile.string()))
                level = LevelData::ReadFile(*bytes, source.levelFile.string(), reason);
        } catch (const std::exception& error) {
            reason = error.what();
        }
        // An unreadable level is the level check's to report.
        if (!level)
            continue;
        std::set<std::string, std::less<>> keys;
        for (const UnitData& record : level->unitDataList)
            if (record.type == UnitType::KeyReference && record.stringDict)
                if (auto it = record.stringDict->find(KeyReferenceUnit::REFERENCE_KEY);
                    it != record.stringDict->end())
                    keys.insert(it->second);
        const std::string levelName =
            source.settings.levelKey.empty() ? source.name : source.settings.levelKey;
        // Works through the components as listed, so a type placed twice in a scene reports its
        // missing key twice.
        for (const auto& [type, references] : wanted)
            for (const std::string& key : *references)
                if (!keys.count(key))
                    report.AddProblem(
                        source.levelFile.string(), type,
                        fmt::format("the level \"{}\" has no key reference \"{}\"", levelName, key));
    }
}

KeyReferenceUnit* FindReference(std::string_view key, std::string_view owner) {
    // The first unit with the key wins; later units with the same key are not looked at.
    for (KeyReferenceUnit* unit : engine::GameObject::FindObjectsOfType<KeyReferenceUnit>(true))
        if (unit->referenceKey == key)
            return unit;
    engine::Log::Error("{}: the level \"{}\" has no key reference \"{}\"", owner,
                       LevelContainerFlow::LevelKey, key);
    return nullptr;
}

TriggerTarget* FirstTarget(std::string_view key, std::string_view owner) {
    KeyReferenceUnit* unit = FindReference(key, owner);
    if (!unit)
        return nullptr;
    KeyReferenceHolder* holder = unit->holder.Get();
    // This test guards the front() below. The first entry can still resolve to null, which is then
    // returned without an error, so callers must check the result.
    if (!holder || !holder->haveTarget()) {
        engine::Log::Error("{}: the key reference \"{}\" has no target", owner, key);
        return nullptr;
    }
    return holder->targets->front().Get();
}

} // namespace StoryComponents
