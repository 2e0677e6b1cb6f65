/*
 * Gives story components a registry, a content check, a field reader and a target look-up as
 * members of one class. Registration keeps the needed keys in a map of its own, separate from the
 * one in StoryComponents, and passes the builder on unwrapped. Field errors therefore do not
 * throw: the reader returns the fallback, logs the first bad field and turns ok() false. A builder
 * has to ask ok() after its reads and before it makes anything.
 */
#include "game/story/StoryScene.h"

#include "Vesk.LD.Runtime/model/KeyReferenceHolder.h"
#include "Vesk.LD.Runtime/model/KeyReferenceUnit.h"
#include "Vesk.LD.Runtime/model/LayerGridManager.h"
#include "Vesk.LD.Runtime/model/LevelData.h"
#include "Vesk.LD.Runtime/model/TriggerTarget.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/Log.h"
#include "engine/save/AtomicFile.h"
#include "engine/save/SaveFile.h"
#include "game/flow/level/LevelSceneTable.h"

#include <cmath>
#include <map>

namespace {

std::map<std::string, std::vector<std::string>, std::less<>>& Declared() {
    static std::map<std::string, std::vector<std::string>, std::less<>> declared;
    return declared;
}

// Records without a string table or without the reference key are passed over. A key used twice
// appears twice, which does not matter to the membership search made on the list.
std::vector<std::string> ReferenceKeys(const LevelData& level) {
    std::vector<std::string> keys;
    for (const UnitData& record : level.unitDataList) {
        if (record.type != UnitType::KeyReference || !record.stringDict)
            continue;
        if (auto it = record.stringDict->find(KeyReferenceUnit::REFERENCE_KEY);
            it != record.stringDict->end())
            keys.push_back(it->second);
    }
    return keys;
}

} // namespace

void StoryScene::Register(const std::string& type, std::vector<std::string> references,
                          LevelScene::ComponentBuilder build) {
    Declared()[type] = std::move(references);
    LevelScene::RegisterComponent(type, std::move(build));
    // The callback holds no state: the content root and the needed keys are looked up when the
    // check runs, so types registered later are covered too.
    engine::ContentCheck::Register("story references", [](engine::ContentReport& report) {
        CheckReferences(LevelSceneTable::ContentRoot(), report);
    });
}

// An unknown type gives a shared empty list, so a reference can be returned and the check treats
// it like a type that needs nothing.
const std::vector<std::string>& StoryScene::References(const std::string& type) {
    static const std::vector<std::string> none;
    auto it = Declared().find(type);
    return it == Declared().end() ? none : it->second;
}

void StoryScene::CheckReferences(const std::filesystem::path& root, engine::ContentReport& report) {
    const LevelSceneTable::Scan scan = LevelSceneTable::ScanFolder(root);
    for (const LevelScene::Source& source : scan.scenes) {
        std::shared_ptr<LevelData> level;
        for (const LevelSceneSettings::Component& component : source.settings.components) {
            const std::vector<std::string>& needed = References(component.type);
            if (needed.empty())
                continue;
            // The level file is read at the first component that needs keys and kept for the
            // others of the same scene. When no level comes back, the break leaves this scene
            // without a problem added here and the scan goes on with the next.
            if (!level) {
                std::string reason;
                if (auto bytes = engine::save::ReadFileLimited(
                        source.levelFile, engine::save::SaveFile::kMaxFileSize, source.levelFile.string()))
                    level = LevelData::ReadFile(*bytes, source.levelFile.string(), reason);
                if (!level)
                    break;
            }
            const std::vector<std::string> present = ReferenceKeys(*level);
            for (const std::string& key : needed)
                if (std::find(present.begin(), present.end(), key) == present.end())
                    report.AddProblem(source.levelFile.string(),
                                      fmt::format("{} \"{}\"", component.type, key),
                                      "the level has no key reference of that key");
        }
    }
}

StoryScene::Fields::Fields(const LevelScene::Context& context, std::string type,
                           const engine::save::Json& json)
    : file_(context.source ? context.source->levelFile.parent_path().string() + "/scene.json" : "scene.json"),
      type_(std::move(type)), json_(json) {}

void StoryScene::Fields::Fail(const char* name, const char* reason) {
    // After the first bad field ok_ stays false, and later failures are silent.
    if (!ok_)
        return;
    ok_ = false;
    engine::Log::Error("{}: component \"{}\": field \"{}\" {}; the component is left out", file_, type_, name,
                       reason);
}

float StoryScene::Fields::Seconds(const char* name, float fallback) {
    auto it = json_.find(name);
    if (it == json_.end())
        return fallback;
    if (!it->is_number()) {
        Fail(name, "is not a number");
        return fallback;
    }
    const double value = it->get<double>();
    // Both ends are allowed, so 0 and 3600 pass; -0.5 gives the fallback and marks the component
    // as failed.
    if (!std::isfinite(value) || value < 0.0 || value > 3600.0) {
        Fail(name, "is not a time from 0 to 3600 s");
        return fallback;
    }
    return static_cast<float>(value);
}

engine::Vector3 StoryScene::Fields::Vector(const char* name, engine::Vector3 fallback) {
    auto it = json_.find(name);
    if (it == json_.end())
        return fallback;
    if (!it->is_array() || it->size() < 2 || it->size() > 3) {
        Fail(name, "is not a vector [x, y] or [x, y, z]");
        return fallback;
    }
    // The parts are gathered here first, so a bad third number gives the whole fallback and not a
    // mix; [1, 2] leaves z at 0.
    float parts[3] = {0, 0, 0};
    for (size_t i = 0; i < it->size(); ++i) {
        const auto& part = (*it)[i];
        if (!part.is_number() || !std::isfinite(part.get<double>()) || std::fabs(part.get<double>()) > 1e6) {
            Fail(name, "is not a vector of finite numbers");
            return fallback;
        }
        parts[i] = part.get<float>();
    }
    return {parts[0], parts[1], parts[2]};
}

std::string StoryScene::Fields::Text(const char* name, std::string fallback) {
    auto it = json_.find(name);
    if (it == json_.end())
        return fallback;
    if (!it->is_string()) {
        Fail(name, "is not a string");
        return fallback;
    }
    return it->get<std::string>();
}

TriggerTarget* StoryScene::FirstTarget(const LevelScene::Context& context, const std::string& type,
                                       const std::string& key) {
    // Without layers the search is skipped and the error below is logged.
    LayerGridManager* layers = context.layers.Get();
    if (layers)
        for (Unit* unit : layers->GetUnits(UnitType::KeyReference)) {
            auto* reference = dynamic_cast<KeyReferenceUnit*>(unit);
            if (!reference || reference->referenceKey != key)
                continue;
            const KeyReferenceHolder* holder = reference->holder.Get();
            if (holder && holder->haveTarget())
                if (TriggerTarget* target = holder->targets->front().Get())
                    return target;
            // The first unit with the key decides: when it has no usable target, a later unit with
            // the same key is not tried and the error follows.
            break;
        }
    engine::Log::Error("Level scene \"{}\": component \"{}\": no key reference \"{}\" with a target",
                       context.source ? context.source->name : std::string(), type, key);
    return nullptr;
}
