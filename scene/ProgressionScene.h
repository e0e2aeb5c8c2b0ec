// The progression screens of the "Game" scene: the game-over popup with its one-more offer, the
// ad-failure popup, the ending screen's contents and the home screen's row of upgrade buttons, all
// wired to the in-play display.
#pragma once

namespace bb {

class Engine;
class GameObject;
class InGameUIManager;

/// Builds under `canvas` (popups, on top of what is there), `homeUi` (the upgrade row) and
/// `endingUi` (scores and rewards) and hands every reference to `hud`.
void BuildProgression(Engine& engine, GameObject& canvas, GameObject& homeUi, GameObject& endingUi,
                      InGameUIManager& hud);

} // namespace bb
