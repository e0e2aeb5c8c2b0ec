// Pointer press, drag and release as interface elements receive them.
//
// The event system finds the topmost element under a press and hands the press to the nearest
// element, itself or an ancestor, that implements the matching handler. Drag and release go to the
// elements that took the press, wherever the pointer is by then; a click goes to the pressed handler
// when the release is still over it.
#pragma once

#include "platform/Vec2.h"

namespace bb {

class GameObject;

struct PointerEventData {
    int pointerId = 0;
    /// Screen pixels, origin top left, y downward.
    Vec2 position;
    /// Where this pointer went down.
    Vec2 pressPosition;
    Vec2 delta;
    GameObject* pointerPress = nullptr;
    /// On a release: the system took the pointer away, the player did not let go.
    bool cancelled = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

} // namespace bb
