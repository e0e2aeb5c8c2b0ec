// A scene wired wrong stops a checking build where the fault shows first, with the file and line
// of the code that relied on the wiring, instead of a press or a volley that silently does nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "shell/ObjectPoolManager.h"
#include "shooting/BallShootingManager.h"
#include "support/Checking.h"
#include "support/GameHarness.h"

namespace bb::test {
namespace {

class BrokenWiring : public DeathTest {};

// Each manager the first run needs, left out of a started scene: the play press reaches for it.
TEST_F(BrokenWiring, AManagerMissingWhenThePlayPressNeedsItStopsAtItsCaller) {
    BB_SKIP_UNLESS_CHECKING();
    struct Case {
        const char* manager;
        const char* stopsIn;
    } cases[] = {
        {"SoundManager", "ButtonInput"},
        {"InGameUIManager", "ButtonInput"},
        {"BoxSpawnManager", "InGameManager"},
        {"ObjectPoolManager", "BoxSpawnManager"},
    };
    for (const Case& c : cases) {
        GameHarness game;
        game.Boot();
        const std::string report = std::string(c.stopsIn) +
                                   "\\.cpp:[0-9]+: broken contract: a scene singleton was used before "
                                   "its object started .*" +
                                   c.manager;
        EXPECT_DEATH_IF_SUPPORTED(
            {
                game.engine().Destroy(game.engine().Find(c.manager));
                game.Click("btn_playFirst");
                game.RunSeconds(1.0);
            },
            report)
            << c.manager;
    }
}

// The volley's own contract: balls of known kinds, at least one, from pools that grow.
TEST_F(BrokenWiring, AVolleyOutsideItsContractStops) {
    BB_SKIP_UNLESS_CHECKING();
    GameHarness game;
    game.Boot();
    BallShootingManager& volley = *BallShootingManager::Instance;
    EXPECT_DEATH_IF_SUPPORTED(
        {
            volley.list_i_ballIndex.clear();
            volley.ShootingBall();
        },
        "broken contract: a volley was fired with no balls");
    EXPECT_DEATH_IF_SUPPORTED(
        {
            volley.list_i_ballIndex.assign(2, kBallNormal);
            volley.list_i_ballIndex[1] = kBallKindCount;
            volley.ShootingBall();
            game.RunSeconds(1.0);
        },
        "broken contract: the volley holds a number that is no ball kind");
    EXPECT_DEATH_IF_SUPPORTED(
        {
            ObjectPool* pool = ObjectPoolManager::Instance->normalBall;
            pool->SetCanGrow(false);
            while (pool->Take(Vec3{0.0f, -20.0f, 0.0f})) {
            }
            volley.list_i_ballIndex.assign(1, kBallNormal);
            volley.ShootingBall();
        },
        "broken contract: a ball pool that should grow gave no ball");
}

} // namespace
} // namespace bb::test
