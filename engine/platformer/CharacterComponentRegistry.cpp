/*
 * Keeps one table from class name to the functions that add, make, find and configure that class.
 * Both Add and Find first make sure the framework's classes are in it, so neither depends on
 * start-up order.
 */
#include "engine/platformer/CharacterComponentRegistry.h"

#include "engine/platformer/BodyController.h"
#include "engine/platformer/Character.h"
#include "engine/platformer/CharacterCrushDetection.h"
#include "engine/platformer/CharacterGravity.h"
#include "engine/platformer/CharacterHorizontalMovement.h"
#include "engine/platformer/CharacterJump.h"
#include "engine/platformer/CharacterLevelBounds.h"
#include "engine/platformer/Health.h"
#include "engine/render/Animator.h"

#include <map>

namespace engine::platformer {

namespace {

std::map<std::string, CharacterComponentRegistry::Entry, std::less<>>& Table() {
    // A function-local static is built on first call, so registrations made during static
    // initialisation find a live table.
    static std::map<std::string, CharacterComponentRegistry::Entry, std::less<>> table;
    return table;
}

// Before any other registration, so a later one of the same name replaces the framework's.
void RegisterFramework() {
    static bool done = false;
    if (done)
        return;
    // Set before the registrations because each Register goes through Add, which calls this
    // function again; set afterwards, it would recurse without end.
    done = true;
    {
        CharacterComponentRegistry::Register<BodyController>("BodyController");
        CharacterComponentRegistry::Register<Character>("Character");
        CharacterComponentRegistry::Register<CharacterHorizontalMovement>("CharacterHorizontalMovement");
        CharacterComponentRegistry::Register<CharacterJump>("CharacterJump");
        CharacterComponentRegistry::Register<CharacterGravity>("CharacterGravity");
        CharacterComponentRegistry::Register<CharacterCrushDetection>("CharacterCrushDetection");
        CharacterComponentRegistry::Register<CharacterLevelBounds>("CharacterLevelBounds");
        CharacterComponentRegistry::Register<Health>("Health");
        CharacterComponentRegistry::Register<Animator>("Animator");
    }
}

} // namespace

void CharacterComponentRegistry::Add(Entry entry) {
    RegisterFramework();
    // Copied first so that moving the entry into the table cannot empty the key, and the stored
    // entry keeps its name too.
    std::string name = entry.name;
    Table().insert_or_assign(std::move(name), std::move(entry));
}

const CharacterComponentRegistry::Entry* CharacterComponentRegistry::Find(std::string_view name) {
    RegisterFramework();
    auto it = Table().find(name);
    // The pointer stays valid as the table grows, since map nodes do not move.
    return it == Table().end() ? nullptr : &it->second;
}

} // namespace engine::platformer
