// The pause button of the play screen and the pause screen, on a canvas of its own over everything.
#pragma once

namespace bb {

class Engine;
class GameObject;

/// Builds the pause screen with its manager, and the pause button on `playUi`.
void BuildPause(Engine& e, GameObject& playUi);

} // namespace bb
