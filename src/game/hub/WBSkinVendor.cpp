/*
 * Supplies an empty event table, built once and shared by all instances.
 */
#include "game/hub/WBSkinVendor.h"

const engine::ListenerTable& WBSkinVendor::Listeners() const {
    static const engine::ListenerTable table{};
    return table;
}
