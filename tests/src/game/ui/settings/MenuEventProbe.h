/*
 * Turns menu events into lines of text, so that a test can compare a whole sequence in one check.
 * The bus reaches the handlers through the listener table, and each handler writes a short word
 * followed by its event's arguments, so a lost, extra or misplaced event gives a different list.
 */
#pragma once
// Hears the menu kit's events and keeps one line per event heard, in order.

#include "Drumel.Common/GameEvent.h"

#include "engine/events/EventListener.h"

#include <fmt/format.h>

#include <string>
#include <vector>

class MenuEventProbe final : public engine::EventListener {
public:
    // Not cleared here, so tests compare the full history or look at back() for the latest event.
    std::vector<std::string> heard;

    void OnYes(std::string key) { heard.push_back("yes " + key); }
    void OnNo(std::string key) { heard.push_back("no " + key); }
    void OnCancel(std::string key) { heard.push_back("cancel " + key); }
    void OnLanguageChanged() { heard.push_back("language"); }
    void OnResolution(int height) { heard.push_back(fmt::format("resolution {}", height)); }
    // fmt writes a bool as true or false, so a selected "Jump cell" gives "look Jump cell true".
    void OnSwappable(std::string name, bool selected) {
        heard.push_back(fmt::format("look {} {}", name, selected));
    }

protected:
    const engine::ListenerTable& Listeners() const override {
        static const engine::ListenerTable table{
            engine::On<&MenuEventProbe::OnYes>("OnYes", {GameEvent::ZuriConfirmDialogYes}),
            engine::On<&MenuEventProbe::OnNo>("OnNo", {GameEvent::ZuriConfirmDialogNo}),
            engine::On<&MenuEventProbe::OnCancel>("OnCancel", {GameEvent::ZuriConfirmDialogCancel}),
            engine::On<&MenuEventProbe::OnLanguageChanged>("OnLanguageChanged", {GameEvent::LanguageChanged}),
            engine::On<&MenuEventProbe::OnResolution>("OnResolution", {GameEvent::OnGameResolutionChanged}),
            engine::On<&MenuEventProbe::OnSwappable>("OnSwappable", {GameEvent::SwappableEventSelected}),
        };
        return table;
    }
};
