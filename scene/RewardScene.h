// The reward screens of the "Game" scene: the ball selection popup that a destroyed special box
// earns, with its dimmer and three offer cards, and the prompt that asks how to pay for the premium
// offer.
#pragma once

namespace bb {

class BallSelectPopupManaber;
class GameObject;

/// Builds both popups under `canvas` (drawn above what the canvas holds so far) and wires them to
/// `popup`. Both start hidden.
void BuildRewardScreens(GameObject& canvas, BallSelectPopupManaber& popup);

} // namespace bb
