#pragma once
// Plays the levels of a cartridge one after another in the cart mode: started from the shelf or from
// a cart folder's (filtered) level list, moved on by finishing a level or by the console, and left by
// the exit button or by going past the last level, which brings the browse screen back.

#include "engine/async/Task.h"
#include "engine/core/Object.h"
#include "engine/events/EventListener.h"

#include <string>
#include <vector>

class LdToolControl;
class LdUiManager;

class CartPlayer : public engine::EventListener {
public:
    static constexpr const char* EMPTY_CART_NOTICE = "Cart is empty";

    engine::Ref<LdToolControl> ldTool;
    engine::Ref<LdUiManager> uiManager;
    // The running cart's levels in play order: a copy taken at the start, so that reading another
    // folder while the cart runs does not change what plays next.
    std::vector<std::string> levelNameList;
    int levelIndex = 0;

    // `folderPath` is the cart folder's full path.
    void OnCartPlay(std::string folderPath, int startLevelIdx);
    // The level names of the list's cells, in the list's order.
    void OnCartPlayWithFilter(std::vector<std::string> levelNames, int startLevelIdx);
    // Only in the cart mode: an index past the end ends the cart, a negative one plays the first.
    void PlayLevelByIndex(int newIndex);
    void OnPlayLastCartLevel() { PlayLevelByIndex(levelIndex - 1); }
    void OnPlayNextCartLevel() { PlayLevelByIndex(levelIndex + 1); }
    engine::Task<void> OnExitPlayLevel();
    void Update() override;

protected:
    const engine::ListenerTable& Listeners() const override;

private:
    // Starts the list at `levelIndex`, or nothing (with the notice) when it has no levels.
    void StartCart();
    void PlayByIndex();
    engine::Task<void> LevelFlow(std::string levelName);
};
