#pragma once
// The level unit of a key orb: stores the orb's key tag ("key tag"), shows it as the orb's colour,
// resets the orb's host count on entering play and makes the orb collectable again on every reset.
// `ElectHosts` is the after-load step that makes the first orb with targets of each tag its host.

#include "Vesk.LD.Runtime/model/ITriggerSourceUnit.h"
#include "Vesk.LD.Runtime/model/Unit.h"
#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <vector>

class KeyOrb;
namespace engine {
class Disc;
}

class KeyOrbUnit : public Unit, public ITriggerSourceUnit {
public:
    static constexpr const char* TAG_INPUT = "key tag";

    engine::Ref<KeyOrb> keyOrb;
    engine::Ref<engine::Disc> look;

    ::TriggerSource* TriggerSource() override;
    int MaxTargetCount() const override { return -1; }
    Unit* unit() override { return this; }

    void SetTag(const std::string& key);
    void LoadStringsData() override;
    std::optional<std::string> GetProperty(const std::string& key) override;
    void SetProperty(const std::string& key, const std::string& value) override;
    void EnterPlayState() override;
    void ResetState() override;

    // Every orb a non-host; then, in unit order, the first orb of each tag with a target hosts it with
    // the tag's orb count. A tag without targets has no host.
    static void ElectHosts(const std::vector<KeyOrbUnit*>& orbs);
    // The same colour for the same tag in every run.
    static engine::Color TagColor(const std::string& key);
    static void RegisterTemplate();
};
