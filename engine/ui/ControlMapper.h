#pragma once
// The input layer's own control-mapper screen: every button action of one map category in a list,
// each with what the keyboard and the first pad bind to it; clicking a row listens for 2 s for the
// next key or button of the controller in use and binds it in place of that controller's first
// binding (a time-out keeps the old one). The cancel action on a row, or Close, ends the screen and
// raises `closed`; whoever opened it destroys it.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputMapper.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

class ControlMapper : public Behaviour {
public:
    static constexpr float kRowHeight = 24;

    // The category whose button actions are listed.
    std::string category = "Playing";
    std::string title = "Controls";
    std::string closeText = "Close";

    // Builds the screen under `parent` (on a canvas), centred and active; its rows are made on first
    // enable.
    static ControlMapper* Build(GameObject* parent);

    void OnEnable() override;
    void OnDisable() override;
    // Ends listening and raises `closed` (once).
    void Close();
    // Starts listening for the action of row `index`.
    void Listen(size_t index);
    bool listening() const { return listeningRow_ >= 0; }
    // Whether a binding was changed since the screen opened.
    bool changed() const { return changed_; }
    const std::vector<std::string>& actionNames() const { return actionNames_; }
    // The row's binding text ("Space / a").
    std::string RowText(size_t index) const;

    input::Signal<> closed;

private:
    struct Row;
    void BuildRows();
    void Redraw();
    void EndListening();
    input::Controller* Target() const;

    std::vector<std::string> actionNames_;
    std::vector<Ref<GameObject>> rows_;
    std::vector<Ref<Text>> bindingLabels_;
    Ref<GameObject> selectedBefore_;
    std::unique_ptr<input::InputMapper> mapper_;
    int mappedId_ = 0;
    int stoppedId_ = 0;
    int listeningRow_ = -1;
    bool changed_ = false;
    bool closed_ = false;
};

// The cancel action on a row of the screen closes it.
class ControlMapperRow : public Behaviour, public CancelHandler {
public:
    Ref<ControlMapper> owner;
    size_t index = 0;
    void OnCancel(BaseEventData& data) override;
};

} // namespace engine::ui
