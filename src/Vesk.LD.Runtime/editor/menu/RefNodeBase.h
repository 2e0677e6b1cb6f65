#pragma once
// What the unit edit menu's two link nodes share: the filled centre shown while the node holds a
// link, the delete cross shown while the pointer is over a linked node, the line from the node to the
// linked unit (one line per node, in the node kind's own key space), and the pointer gestures: a drag
// draws the line to the grid cursor and tells the tool loop, which decides the drop; a click on a
// linked node removes the link.

#include "Vesk.LD.Runtime/model/ShapeLine.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class GameObject;
}

class RefNodeBase : public engine::Behaviour,
                    public engine::ui::BeginDragHandler,
                    public engine::ui::DragHandler,
                    public engine::ui::EndDragHandler,
                    public engine::ui::PointerEnterHandler,
                    public engine::ui::PointerExitHandler,
                    public engine::ui::PointerClickHandler {
public:
    // Depth of the line in front of the level.
    static constexpr float lineZOffset = -20.0f;

    engine::Ref<engine::GameObject> fillCenter;
    engine::Ref<engine::GameObject> crossSp;
    engine::Vector3 drawStart;
    engine::Vector3 drawEnd;

    void Awake() override;
    void SetFillCenterEnable(bool on);
    void SetDeleteSpEnable(bool on);

    virtual bool hasTarget() const = 0;
    // The line and highlight as the link stands.
    virtual void UpdateLineDraw() = 0;
    // Removes the link, recording it first; nothing without one.
    virtual void DeleteTarget() = 0;
    // Takes back every line and highlight the node drew.
    virtual void Dispose() = 0;
    virtual ShapeLineKey lineKey() const = 0;

    // The world point under the node on the screen.
    engine::Vector3 NodeWorldPos() const;
    // One step of a drag: the line from the node to the grid cursor.
    void DragLine();
    void DrawLine() const;

    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;
    void OnPointerEnter(engine::ui::PointerEventData& data) override;
    void OnPointerExit(engine::ui::PointerEventData& data) override;
    void OnPointerClick(engine::ui::PointerEventData& data) override;

protected:
    // The drag-begin and drop events of the node's kind, with the node.
    virtual void SendDrag() = 0;
    virtual void SendDrop() = 0;
};
