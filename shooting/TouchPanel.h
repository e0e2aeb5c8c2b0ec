// The touch surface over the play field: takes one pointer at a time, moves the aim pad to the press
// point and forwards that pointer's press, drag and release to it. Switched on only while the player
// may shoot (InGameManager::TouchPadONOFF).
#pragma once

#include <cstdint>

#include "platform/Behaviour.h"
#include "platform/Vec2.h"
#include "platform/ui/PointerEvents.h"

namespace bb {

class Canvas;
class TouchPad;

class TouchPanel : public Behaviour,
                   public IPointerDownHandler,
                   public IDragHandler,
                   public IPointerUpHandler {
public:
    explicit TouchPanel(GameObject& owner) : Behaviour(owner) {}

    TouchPad* myTouchPad = nullptr;
    Canvas* rootCanvas = nullptr;
    static constexpr int32_t kNoPointer = -99;
    /// The pointer being followed; kNoPointer for none.
    int32_t pointerId = kNoPointer;

    void Awake() override;
    /// Switched off mid-gesture (a shot, a popup, the end of a run), the release never reaches us:
    /// drop the gesture so the next turn starts clean.
    void OnDisable() override;
    /// Drops the gesture in progress without a shot (switched off, or the game paused mid-drag).
    void CancelGesture();

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    Vec2 GetLocalPosition(Vec2 screenPos) const;
    void HidePad();
};

} // namespace bb
