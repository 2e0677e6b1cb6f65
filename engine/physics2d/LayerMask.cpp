// The layer names of LayerMask, read from the current engine's 2D physics settings (the shipped
// file when no engine runs).

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/PhysicsWorld2D.h"

namespace engine {

namespace {

const phys2d::Physics2DSettings& LayerTable() {
    if (Engine* engine = Engine::TryCurrent())
        return engine->GetModule<phys2d::PhysicsWorld2D>().settings();
    // Loaded once, on the first call made without an engine, and kept for later ones.
    static const phys2d::Physics2DSettings shipped = phys2d::Physics2DSettings::LoadShipped();
    return shipped;
}

// Serves both GetMask overloads, whose lists differ only in their string type.
template <class Names>
LayerMask MaskOf(const Names& names) {
    const phys2d::Physics2DSettings& table = LayerTable();
    LayerMask mask;
    for (const auto& name : names) {
        const int layer = table.LayerOf(name);
        // An unknown name is logged and adds no bit, while the other names still count. Names on
        // layers 0 and 3 add the bits 1 and 8.
        if (layer < 0)
            Log::Error("LayerMask.GetMask: no layer is named \"{}\"", std::string_view(name));
        else
            mask.value |= 1u << layer;
    }
    return mask;
}

} // namespace

int LayerMask::NameToLayer(std::string_view name) {
    return LayerTable().LayerOf(name);
}

std::string LayerMask::LayerToName(int layer) {
    // Numbers outside 0..31 give an empty name instead of reading past the table.
    if (layer < 0 || layer >= 32)
        return {};
    return LayerTable().layerNames[size_t(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    return MaskOf(names);
}

LayerMask LayerMask::GetMask(std::span<const std::string> names) {
    return MaskOf(names);
}

} // namespace engine
