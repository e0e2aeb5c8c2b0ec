/*
 * Builds the coin bar, the home screen's upgrade row, the ending screen and the game-over and
 * ad-failure popups. InGameUIManager is the state they share: its coin label must be set before
 * BuildProgression runs, and the builders fill in its popup, ending and upgrade fields for later
 * use. The buttons decide nothing here, since each handler only forwards the press to a manager or
 * to its own upgrade component.
 */
#include "scene/ProgressionScene.h"

#include <algorithm>
#include <string>

#include "core/BallKind.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/Art.h"
#include "scene/SceneLayout.h"
#include "scene/UiFactory.h"
#include "ui/BallUpgradeButton.h"
#include "ui/EndingUIManager.h"
#include "ui/InGameUIManager.h"

namespace bb {

namespace {

// Anchors are fractions of the parent with y running down from the top, so an anchor of 0.18 in a
// popup is near its upper edge.
constexpr Vec2 kCentre{0.5f, 0.5f};
// The game-over buttons sit at 0.58 and 0.82 of this height, which is 182 apart. At 140 tall they
// keep about 42 between them, and the lower one ends some 67 above the card's edge.
constexpr Vec2 kPopupSize{860.0f, 760.0f};
constexpr Vec2 kPopupButton{620.0f, 140.0f};
constexpr Vec2 kRewardButton{layout::kWideButtonWidth, 140.0f};
constexpr Vec2 kUpgradeSize{230.0f, 300.0f};
/// Above the dead line, which the field draws under the home screen.
constexpr float kUpgradeRowY = 0.755f;
constexpr float kUpgradeSpacing = 250.0f;
/// The row's buttons share this width (canvas units) when there are too many for the spacing above.
constexpr float kUpgradeRowWidth = 1000.0f;
// Space kept between neighbours when the buttons are narrowed. The full width of 230 at the full
// spacing of 250 leaves the same 20.
constexpr float kUpgradeGap = 20.0f;

/// A dimmer over the whole screen that catches every press under it; hidden until opened.
Image* FadeLayer(UiFactory& ui, GameObject& canvas, const std::string& name) {
    // It starts fully transparent as well as hidden, so showing the object is not enough to darken
    // the screen: the alpha of the returned image has to be raised too.
    GameObject* go = ui.Stretched(name, &canvas, false);
    return ui.AddImage(go, Color{0.0f, 0.0f, 0.0f, 0.0f});
}

/// A card in the middle of the screen, hidden until opened.
GameObject* PopupCard(UiFactory& ui, GameObject& canvas, const std::string& name, Vec2 size) {
    GameObject* go = ui.Element(name, &canvas, kCentre, size, {}, false);
    Image* card = ui.AddImage(go, layout::kPanel, 48.0f);
    card->sprite = &art::Card();
    card->color = layout::kPanel;
    // Through this group the popup's buttons stop taking presses while it closes.
    go->AddComponent<CanvasGroup>();
    return go;
}

Text* Label(UiFactory& ui, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 size,
            const std::string& text, float fontSize, Color color) {
    // The anchor alone places the label, with no offset, so it keeps its relative place if the
    // parent's size changes.
    return ui.AddLabel(ui.Element(name, parent, anchor, size), text, fontSize, color);
}

void BuildGameOverPopup(UiFactory& ui, GameObject& canvas, InGameUIManager& hud) {
    hud.img_fade_gameover = FadeLayer(ui, canvas, "img_fade_gameover");
    GameObject* card = PopupCard(ui, canvas, "rt_popup_gameover", kPopupSize);
    hud.rt_popup_gameover = card->GetComponent<RectTransform>();
    Label(ui, card, "txt_gameOver", {0.5f, 0.18f}, {800.0f, 120.0f}, "GAME OVER", 96.0f, layout::kPink);
    Label(ui, card, "txt_oneMore", {0.5f, 0.36f}, {800.0f, 80.0f}, "WATCH AN AD TO CLEAR THREE LINES", 36.0f,
          layout::kWhite);
    Button* more = ui.MakeButton("btn_gameOverOnemoreAd", card, {0.5f, 0.58f}, kPopupButton, {}, "ONE MORE",
                                 layout::kAccent, layout::kWhite);
    // A darker pill than the card, so the decline reads as a button and not as a caption.
    Button* decline = ui.MakeButton("btn_noThanks", card, {0.5f, 0.82f}, kPopupButton, {}, "NO THANKS",
                                    layout::kBackground, layout::kWhite);
    // The handlers keep this pointer, so the HUD manager has to live as long as the popup's
    // buttons can be pressed.
    InGameUIManager* h = &hud;
    hud.btn_gameOverOnemoreAd = more;
    hud.btn_noThanks = decline;
    more->onClick = [h] { h->GetBtnGameOverOnemoreAd(); };
    decline->onClick = [h] { h->GetBtnNoThanks(); };
}

void BuildAdFailPopup(UiFactory& ui, Engine& e, InGameUIManager& hud) {
    // Unlike the game-over popup, this one gets its own canvas, so its place over the other
    // screens comes from the sort order and not from when it is built.
    GameObject& canvas = *e.CreateObject("AdFailCanvas");
    canvas.AddComponent<Canvas>()->sortOrder = layout::kAdFailCanvasSortOrder;
    canvas.AddComponent<RectTransform>()->Stretch();
    hud.img_fade_adfail = FadeLayer(ui, canvas, "img_fade_adfail");
    GameObject* card = PopupCard(ui, canvas, "rt_popupAdFail", {760.0f, 480.0f});
    hud.rt_popupAdFail = card->GetComponent<RectTransform>();
    Label(ui, card, "txt_adFail", {0.5f, 0.35f}, {700.0f, 160.0f}, "NO AD READY, TRY AGAIN LATER", 40.0f,
          layout::kWhite);
    Button* close = ui.MakeButton("btn_adFailClose", card, {0.5f, 0.75f}, {420.0f, layout::kMinButton}, {},
                                  "OK", layout::kAccent, layout::kWhite);
    InGameUIManager* h = &hud;
    close->onClick = [h] { h->GetBtnAdFailPopupClose(); };
}

/// A reward button: a coin, the amount and (for the ad) the multiplier.
Button* RewardButton(UiFactory& ui, GameObject& endingUi, const std::string& name, float y, Color fill,
                     const std::string& amountName, Text*& amount) {
    GameObject* go = ui.Element(name, &endingUi, {0.5f, y}, kRewardButton);
    // A corner radius of half the height, 70 for 140, rounds the ends into a pill.
    ui.AddImage(go, fill, kRewardButton.y * 0.5f);
    auto* button = go->AddComponent<Button>();
    GameObject* coin = ui.Element(name + "_coin", go, {0.25f, 0.5f}, {80.0f, 80.0f});
    ui.AddImage(coin, layout::kGold)->sprite = &art::Coin();
    // The amount label goes back through the reference parameter. The caller passes the ending
    // manager's own field, so one call fills in both the button and its text.
    amount = Label(ui, go, amountName, {0.55f, 0.5f}, {300.0f, 100.0f}, "0", 60.0f, layout::kWhite);
    return button;
}

void BuildEndingScreen(UiFactory& ui, Engine& e, GameObject& endingUi, InGameUIManager& hud) {
    auto* ending = e.CreateObject("EndingUIManager")->AddComponent<EndingUIManager>();
    // BuildGame reaches the ending manager through this field to give it the button input, so it
    // must be set before BuildProgression returns.
    hud.endingUIManager = ending;
    Label(ui, &endingUi, "txt_score", {0.5f, 0.14f}, {600.0f, 70.0f}, "SCORE", 48.0f, layout::kWhite);
    ending->tmp_scoreValue = Label(ui, &endingUi, "tmp_endScoreValue", {0.5f, 0.21f}, {700.0f, 160.0f}, "0",
                                   140.0f, layout::kWhite);
    Label(ui, &endingUi, "txt_best", {0.5f, 0.3f}, {600.0f, 60.0f}, "BEST", 40.0f, layout::kAccent);
    ending->tmp_bestScoreValue = Label(ui, &endingUi, "tmp_bestScoreValue", {0.5f, 0.35f}, {600.0f, 80.0f},
                                       "0", 64.0f, layout::kAccent);
    // Hidden at first, on the same height as the BEST caption and to its right.
    GameObject* marker = ui.Element("go_new", &endingUi, {0.75f, 0.3f}, {160.0f, 70.0f}, {}, false);
    ui.AddImage(marker, layout::kPink, 35.0f);
    Label(ui, marker, "txt_new", kCentre, {160.0f, 70.0f}, "NEW", 40.0f, layout::kWhite);
    ending->go_new = marker;

    ending->btn_getCoin = RewardButton(ui, endingUi, "btn_getCoin", 0.46f, layout::kPanel, "tmp_coinGetValue",
                                       ending->tmp_coinGetValue);
    ending->btn_getCoinAd = RewardButton(ui, endingUi, "btn_getCoinAd", 0.56f, layout::kAccent,
                                         "tmp_coinGetAdValue", ending->tmp_coinGetAdValue);
    // The multiplier is a child of the ad button, so this must come after btn_getCoinAd has been
    // assigned.
    ending->tmp_adUPValue = Label(ui, &ending->btn_getCoinAd->gameObject(), "tmp_adUPValue", {0.87f, 0.5f},
                                  {140.0f, 100.0f}, "x2", 52.0f, layout::kDarkText);
    ending->btn_getCoin->onClick = [ending] { ending->GetBtnCoinGet(); };
    ending->btn_getCoinAd->onClick = [ending] { ending->GetBtnCoinGetAD(); };
}

/// The coin balance is shown on every screen, not only in play: the upgrades on the home screen are
/// bought with it and the ending reward counts up on it.
void BuildCoinBar(UiFactory& ui, GameObject& canvas, InGameUIManager& hud) {
    // Without a label there is nothing to place the coin against, so the whole bar is left out.
    if (!hud.tmp_coinValue) return;
    GameObject& label = hud.tmp_coinValue->gameObject();
    // Taken out of the play screen, the label is no longer hidden or faded along with it.
    label.SetParent(&canvas);
    // Aligned left, a growing number extends to the right, away from the coin.
    hud.tmp_coinValue->align = TextAlign::Left;
    const auto* rect = label.GetComponent<RectTransform>();
    const Vec2 at = rect->anchoredPosition();
    const Vec2 size = rect->Size();
    // The icon is placed from the label's left edge. BuildGame centres the 300 wide label at x
    // 280, so the edge is at 130 and the coin's centre at 280 - 150 - 40 = 90. At 56 wide the coin
    // ends at 118, 12 short of the text.
    GameObject* coin = ui.Element("img_coin", &canvas, rect->anchorMin, {56.0f, 56.0f},
                                  {at.x - size.x * 0.5f - 40.0f, at.y});
    ui.AddImage(coin, layout::kGold)->sprite = &art::Coin();
}

/// One button per kind for sale, in kind order, centred on the row.
void BuildUpgradeRow(UiFactory& ui, GameObject& homeUi, InGameUIManager& hud) {
    // Counted ahead of the loop, because the spacing, the width and the centring all depend on the
    // total.
    int forSale = 0;
    for (const BallKindRule& rule : kBallKindRules)
        forSale += rule.forSale ? 1 : 0;
    // Up to four kinds keep the spacing of 250. Five get 1000 / 5 = 200 and buttons 180 wide. With
    // none for sale the float division gives infinity, the minimum falls back to 250 and the loop
    // builds nothing.
    const float spacing = std::min(kUpgradeSpacing, kUpgradeRowWidth / static_cast<float>(forSale));
    const Vec2 size{std::min(kUpgradeSize.x, spacing - kUpgradeGap), kUpgradeSize.y};
    int slot = 0;
    for (int kind = 0; kind < kBallKindCount; ++kind) {
        if (!kBallKindRules[kind].forSale) continue;
        // Slots are spread evenly around the centre: four at 250 land on -375, -125, 125 and 375.
        // The slot advances only for kinds on sale, so a skipped kind leaves no hole in the row.
        const float x = (static_cast<float>(slot++) - static_cast<float>(forSale - 1) * 0.5f) * spacing;
        // The name carries the kind and not the slot, so it stays the same when another kind goes
        // on or off sale.
        GameObject* go =
            ui.Element("btn_upgrade" + std::to_string(kind), &homeUi, {0.5f, kUpgradeRowY}, size, {x, 0.0f});
        ui.AddImage(go, layout::kPanel, 32.0f);
        auto* upgrade = go->AddComponent<BallUpgradeButton>();
        upgrade->btn_upgrade = go->AddComponent<Button>();
        upgrade->cg_btn = go->AddComponent<CanvasGroup>();
        upgrade->btn_upgrade->dimmedAlpha = 1.0f; // its group shows it at half opacity
        GameObject* ball = ui.Element(go->name() + "_ball", go, {0.5f, 0.25f}, {90.0f, 90.0f});
        upgrade->img_ball = ui.AddImage(ball, layout::kWhite);
        upgrade->tmp_ballCount =
            Label(ui, go, go->name() + "_count", {0.5f, 0.52f}, {210.0f, 60.0f}, "x0", 46.0f, layout::kWhite);
        GameObject* coin = ui.Element(go->name() + "_coin", go, {0.25f, 0.8f}, {44.0f, 44.0f});
        ui.AddImage(coin, layout::kGold)->sprite = &art::Coin();
        upgrade->tmp_upPrice =
            Label(ui, go, go->name() + "_price", {0.6f, 0.8f}, {150.0f, 56.0f}, "0", 40.0f, layout::kGold);
        upgrade->btn_upgrade->onClick = [upgrade] { upgrade->GettBtnThis(); };
        // Indexed by kind, not by slot: if kind 1 were not for sale, kind 2 would stand in an
        // earlier slot but still be entry 2. Entries of kinds not for sale are left untouched, so
        // code that walks the array must allow for them.
        hud.ballUpBtn[static_cast<size_t>(kind)] = upgrade;
    }
}

} // namespace

void BuildProgression(Engine& engine, GameObject& canvas, GameObject& homeUi, GameObject& endingUi,
                      InGameUIManager& hud) {
    UiFactory ui{engine};
    BuildCoinBar(ui, canvas, hud);
    BuildUpgradeRow(ui, homeUi, hud);
    BuildEndingScreen(ui, engine, endingUi, hud);
    // Popups last so they sit over every screen.
    BuildGameOverPopup(ui, canvas, hud);
    BuildAdFailPopup(ui, engine, hud);
}

} // namespace bb
