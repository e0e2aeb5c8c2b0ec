// The one scene of the game, "Game": every object, its place in the hierarchy and its settings.
#pragma once

namespace bb {

class Engine;

inline constexpr const char* kGameSceneName = "Game";

/// Options a test or a run gives the scene.
struct GameSceneOptions {
    /// Wipes the saved progress at start (scene setting of the saved-progress manager).
    bool initAllData = false;
    /// Shows the frame-time overlay from the start (hidden otherwise).
    bool showFrameTime = false;
};

/// Registers "Game" with the engine (call once per engine, then LoadScene). The engine keeps the
/// options with the scene: every load of it, the home button's reload included, builds with them.
void RegisterGameScene(Engine& engine, GameSceneOptions options = {});

} // namespace bb
