// Layout of an interface element on the canvas: anchors and pivot (0..1, from the top left), size,
// and the anchored position, which is the object's local position (canvas units, y downward).
// The transform's local scale scales the element and everything under it about its pivot.
#pragma once

#include "platform/Component.h"
#include "platform/Rect.h"
#include "platform/Vec2.h"

namespace bb {

class RectTransform : public Component {
public:
    explicit RectTransform(GameObject& owner) : Component(owner) {}

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    /// Size beyond what the anchors span (the whole size when both anchors are equal).
    Vec2 sizeDelta{100.0f, 100.0f};

    Vec2 anchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);

    /// Size before scaling, in the parent's units.
    Vec2 Size() const;
    /// The element's rectangle on the canvas, after every scale above it.
    Rect CanvasRect() const;
    /// Maps a point of the element's own space (relative to its pivot, unscaled) to the canvas.
    Vec2 LocalToCanvas(Vec2 local) const;
    /// The inverse; false when a scale on the way is zero.
    bool CanvasToLocal(Vec2 canvas, Vec2& local) const;

    /// Stretches over the whole parent.
    void Stretch();
    /// Anchors and pivot at one point of the parent, with a fixed size.
    void Place(Vec2 anchor, Vec2 size, Vec2 position = {}, Vec2 pivotAt = {0.5f, 0.5f});

private:
    RectTransform* ParentRect() const;
    /// This element's pivot point in the parent's own space.
    Vec2 PivotInParent() const;
};

} // namespace bb
