// Every connection the "Game" scene makes is there, and every sprite it names has art.
//
// A connection the scene forgets fails nowhere else: the behaviours skip what they were not given,
// so a missing ball sprite or label only shows as something not drawn or not updated. The walk
// covers every object, inactive ones and every pooled copy included, and checks each behaviour it
// meets against the fields the scene sets for that class.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ads/AdsTotalManager.h"
#include "ads/LocalAdView.h"
#include "core/BallKind.h"
#include "core/InGameManager.h"
#include "core/TutorialManager.h"
#include "field/BoxObj.h"
#include "field/BoxSpawnManager.h"
#include "field/CircleBoxObj.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/LocalAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scene/Art.h"
#include "shell/ButtonInput.h"
#include "shell/ObjectPoolManager.h"
#include "shell/Setting.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"
#include "shooting/BombEffecter.h"
#include "shooting/FastForward.h"
#include "shooting/LazerAllEffect.h"
#include "shooting/LazerHorizontalEffect.h"
#include "shooting/LazerVerticalEffect.h"
#include "shooting/PooledBall.h"
#include "shooting/SpecialBall.h"
#include "shooting/TouchPad.h"
#include "shooting/TouchPanel.h"
#include "support/GameHarness.h"
#include "ui/BallSelectButton.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/BallUpgradeButton.h"
#include "ui/EndingUIManager.h"
#include "ui/InGameUIManager.h"
#include "ui/PopupAskGetBall.h"

namespace bb::test {
namespace {

// Recurses to the root first, so the names read from the top down, as in
// "Loader/BallShootingManager". Siblings of one name get the same path, and that is how pooled
// copies with the same fault fold into a single entry of the set.
std::string PathOf(const GameObject& go) {
    return go.parent() ? PathOf(*go.parent()) + "/" + go.name() : go.name();
}

/// What the walk found wrong, each fault once however many pooled copies share it.
struct Faults {
    // Whole sentences are stored, not codes: the test that breaks the scene on purpose compares
    // them letter by letter, so a change of wording in Need or NeedArt has to be made there too.
    std::set<std::string> missing;
    std::map<std::string, int> seen; // classes met, so a class the walk never reaches is noticed

