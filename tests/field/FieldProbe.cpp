/*
 * Drives a running game through its singletons so that tests can set up the box field and read it
 * back as plain values. A test calls StartRun first, since the other helpers use the instances it
 * brings up. It then empties or fills the field, asks for rows and compares the returned
 * snapshots. The field list is the shared state: placed boxes and new rows join it at the end, and
 * RequestRow relies on that order.
 */
#include "field/FieldProbe.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/InGameManager.h"
#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "field/CircleBoxObj.h"
#include "platform/GameObject.h"
#include "platform/ObjectPool.h"
#include "scene/StateDump.h"
#include "shell/ObjectPoolManager.h"
#include "ui/InGameUIManager.h"

namespace bb::test {

BoxView View(Transform* t) {
    // A transform with neither box component keeps the defaults, hp 0 and no flags, so it reads as
    // a spent square.
    BoxView v;
    v.t = t;
    v.x = t->position().x;
    v.y = t->position().y;
    if (auto* square = t->gameObject().GetComponent<BoxObj>()) {
        v.hp = square->i_hp;
        v.isSpecial = square->isSpecial;
        v.isDouble = square->isDouble;
    } else if (auto* circle = t->gameObject().GetComponent<CircleBoxObj>()) {
        v.circle = true;
        v.hp = circle->i_hp;
        v.isSpecial = circle->isSpecial;
        v.isDouble = circle->isDouble;
    }
    return v;
}

std::vector<BoxView> FieldBoxes() {
    // The views are copies: x, y and hp stay as they were at the call, while t still points at the
    // live box.
    std::vector<BoxView> out;
    for (Transform* t : BoxSpawnManager::Instance->list_trBox)
        out.push_back(View(t));
    return out;
}

bool TouchPanelOn() {
    return InGameManager::Instance->touchPanel->activeInHierarchy();
}

size_t SoundsPlayed(GameHarness& game, const std::string& name) {
    // Without clips every request leaves its line in the log, however busy the channels are; a
    // record of played effects, where the sound manager keeps one, may only hold what found a channel.
    size_t recorded = 0;
    nlohmann::ordered_json state = DumpState(game.engine());
    if (state.contains("sounds") && state["sounds"].is_array()) {
        for (const auto& entry : state["sounds"]) {
            if (entry.is_string() && entry.get<std::string>() == name) ++recorded;
            if (entry.is_object() && entry.value("name", std::string()) == name) ++recorded;
        }
    }
    // The larger count, not the sum, because one request can show up in both places: 2 recorded
    // and 3 logged gives 3.
    return std::max(recorded, game.log().Count("Sound Manager can not find : " + name));
}

void StartRun(GameHarness& game) {
    // Set before Boot so that clips are missing from the start, which SoundsPlayed needs for its
    // log lines.
    game.services().resourceRoot = "/nonexistent/boxburst-field-tests";
    game.Boot();
    game.Click("btn_playFirst");
    // A failed ASSERT leaves only StartRun, and the calling test carries on with its next line.
    ASSERT_TRUE(game.RunUntil([] { return TouchPanelOn(); }, 5.0)) << "the run never handed over";
}

std::vector<BoxView> RequestRow(GameHarness& game, bool afterAShot) {
    BoxSpawnManager* field = BoxSpawnManager::Instance;
    // A pending TouchON call is the sign that the row is complete and only the hand-over is left.
    const auto inPlace = [field] { return field->IsInvoking(BB_METHOD_OF(BoxSpawnManager, TouchON)); };
    // The hand-over of the row before must be done, or it would pass for this one's.
    EXPECT_TRUE(game.RunUntil([&] { return !inPlace(); }, 1.0));
    if (afterAShot) InGameManager::Instance->TouchPadONOFF(false);
    // With 12 boxes listed, the new row starts at index 12. This holds only while no older box
    // leaves the list during the wait.
    const size_t before = field->list_trBox.size();
    InGameManager::Instance->NewBoxSpawn();
    if (!game.RunUntil(inPlace, 1.0)) {
        EXPECT_TRUE(InGameUIManager::Instance->isGameOver) << "the row never came into place";
    }
    std::vector<BoxView> row;
    for (size_t i = before; i < field->list_trBox.size(); ++i)
        row.push_back(View(field->list_trBox[i]));
    return row;
}

void ClearFieldNow() {
    auto& list = BoxSpawnManager::Instance->list_trBox;
    // Ends only because BoxRemoveWhenEnd takes the box off this list, so the back is read afresh
    // on each pass.
    while (!list.empty()) {
        GameObject& go = list.back()->gameObject();
        if (auto* square = go.GetComponent<BoxObj>())
            square->BoxRemoveWhenEnd();
        else
            go.GetComponent<CircleBoxObj>()->BoxRemoveWhenEnd();
    }
}

Transform* PlaceSquare(int32_t hp, bool isSpecial, bool isDouble, Vec3 pos) {
    GameObject* go = ObjectPoolManager::Instance->boxNormal->Take(pos, 0.0f);
    go->GetComponent<BoxObj>()->BoxSettingStart(hp, isSpecial, isDouble);
    BoxSpawnManager::Instance->BoxListUP(&go->transform());
    return &go->transform();
}

Transform* PlaceCircle(int32_t hp, bool isDouble, Vec3 pos) {
    GameObject* go = ObjectPoolManager::Instance->boxNormalCircle->Take(pos, 0.0f);
    auto* box = go->GetComponent<CircleBoxObj>();
    box->BoxSettingStart(hp);
    // BoxSettingStart takes only the points here, so both flags are set by hand and do not depend
    // on the pooled copy's earlier use.
    box->isDouble = isDouble;
    box->isSpecial = false;
    BoxSpawnManager::Instance->BoxListUP(&go->transform());
    return &go->transform();
}

} // namespace bb::test
