/*
 * Connects the game to the leaderboard service: Awake registers a completion handler and starts
 * initialization, and `subscribed_` records whether that handler is still registered. Completion
 * or destruction, whichever comes first, removes it.
 */
#include "shell/RankManager.h"

#include "platform/Engine.h"
#include "platform/services/Services.h"

namespace bb {

void RankManager::Awake() {
    Instance = this;
    Leaderboard& board = *engine().services().leaderboard;
    // Set before Initialize, since a completion arriving during that call would otherwise be
    // ignored.
    subscribed_ = true;
    board.SetInitializeCompleteHandler([this] {
        // The service makes this call, so this engine is made current first.
        EngineScope running(engine());
        LeaderboardInitializeComplete();
    });
    board.Initialize(/*cloudSave=*/false, /*autoSignIn=*/true, /*autoCloudLoad=*/true);
}

void RankManager::OnDestroy() {
    // The service must not call into a manager that is gone.
    if (subscribed_) engine().services().leaderboard->SetInitializeCompleteHandler(nullptr);
    subscribed_ = false;
}

void RankManager::LeaderboardInitializeComplete() {
    if (!subscribed_) return;
    subscribed_ = false;
    engine().services().leaderboard->SetInitializeCompleteHandler(nullptr);
    Log().Warning("Initilized");
}

void RankManager::UploadScore(int32_t _score) {
    Services& services = engine().services();
    services.leaderboard->SubmitScore(services.settings.leaderboardId, _score, nullptr);
}

} // namespace bb
