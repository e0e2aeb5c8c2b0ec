/*
 * Looks up scene objects by name for the interface tests and plays a run to its game over. The
 * readers share one lookup, which records a test failure for an unknown name.
 */
#include "ui/HudProbe.h"

#include <gtest/gtest.h>

#include "field/FieldProbe.h"
#include "platform/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "ui/InGameUIManager.h"

namespace bb::test {

namespace {

GameObject& Named(GameHarness& game, const std::string& name) {
    GameObject* go = game.engine().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return *go;
}

} // namespace

bool Visible(GameHarness& game, const std::string& name) {
    GameObject& go = Named(game, name);
    return go.activeInHierarchy() && GroupAlpha(go) > 0.0f;
}

Text& LabelOf(GameHarness& game, const std::string& name) {
    return *Named(game, name).GetComponent<Text>();
}

float ScaleOf(GameHarness& game, const std::string& name) {
    return Named(game, name).transform().localScale().x;
}

void PlayToGameOver(GameHarness& game) {
    StartRun(game);
    InGameUIManager* hud = InGameUIManager::Instance;
    // The cap of 15 rows ends the loop when no box gets down to the dead line, leaving the
    // assertion to report it.
    for (int rows = 0; rows < 15 && !hud->isGameOver; ++rows)
        RequestRow(game, true);
    ASSERT_TRUE(hud->isGameOver) << "no box reached the dead line";
}

} // namespace bb::test
