/*
 * Works out an element's layout on demand by walking up its chain of parents. Nothing is cached,
 * so every query sees the current anchors, pivots, positions and scales. Sizes and pivot points
 * are resolved against the parent, or against the canvas at the root; LocalToCanvas then carries a
 * point upward one parent at a time, and CanvasToLocal undoes the same steps from the root down.
 */
#include "platform/ui/RectTransform.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

namespace bb {

namespace {
/// A root rectangle's parent is the canvas: the stage's reference area.
Vec2 CanvasSize(const GameObject& object) {
    return object.engine().stage().canvasSize;
}
} // namespace

RectTransform* RectTransform::ParentRect() const {
    // A parent object without a RectTransform ends the chain: the element is then laid out against
    // the canvas, as a root is.
    GameObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::anchoredPosition() const {
    return gameObject().transform().localPosition().XY();
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    // The depth is read back first, so moving an element in the plane keeps its z.
    Vec3 lp = gameObject().transform().localPosition();
    gameObject().transform().SetLocalPosition(Vec3{p.x, p.y, lp.z});
}

Vec2 RectTransform::Size() const {
    RectTransform* parent = ParentRect();
    Vec2 parentSize = parent ? parent->Size() : CanvasSize(gameObject());
    // With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 0.5 *
    // 800 + 20 = 420.
    return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
}

Vec2 RectTransform::PivotInParent() const {
    // Parent space: origin at the parent's pivot (or the canvas's top left), unscaled.
    RectTransform* parent = ParentRect();
    Vec2 parentSize = parent ? parent->Size() : CanvasSize(gameObject());
    Vec2 parentMin = parent ? Vec2{-parent->pivot.x * parentSize.x, -parent->pivot.y * parentSize.y} : Vec2{};
    Vec2 anchorLo{parentMin.x + anchorMin.x * parentSize.x, parentMin.y + anchorMin.y * parentSize.y};
    Vec2 anchorHi{parentMin.x + anchorMax.x * parentSize.x, parentMin.y + anchorMax.y * parentSize.y};
    // A parent 200 wide with pivot 0.5 runs from -100 to 100; anchors 0 and 1 with pivot 0.25 put
    // the reference point at -50.
    Vec2 anchorRef{anchorLo.x + (anchorHi.x - anchorLo.x) * pivot.x,
                   anchorLo.y + (anchorHi.y - anchorLo.y) * pivot.y};
    return anchorRef + anchoredPosition();
}

Vec2 RectTransform::LocalToCanvas(Vec2 local) const {
    Vec3 s = gameObject().transform().localScale();
    Vec2 inParent = PivotInParent() + Vec2{local.x * s.x, local.y * s.y};
    RectTransform* parent = ParentRect();
    return parent ? parent->LocalToCanvas(inParent) : inParent;
}

bool RectTransform::CanvasToLocal(Vec2 canvas, Vec2& local) const {
    RectTransform* parent = ParentRect();
    Vec2 inParent = canvas;
    // The parent chain goes first, since this element's scale and pivot apply only to a point
    // already in its parent's space.
    if (parent && !parent->CanvasToLocal(canvas, inParent)) return false;
    Vec3 s = gameObject().transform().localScale();
    // A zero scale cannot be divided out; `local` is left unwritten.
    if (s.x == 0.0f || s.y == 0.0f) return false;
    Vec2 d = inParent - PivotInParent();
    local = {d.x / s.x, d.y / s.y};
    return true;
}

Rect RectTransform::CanvasRect() const {
    Vec2 size = Size();
    Vec2 a = LocalToCanvas({-pivot.x * size.x, -pivot.y * size.y});
    Vec2 b = LocalToCanvas({(1.0f - pivot.x) * size.x, (1.0f - pivot.y) * size.y});
    // A negative scale can swap the two corners, so they are sorted to keep width and height from
    // going negative.
    float x0 = a.x < b.x ? a.x : b.x;
    float y0 = a.y < b.y ? a.y : b.y;
    float x1 = a.x < b.x ? b.x : a.x;
    float y1 = a.y < b.y ? b.y : a.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {0, 0};
    SetAnchoredPosition({0, 0});
}

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 position, Vec2 pivotAt) {
    anchorMin = anchor;
    anchorMax = anchor;
    pivot = pivotAt;
    sizeDelta = size;
    SetAnchoredPosition(position);
}

} // namespace bb
