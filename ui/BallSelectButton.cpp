#include "ui/BallSelectButton.h"

#include "ads/AdsTotalManager.h"
#include "field/BoxSpawnManager.h"
#include "platform/Assert.h"
#include "platform/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/SoundManager.h"
#include "shooting/BallShootingManager.h"
#include "ui/BallSelectPopupManaber.h"
#include "ui/OfferTable.h"

namespace bb {

namespace {

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetSprite(Image* image, const Sprite* sprite) {
    if (image) image->sprite = sprite;
}

void SetLabel(Text* label, const char* text) {
    if (label) label->SetText(text);
}

/// The balls of an offer, in the table's order.
void AddBalls(const OfferTable::Offer& offer) {
    BallShootingManager* volley = BallShootingManager::Expected();
    if (!volley) return;
    for (const OfferTable::Balls& balls : offer.balls) {
        if (balls.count > 0) volley->BallAdd(balls.kind, balls.count);
    }
}

void RemoveLines() {
    if (BoxSpawnManager::Expected()) BoxSpawnManager::Instance->RemoveLines();
}

// Counts as the offer labels show them; literals, so drawing an offer builds no string.
const char* CountLabel(int32_t count) {
    switch (count) {
    case 1:
        return "x1";
    case 2:
        return "x2";
    case 3:
        return "x3";
    case 5:
        return "x5";
    default:
        BB_ASSERT(false, "an offer grants a count that has no label");
        return "";
    }
}

} // namespace

void BallSelectButton::ButtonSetting(int type, bool isAdBall) {
    i_type = type;
    isAdItem = isAdBall;
    ImageSetting();
}

const Sprite* BallSelectButton::KindSprite(const std::array<const Sprite*, kBallKindCount>& sprites,
                                           int32_t kind) const {
    return IsBallKind(kind) ? sprites[static_cast<size_t>(kind)] : nullptr;
}

void BallSelectButton::ImageSetting() {
    const OfferTable::Offer* offer = OfferTable::Find(i_type);
    if (!offer) return;
    const int grants = offer->BallGrants();
    const OfferTable::Balls& first = offer->balls[0];
    // The first kind and count of every offer, never those of an offer this button showed before:
    // what the button holds depends on the offer alone, as in a launch that never showed another.
    i_ballType = first.kind;
    i_count = first.count;
    SetShown(go_oneball, grants == 1);
    SetShown(go_twoballs, grants == 2);
    SetShown(go_adIcon, offer->premium);
    if (grants == 2) {
        BB_ASSERT(first.kind == kBallNormal && offer->balls[1].kind == kBallBomb,
                  "a two-kind offer other than normal and bomb balls, which its group's icons show");
        SetSprite(img_ballInfo, sp_normalBomb);
        SetLabel(tmp_ballCountTwo0, CountLabel(first.count));
        SetLabel(tmp_ballCountTwo1, CountLabel(offer->balls[1].count));
        return;
    }
    if (offer->removesLines) {
        SetSprite(img_ballInfo, grants == 1 ? sp_removeLineAndBall : sp_removeLine);
        if (grants == 0) return;
        SetSprite(img_ball, KindSprite(kindIcons, first.kind));
        SetLabel(tmp_ballCount, CountLabel(first.count));
        return;
    }
    SetSprite(img_ball, KindSprite(kindIcons, first.kind));
    SetSprite(img_ballInfo, KindSprite(kindPictures, first.kind));
    SetLabel(tmp_ballCount, CountLabel(first.count));
}

void BallSelectButton::GetBtnThis() {
    if (AdsTotalManager::PayoutPending()) return;
    if (SoundManager::Expected()) SoundManager::Instance->PlayEffect("btn");
    BallSelectPopupManaber* popup = BallSelectPopupManaber::Expected();
    if (isAdItem) {
        // The selection stays open under the prompt.
        if (popup) popup->GetBallPopupOpen();
        return;
    }
    if (const OfferTable::Offer* offer = OfferTable::Find(i_type)) {
        if (offer->removesLines) RemoveLines();
        AddBalls(*offer);
    }
    if (popup) popup->CloseAnim();
}

void BallSelectButton::AdSuccess() {
    const OfferTable::Offer* offer = OfferTable::Find(i_type);
    // Lines go before the popup closes: a removal that leaves a reward pending switches aiming off,
    // and the close must be what switches it back on.
    if (offer && offer->removesLines) RemoveLines();
    if (BallSelectPopupManaber::Expected()) BallSelectPopupManaber::Instance->CloseAnim();
    if (offer) AddBalls(*offer);
}

} // namespace bb
