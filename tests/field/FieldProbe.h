// Reads and arranges the box field of a running "Game" scene for the field's behaviour tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Vec3.h"
#include "support/GameHarness.h"

namespace bb {
class Transform;
}

namespace bb::test {

struct BoxView {
    Transform* t = nullptr;
    bool circle = false;
    int32_t hp = 0;
    bool isSpecial = false;
    bool isDouble = false;
    float x = 0.0f;
    float y = 0.0f;
};

/// The seven column centres as the game states them.
inline constexpr float kColumnX[7] = {-1.86f, -1.24f, -0.62f, 0.0f, 0.62f, 1.24f, 1.86f};

BoxView View(Transform* t);
/// Every box of the field list, in list order.
std::vector<BoxView> FieldBoxes();
bool TouchPanelOn();
/// How often an effect was asked for. Runs started with StartRun have no clips, so each request
/// logs a missing-clip line; a played-effects record is read too where the sound manager keeps one.
size_t SoundsPlayed(GameHarness& game, const std::string& name);

/// Boots without sound clips, presses play and waits until the player may aim.
void StartRun(GameHarness& game);
/// Asks for the next row as a returned volley does and waits until it is in place (or, after a
/// game over, for a second). `afterAShot` first switches aiming off, as releasing a shot does.
/// Returns the boxes the row added.
std::vector<BoxView> RequestRow(GameHarness& game, bool afterAShot = false);
/// Takes every box off the field at once, through the boxes' own silent removal.
void ClearFieldNow();
/// A square box set up as the spawner does, at `pos`, on the field list.
Transform* PlaceSquare(int32_t hp, bool isSpecial, bool isDouble, Vec3 pos);
Transform* PlaceCircle(int32_t hp, bool isDouble, Vec3 pos);

} // namespace bb::test
