// The one scene of the game, "Game": every object, its place in the hierarchy and its settings.
#pragma once

namespace bb {

class Engine;

inline constexpr const char* kGameSceneName = "Game";

/// Registers "Game" with the engine (call once per engine, then LoadScene).
void RegisterGameScene(Engine& engine);

/// Options a test or a run may set before the scene loads.
struct GameSceneOptions {
    /// Wipes the saved progress at start (scene setting of the saved-progress manager).
    bool initAllData = false;
    /// Shows the frame-time overlay from the start (hidden otherwise).
    bool showFrameTime = false;
};
void SetGameSceneOptions(GameSceneOptions options);

} // namespace bb