    // Taking const void* lets one function check pointers to any class. It can only tell null from
    // set; whether the target is the right one is left to the last test.
    void Need(const Component& owner, const char* field, const void* target) {
        if (!target) missing.insert(PathOf(owner.gameObject()) + " ." + field);
    }
    // Two different faults end here: a null pointer, and a sprite whose name the art library does
    // not know. The null check has to come first, since the lookup reads the name through the
    // pointer.
    void NeedArt(const std::string& where, const Sprite* sprite) {
        if (!sprite)
            missing.insert(where + ": no sprite");
        else if (!GameArt().Find(sprite->name))
            missing.insert(where + ": no art named \"" + sprite->name + "\"");
    }
    void NeedArt(const Component& owner, const char* field, const Sprite* sprite) {
        NeedArt(PathOf(owner.gameObject()) + " ." + field, sprite);
    }
};

// Both macros expect the locals f and b to be in scope. #field turns the member's own name into
// the reported text, so renaming a member renames its fault as well. Each expands to a single
// statement, which is why it can follow an if without braces.
#define NEED(field) f.Need(*b, #field, b->field)
#define NEED_ART(field) f.NeedArt(*b, #field, b->field)

// The cast also accepts classes derived from T, and every match is counted. The name is typed by
// hand and must equal the key in the table of least counts, or that entry stays at zero and fails.
template <typename T> const T* Is(const Component& c, Faults& f, const char* name) {
    const T* b = dynamic_cast<const T*>(&c);
    if (b) f.seen[name] += 1;
    return b;
}

// The ifs are separate rather than an else chain, so a component that matches two of the classes
// is checked and counted as both. A new behaviour needs a block here and an entry in the table of
// least counts; with only the block, a walk that never met the class would still pass.
void CheckBehaviour(const Component& c, Faults& f) {
    if (auto* b = Is<InGameManager>(c, f, "InGameManager")) {
        NEED(touchPanel);
        NEED(tutorialManager);
    }
    if (auto* b = Is<TutorialManager>(c, f, "TutorialManager")) NEED(animator);
    if (auto* b = Is<BoxSpawnManager>(c, f, "BoxSpawnManager")) {
        NEED(trYSpawnPos);
        NEED(trDeadPosY);
        NEED_ART(spr_normal);
        NEED_ART(spr_double);
        NEED_ART(spr_special);
        NEED_ART(spr_normalC);
        NEED_ART(spr_doubleC);
    }
    if (auto* b = Is<BoxObj>(c, f, "BoxObj")) {
        NEED(textP_hp);
        // Checked for null only, unlike the spr_ fields of the spawner above, which go through
        // NEED_ART and must also name existing art.
        NEED(spr_box);
        NEED(boxCollider);
        NEED(goSpecialBG);
        NEED(goPtcl);
    }
    if (auto* b = Is<CircleBoxObj>(c, f, "CircleBoxObj")) {
        NEED(textP_hp);
        NEED(spr_box);
        NEED(boxCollider);
    }
    // This tells that the pools are connected, not that they hold the right balls; the last test
    // looks inside them.
    if (auto* b = Is<ObjectPoolManager>(c, f, "ObjectPoolManager")) {
        NEED(normalBall);
        NEED(bombBall);
        NEED(lazerHorizontalBall);
        NEED(lazerVerticalBall);
        NEED(lazerAlllBall);
        NEED(bombEffect);
        NEED(lazerHorizontalEffect);
        NEED(lazerVerticalEffect);
        NEED(lazerAllEffect);
        NEED(boxExplosion);
        NEED(boxExplosionYellow);
        NEED(boxExplosionPink);
        NEED(boxNormal);
        NEED(boxNormalCircle);
    }
    if (auto* b = Is<BallShootingManager>(c, f, "BallShootingManager")) {
        NEED(touchpad);
        NEED(tr_ballStartPos);
        NEED(tmp_ballCount);
        NEED(spr_shootingBall);
        NEED(tr_goalImg);
        NEED_ART(sp_normal);
        NEED_ART(sp_bomb);
        NEED_ART(sp_lzHo);
        NEED_ART(sp_lzVertical);
        NEED_ART(sp_lzAll);
    }
    if (auto* b = Is<PooledBall>(c, f, "PooledBall")) NEED(rb2d);
    if (auto* b = Is<BombEffecter>(c, f, "BombEffecter")) NEED(spr_bomb);
    if (auto* b = Is<LazerHorizontalEffect>(c, f, "LazerHorizontalEffect")) NEED(spr_lazer);
    if (auto* b = Is<LazerVerticalEffect>(c, f, "LazerVerticalEffect")) NEED(spr_lazer);
    if (auto* b = Is<LazerAllEffect>(c, f, "LazerAllEffect")) {
        NEED(spr_lazer_x);
        NEED(spr_lazer_y);
    }
    if (auto* b = Is<TouchPad>(c, f, "TouchPad")) {
        NEED(outCircleTrans);
        NEED(go_arrow);
        NEED(go_noshoot);
    }
    if (auto* b = Is<TouchPanel>(c, f, "TouchPanel")) NEED(myTouchPad);
    if (auto* b = Is<FastForward>(c, f, "FastForward")) {
        NEED(btn_fastForward);
        NEED(tmp_speed);
    }
    if (auto* b = Is<InGameUIManager>(c, f, "InGameUIManager")) {
        NEED(tmp_coinValue);
        NEED(tmp_scoreValue);
        NEED(endingUIManager);
        NEED(animator);
        NEED(btn_return);
        NEED(img_fade_adfail);
        NEED(rt_popupAdFail);
        NEED(img_fade_gameover);
        NEED(rt_popup_gameover);
        // Called without the macro, which would print the word kind instead of its number: a
        // missing third button reads "ballUpBtn[2]". Kinds not for sale are skipped here, so a
        // button they should not have is caught only by the last test.
        for (int kind = 0; kind < kBallKindCount; ++kind) {
            if (kBallKindRules[kind].forSale)
                f.Need(*b, ("ballUpBtn[" + std::to_string(kind) + "]").c_str(),
                       b->ballUpBtn[static_cast<size_t>(kind)]);
        }
    }
    if (auto* b = Is<EndingUIManager>(c, f, "EndingUIManager")) {
        NEED(tmp_scoreValue);
        NEED(tmp_bestScoreValue);
        NEED(tmp_coinGetValue);
        NEED(tmp_coinGetAdValue);
        NEED(tmp_adUPValue);
        NEED(go_new);
        NEED(btn_getCoin);
        NEED(btn_getCoinAd);
    }
    if (auto* b = Is<BallUpgradeButton>(c, f, "BallUpgradeButton")) {
        NEED(img_ball);
        NEED(cg_btn);
        NEED(tmp_ballCount);
        NEED(tmp_upPrice);
        NEED(btn_upgrade);
    }
    if (auto* b = Is<BallSelectPopupManaber>(c, f, "BallSelectPopupManaber")) {
        NEED(img_fade);
        NEED(rt_popup);
        NEED(ballSelectButton0);
        NEED(ballSelectButton1);
        NEED(ballSelectButton2Ad);
        NEED(popupAsk);
    }
    if (auto* b = Is<BallSelectButton>(c, f, "BallSelectButton")) {
        NEED(img_ball);
        NEED(img_ballInfo);
        NEED(tmp_ballCount);
        NEED(tmp_ballCountTwo0);
        NEED(tmp_ballCountTwo1);
        NEED(go_oneball);
        NEED(go_twoballs);
        NEED(go_adIcon);
        NEED(btn_this);
        // Every look is checked, whichever one the button shows at the moment, so a picture that a
        // run rarely offers cannot go missing unnoticed.
        NEED_ART(sp_normal);
        NEED_ART(sp_bomb);
        NEED_ART(sp_lzHorizon);
        NEED_ART(sp_lzVertical);
        NEED_ART(sp_lzAll);
        NEED_ART(sp_normalBomb);
        NEED_ART(sp_removeLine);
        NEED_ART(sp_removeLineAndBall);
        NEED_ART(sp_normalBall);
        NEED_ART(sp_bombBall);
        NEED_ART(sp_lzHorizonBall);
        NEED_ART(sp_lzVerticalBall);
        NEED_ART(sp_lzAllBall);
    }
    if (auto* b = Is<PopupAskGetBall>(c, f, "PopupAskGetBall")) {
        NEED(img_fade);
        NEED(rt_popup);
        NEED(rt_btnCoin);
        NEED(rt_btnAds);
        NEED(rt_btnClose);
        NEED(btn_coin);
    }
    if (auto* b = Is<AdsTotalManager>(c, f, "AdsTotalManager")) NEED(maxAdManager);
    if (auto* b = Is<LocalAdView>(c, f, "LocalAdView")) {
        NEED(screen);
        NEED(go_adBanner);
        NEED(go_adOverlay);
        NEED(tmp_adTitle);
        NEED(tmp_adCountdown);
        NEED(btn_adClose);
    }
    if (auto* b = Is<ButtonInput>(c, f, "ButtonInput")) {
        NEED(btn_playFirst);
        NEED(btn_playSecond);
    }
    if (auto* b = Is<Setting>(c, f, "Setting")) {
        NEED(img_fade);
        NEED(rt_popup);
        NEED(go_sfxOn);
        NEED(go_sfxOff);
        NEED(goHapticOn);
        NEED(goHapticOFF);
    }
    if (auto* b = Is<SoundManager>(c, f, "SoundManager")) {
        // An empty list would give the loop below nothing to check and pass, so it is a fault of
        // its own. The loop reports no index: several null channels make one entry.
        if (b->effectChannel.empty()) f.missing.insert(PathOf(b->gameObject()) + " .effectChannel: none");
        for (const AudioSource* channel : b->effectChannel)
            f.Need(*b, "effectChannel[]", channel);
    }
}

// Depth first, an object's own components before its children. Nothing here asks whether an object
// is active, which is how hidden popups and waiting pooled copies get checked.
void Walk(const GameObject& go, Faults& f) {
    for (const auto& c : go.components()) {
        CheckBehaviour(*c, f);
        // A renderer without a sprite is a fault in this scene, although the renderer itself can
        // draw one as a flat block.
        if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()))
            f.NeedArt(PathOf(go) + " SpriteRenderer", s->sprite);
        // An image without a sprite is a plain panel; one with a sprite must have its art.
        if (auto* i = dynamic_cast<const Image*>(c.get()); i && i->sprite)
            f.NeedArt(PathOf(go) + " Image", i->sprite);
        // An empty onClick counts as a fault even on a button that cannot be pressed at the
        // moment.
        if (auto* button = dynamic_cast<const Button*>(c.get()); button && !button->onClick)
            f.missing.insert(PathOf(go) + " Button: no click handler");
    }
    for (const GameObject* child : go.children())
        Walk(*child, f);
}

