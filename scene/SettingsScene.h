// The settings popup with its gear button on the home screen, and the leaderboard manager.
#pragma once

namespace bb {

class Engine;
class GameObject;

/// Builds the popup over everything else on `canvas`, and the gear button on `homeUi`.
void BuildSettings(Engine& e, GameObject& canvas, GameObject& homeUi);
/// The object of the leaderboard manager; it starts the service when the scene starts.
void BuildRank(Engine& e);

} // namespace bb
