/*
 * Builds the ball selection popup and the payment prompt as hidden interface objects and hands
 * references to the components that run them. BuildRewardScreens makes one root under the canvas
 * and fills it in drawing order: the selection's dimmer, its card with three offers from
 * OfferCard, then the prompt from BuildAsk. No offer is chosen here: a card gets its sprites,
 * empty count labels and both layouts, and its BallSelectButton holds the pointers needed to fill
 * them in. Presses travel the other way, from a button's onClick into the component its lambda
 * captured.
 */
#include "scene/RewardScene.h"

#include <string>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/Art.h"
#include "scene/BallKindScene.h"
#include "scene/SceneLayout.h"
#include "scene/UiFactory.h"
#include "ui/BallSelectButton.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/PopupAskGetBall.h"

namespace bb {

namespace {

// Canvas units.
constexpr Vec2 kPopupSize{960.0f, 820.0f};
constexpr Vec2 kOfferSize{280.0f, 460.0f};
constexpr float kOfferGap = 30.0f;
constexpr Vec2 kInfoSize{layout::kOfferPictureSize, layout::kOfferPictureSize};
constexpr Vec2 kIconSize{layout::kOfferIconSize, layout::kOfferIconSize};
constexpr Vec2 kAskSize{760.0f, 740.0f};
constexpr Vec2 kAskButtonSize{520.0f, layout::kMinButton};
constexpr Color kOfferCard = Color::Hex(0x2a3570);
constexpr Color kPremiumCard = Color::Hex(0x4a3a12);

/// A dimmer over the whole canvas: transparent black, catching the pointer so nothing under it
/// reacts, hidden until its popup opens.
Image* Dimmer(UiFactory& ui, const std::string& name, GameObject* parent) {
    GameObject* go = ui.Stretched(name, parent, false);
    return ui.AddImage(go, Color::Clear());
}

// The text starts empty. Left alignment keeps the first digit beside the icon, so a longer count
// grows to the right, away from it.
Text* CountLabel(UiFactory& ui, const std::string& name, GameObject* parent, Vec2 position) {
    GameObject* go = ui.Element(name, parent, {0.5f, 0.5f}, {120.0f, 70.0f}, position);
    Text* label = ui.AddLabel(go, "", 52.0f, layout::kWhite);
    label->align = TextAlign::Left;
    return label;
}

// The image stores the sprite's address, so the sprite has to outlive it. It is no raycast target:
// a press on the icon must fall through to the card's button.
Image* Icon(UiFactory& ui, const std::string& name, GameObject* parent, const Sprite& sprite, Vec2 position) {
    GameObject* go = ui.Element(name, parent, {0.5f, 0.5f}, kIconSize, position);
    Image* image = ui.AddImage(go, layout::kWhite);
    image->sprite = &sprite;
    image->raycastTarget = false;
    return image;
}

// Makes one offer card as a button with no caption, centred at `x`, and fills the BallSelectButton
// on the same object. `premium` picks the card colour and nothing else; the AD badge is built on
// every card and starts hidden.
BallSelectButton* OfferCard(UiFactory& ui, const std::string& name, GameObject* popup, float x,
                            bool premium) {
    Button* button = ui.MakeButton(name, popup, {0.5f, 0.5f}, kOfferSize, {x, 60.0f}, "",
                                   premium ? kPremiumCard : kOfferCard, layout::kWhite);
    button->GetComponent<Image>()->cornerRadius = 36.0f;
    GameObject* card = &button->gameObject();
    auto* offer = card->AddComponent<BallSelectButton>();
    offer->btn_this = button;
    // Offer pictures and ball icons, painted at the card's sizes: each kind's from its row, so an
    // offer is told by what it shows.
    for (int kind = 0; kind < kBallKindCount; ++kind) {
        // Both tables are indexed by ball kind and hold addresses inside the kind's row, so the
        // rows have to outlive the card.
        offer->kindPictures[static_cast<size_t>(kind)] = &BallKindScene::Of(kind).offerPicture;
        offer->kindIcons[static_cast<size_t>(kind)] = &BallKindScene::Of(kind).offerIcon;
    }
    offer->sp_normalBomb = &art::OfferNormalBomb();
    offer->sp_removeLine = &art::OfferRemoveLine();
    offer->sp_removeLineAndBall = &art::OfferRemoveLineAndBall();
    const Sprite& normalIcon = BallKindScene::Of(kBallNormal).offerIcon;

    GameObject* info = ui.Element(name + "_info", card, {0.5f, 0.5f}, kInfoSize, {0.0f, -70.0f});
    offer->img_ballInfo = ui.AddImage(info, layout::kWhite);
    offer->img_ballInfo->raycastTarget = false;

    // The one-ball and two-ball groups cover nearly the same place on the card, so they are meant
    // to be shown one at a time. This one starts visible and the other is switched off below.
    offer->go_oneball = ui.Element(name + "_oneball", card, {0.5f, 0.5f}, {240.0f, 90.0f}, {0.0f, 130.0f});
    offer->img_ball = Icon(ui, name + "_ball", offer->go_oneball, normalIcon, {-45.0f, 0.0f});
    offer->tmp_ballCount = CountLabel(ui, name + "_count", offer->go_oneball, {55.0f, 0.0f});

    offer->go_twoballs = ui.Element(name + "_twoballs", card, {0.5f, 0.5f}, {240.0f, 180.0f}, {0.0f, 125.0f});
    // The two-ball group counts normal balls, then bomb balls.
    Icon(ui, name + "_twoNormal", offer->go_twoballs, normalIcon, {-45.0f, -40.0f});
    // With y running downward, the normal balls at -40 form the upper row and the bomb balls at 42
    // the lower one; 82 units between centres leave 12 between icons 70 high.
    offer->tmp_ballCountTwo0 = CountLabel(ui, name + "_countTwo0", offer->go_twoballs, {55.0f, -40.0f});
    Icon(ui, name + "_twoBomb", offer->go_twoballs, BallKindScene::Of(kBallBomb).offerIcon, {-45.0f, 42.0f});
    offer->tmp_ballCountTwo1 = CountLabel(ui, name + "_countTwo1", offer->go_twoballs, {55.0f, 42.0f});
    offer->go_twoballs->SetActive(false);

    offer->go_adIcon = ui.Element(name + "_adIcon", card, {1.0f, 0.0f}, {96.0f, 60.0f}, {-40.0f, 20.0f});
    Image* badge = ui.AddImage(offer->go_adIcon, layout::kGold, 30.0f);
    badge->raycastTarget = false;
    GameObject* badgeText = ui.Stretched(name + "_adIconText", offer->go_adIcon);
    ui.AddLabel(badgeText, "AD", 34.0f, layout::kDarkText);
    offer->go_adIcon->SetActive(false);

    // The card refuses presses as built, since it holds no offer yet; it has to be made
    // interactable before a press can reach GetBtnThis.
    button->interactable = false;
    button->onClick = [offer] { offer->GetBtnThis(); };
    return offer;
}

// Builds the prompt with its component on a host object separate from the dimmer and the card,
// which are the parts created hidden. The dimmer is made before the card so that the card draws
// over it.
PopupAskGetBall* BuildAsk(UiFactory& ui, GameObject* root) {
    GameObject* host = ui.Stretched("PopupAskGetBall", root);
    auto* ask = host->AddComponent<PopupAskGetBall>();
    ask->img_fade = Dimmer(ui, "img_fade_ask", host);

    GameObject* popup = ui.Element("rt_popupAsk", host, {0.5f, 0.5f}, kAskSize, {}, false);
    ui.AddImage(popup, layout::kPanel, 48.0f);
    ask->rt_popup = popup->GetComponent<RectTransform>();
    // Through this group the prompt's buttons stop taking presses while it closes.
    popup->AddComponent<CanvasGroup>();
    GameObject* title = ui.Element("txt_askTitle", popup, {0.5f, 0.0f}, {700.0f, 100.0f}, {0.0f, 100.0f});
    ui.AddLabel(title, "GET THIS REWARD?", 60.0f, layout::kWhite);

    // The three buttons sit at 260, 430 and 600 and are each 140 high, so the step of 170 leaves a
    // gap of 30 between them.
    Button* coin = ui.MakeButton("btn_askCoin", popup, {0.5f, 0.0f}, kAskButtonSize, {0.0f, 260.0f}, "100",
                                 layout::kGold, layout::kDarkText, false);
    GameObject* coinIcon =
        ui.Element("btn_askCoin_icon", &coin->gameObject(), {0.5f, 0.5f}, {72.0f, 72.0f}, {-110.0f, 0.0f});
    ui.AddImage(coinIcon, layout::kWhite)->sprite = &art::Coin();
    coinIcon->GetComponent<Image>()->raycastTarget = false;
    Button* ads = ui.MakeButton("btn_askAds", popup, {0.5f, 0.0f}, kAskButtonSize, {0.0f, 430.0f}, "WATCH AD",
                                layout::kAccent, layout::kWhite, false);
    Button* close = ui.MakeButton("btn_askClose", popup, {0.5f, 0.0f}, {300.0f, layout::kMinButton},
                                  {0.0f, 600.0f}, "CLOSE", layout::kBackground, layout::kWhite, false);
    ask->btn_coin = coin;
    ask->rt_btnCoin = coin->GetComponent<RectTransform>();
    ask->rt_btnAds = ads->GetComponent<RectTransform>();
    ask->rt_btnClose = close->GetComponent<RectTransform>();
    coin->onClick = [ask] { ask->GetBtnCoin(); };
    ads->onClick = [ask] { ask->GetBtnAds(); };
    close->onClick = [ask] { ask->CloseAnim(); };
    return ask;
}

} // namespace

void BuildRewardScreens(GameObject& canvas, BallSelectPopupManaber& popup) {
    UiFactory ui{canvas.engine()};
    GameObject* root = ui.Stretched("RewardUI", &canvas);

    popup.img_fade = Dimmer(ui, "img_fade_ballSelect", root);
    GameObject* card = ui.Element("rt_popupBallSelect", root, {0.5f, 0.5f}, kPopupSize, {}, false);
    ui.AddImage(card, layout::kPanel, 56.0f);
    popup.rt_popup = card->GetComponent<RectTransform>();
    GameObject* title =
        ui.Element("txt_ballSelectTitle", card, {0.5f, 0.0f}, {900.0f, 100.0f}, {0.0f, 90.0f});
    ui.AddLabel(title, "CHOOSE A REWARD", 64.0f, layout::kGold);

    // 280 + 30 = 310, so the cards are centred at -310, 0 and 310. Their outer edges at 450 stay
    // 30 inside the popup's half width of 480, so a wider card or gap needs a wider popup.
    const float step = kOfferSize.x + kOfferGap;
    popup.ballSelectButton0 = OfferCard(ui, "btn_ballSelect0", card, -step, false);
    popup.ballSelectButton1 = OfferCard(ui, "btn_ballSelect1", card, 0.0f, false);
    popup.ballSelectButton2Ad = OfferCard(ui, "btn_ballSelect2Ad", card, step, true);

    // The prompt comes after the selection so it draws over it.
    popup.popupAsk = BuildAsk(ui, root);
}

} // namespace bb