// Call it after Boot. A scene with no objects yields no faults at all, so an empty result means
// something only together with the counts in seen.
Faults WalkScene(GameHarness& game) {
    Faults f;
    for (const GameObject* root : game.engine().roots())
        Walk(*root, f);
    return f;
}

std::string Join(const std::set<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

TEST(SceneWiring, EveryConnectionAndEverySpriteTheSceneNamesIsThere) {
    // The local ad service brings its on-screen views; the recording one has none.
    LocalAdService localAds(LocalAdSettings{});
    // Declared after the ad service, so the harness, which is given a pointer to it, is destroyed
    // first.
    GameHarness game;
    // Set before Boot so that the scene comes up with the ad views; the LocalAdView entry below
    // needs at least one.
    game.services().ads = &localAds;
    game.Boot();
    Faults f = WalkScene(game);
    EXPECT_TRUE(f.missing.empty()) << "missing:" << Join(f.missing);

    // The walk reached every class it checks, every pooled copy included, so none passes unseen.
    const std::map<std::string, int> least = {
        {"InGameManager", 1},
        {"TutorialManager", 1},
        {"BoxSpawnManager", 1},
        {"BoxObj", 40},
        {"CircleBoxObj", 4},
        {"ObjectPoolManager", 1},
        {"BallShootingManager", 1},
        {"PooledBall", 500},
        {"BombEffecter", 8},
        {"LazerHorizontalEffect", 4},
        {"LazerVerticalEffect", 4},
        {"LazerAllEffect", 4},
        {"TouchPad", 1},
        {"TouchPanel", 1},
        {"FastForward", 1},
        {"InGameUIManager", 1},
        {"EndingUIManager", 1},
        {"BallUpgradeButton", 4},
        {"BallSelectPopupManaber", 1},
        {"BallSelectButton", 3},
        {"PopupAskGetBall", 1},
        {"AdsTotalManager", 1},
        {"LocalAdView", 1},
        {"ButtonInput", 1},
        {"Setting", 1},
        {"SoundManager", 1},
    };
    // operator[] adds a zero for a class never met, so the check fails with its name. The counts
    // are lower bounds: a larger pool passes, a smaller one does not.
    for (const auto& [name, count] : least)
        EXPECT_GE(f.seen[name], count) << name;

    // The renderer looks the background up by name.
    EXPECT_NE(GameArt().Find("background"), nullptr);
}

// Guards the walk itself, since a walk that reported nothing would pass the test above. It breaks
// one connection of each sort: a null sprite, a sprite with an unknown name and a null reference.
TEST(SceneWiring, TheWalkReportsAConnectionTakenAwayAndAMisspeltSprite) {
    GameHarness game;
    game.Boot();
    BallShootingManager* shooting = BallShootingManager::Instance;
    const Sprite* allDirections = shooting->sp_lzAll;
    shooting->sp_lzAll = nullptr;
    // The swapped letters are the point of the test, so leave them. The pointer is not null and
    // gets past the first check of NeedArt. It is static so that it outlives the harness whose
    // spawner points to it.
    static const Sprite misspelt{"box_nromal", {0.58f, 0.58f}};
    const Sprite* normal = BoxSpawnManager::Instance->spr_normal;
    BoxSpawnManager::Instance->spr_normal = &misspelt;
    Text* coins = InGameUIManager::Instance->tmp_coinValue;
    InGameUIManager::Instance->tmp_coinValue = nullptr;

    Faults f = WalkScene(game);
    // Equality of the whole sets, so an extra fault fails as much as a missing one: apart from
    // these three the scene must have none.
    EXPECT_EQ(f.missing, (std::set<std::string>{
                             "Loader/BallShootingManager .sp_lzAll: no sprite",
                             "Loader/BoxSpawnManager .spr_normal: no art named \"box_nromal\"",
                             "Loader/InGameUIManager .tmp_coinValue",
                         }));
    // Put back before the harness is torn down. The check above is an EXPECT, not an ASSERT, so
    // these lines run even when it fails.
    shooting->sp_lzAll = allDirections;
    BoxSpawnManager::Instance->spr_normal = normal;
    InGameUIManager::Instance->tmp_coinValue = coins;
}

// Several tables are indexed by the same kind number. Two swapped entries leave nothing null and
// pass the walk, so here the entries are compared with each other, the launcher's sprite serving
// as the reference.
TEST(SceneWiring, EveryBallKindHasItsPoolLookEffectAndUpgradeButtonConnected) {
    GameHarness game;
    game.Boot();
    const ObjectPoolManager& pools = *ObjectPoolManager::Instance;
    const BallShootingManager& shooting = *BallShootingManager::Instance;
    const InGameUIManager& hud = *InGameUIManager::Instance;
    std::set<std::string> keys;
    for (int kind = 0; kind < kBallKindCount; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        const size_t k = static_cast<size_t>(kind);
        // Two kinds under one key would share their owned count.
        EXPECT_TRUE(keys.insert(kBallKindRules[kind].savedKey).second) << kBallKindRules[kind].savedKey;
        // The ASSERTs in this loop guard the dereferences after them and end the whole test, so
        // kinds after a null entry are not looked at.
        const Sprite* look = shooting.ballSprites[k];
        ASSERT_NE(look, nullptr);
        EXPECT_NE(GameArt().Find(look->name), nullptr) << look->name;

        // The pool of this kind holds balls that look like the waiting ball of this kind, and a
        // kind whose balls start an effect has that effect's pool.
        ASSERT_NE(pools.ballPools[k], nullptr);
        const GameObject& pool = pools.ballPools[k]->gameObject();
        ASSERT_GT(pool.childCount(), 0u);
        // The first copy stands for the whole pool.
        const GameObject& copy = *pool.GetChild(0);
        ASSERT_NE(copy.GetComponent<PooledBall>(), nullptr);
        ASSERT_NE(copy.GetComponent<SpriteRenderer>(), nullptr);
        // Compares addresses, not names: a second Sprite object with the same name would fail.
        EXPECT_EQ(copy.GetComponent<SpriteRenderer>()->sprite, look) << "the launcher shows another kind";
        const bool special = copy.GetComponent<SpecialBall>() != nullptr;
        // Checked both ways: a special ball without an effect pool fails, and so does an effect
        // pool whose ball has no SpecialBall.
        EXPECT_EQ(pools.effectPools[k] != nullptr, special)
            << "an effect pool without its ball, or the reverse";

        // A kind for sale has its upgrade button, selling this kind with this kind's look.
        const BallUpgradeButton* upgrade = hud.ballUpBtn[k];
        // A button on a kind that is not for sale fails too. Where both sides are false the
        // pointer is null, hence the if below.
        ASSERT_EQ(upgrade != nullptr, kBallKindRules[kind].forSale);
        if (upgrade) {
            EXPECT_EQ(upgrade->i_type, kind);
            EXPECT_EQ(upgrade->img_ball->sprite, look);
        }
    }
}

} // namespace
} // namespace bb::test
