// Reads and drives the progression screens of a running "Game" scene for the interface tests.
#pragma once

#include <string>

#include "support/GameHarness.h"

namespace bb {
class Text;
}

namespace bb::test {

/// Active in the hierarchy and not faded out: what the player can see.
bool Visible(GameHarness& game, const std::string& name);
/// The label on the object called `name`.
Text& LabelOf(GameHarness& game, const std::string& name);
float ScaleOf(GameHarness& game, const std::string& name);
/// Starts a run (without sound clips) and asks for rows as returned volleys do, aiming off as a
/// shot leaves it, until a box reaches the dead line.
void PlayToGameOver(GameHarness& game);

} // namespace bb::test
