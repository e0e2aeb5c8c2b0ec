#include "scene/AdsScene.h"

#include "ads/AdsTotalManager.h"
#include "ads/AnalyticsManager.h"
#include "ads/LocalAdView.h"
#include "ads/MaxAdManager.h"
#include "platform/Engine.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scene/SceneLayout.h"
#include "scene/UiFactory.h"

namespace bb {

namespace {

void BuildAdScreen(Engine& e, AdScreen& screen) {
    UiFactory ui{e};
    GameObject* canvas = e.CreateObject("AdCanvas", nullptr, false);
    canvas->AddComponent<Canvas>()->sortOrder = layout::kAdCanvasSortOrder;
    canvas->AddComponent<RectTransform>()->Stretch();

    // The banner: a white strip at the top centre in a banner's 6.4:1 shape, clear of the corners (the
    // settings gear). It takes no touches, so the game under it works.
    GameObject* banner = ui.Element("go_adBanner", canvas, {0.5f, 0.0f}, {720.0f, layout::kBannerHeight},
                                    {0.0f, layout::kBannerHeight / 2.0f}, false);
    ui.AddImage(banner, Color::White())->raycastTarget = false;
    GameObject* bannerText = ui.Element("tmp_adBanner", banner, {0.5f, 0.5f}, {680.0f, 100.0f});
    ui.AddLabel(bannerText, "AD", 48.0f, Color::Hex(0x8A8F98));

    // The full-screen ad: it catches every touch until it is closed.
    GameObject* overlay = ui.Stretched("go_adOverlay", canvas, false);
    ui.AddImage(overlay, Color::Hex(0x101420));
    GameObject* title = ui.Element("tmp_adTitle", overlay, {0.5f, 0.4f}, {900.0f, 160.0f});
    Text* titleText = ui.AddLabel(title, "AD", 110.0f, layout::kWhite);
    GameObject* countdown = ui.Element("tmp_adCountdown", overlay, {0.5f, 0.55f}, {400.0f, 200.0f});
    Text* countdownText = ui.AddLabel(countdown, "", 160.0f, layout::kWhite);
    Button* close = ui.MakeButton("btn_adClose", overlay, {1.0f, 0.0f}, {220.0f, layout::kMinButton},
                                  {-130.0f, 200.0f}, "CLOSE", layout::kPanel, layout::kWhite);
    close->interactable = false;
    // The view fades it while the countdown runs, so it does not look like it works before it does;
    // the button's own dimming would fade it twice.
    close->gameObject().AddComponent<CanvasGroup>();
    close->dimmedAlpha = 1.0f;

    auto* view = canvas->AddComponent<LocalAdView>();
    view->screen = &screen;
    view->go_adBanner = banner;
    view->go_adOverlay = overlay;
    view->tmp_adTitle = titleText;
    view->tmp_adCountdown = countdownText;
    view->btn_adClose = close;
    close->onClick = [view] { view->GetBtnAdClose(); };
    canvas->SetActive(true);
}

} // namespace

void BuildAds(Engine& e) {
    Services& services = e.services();
    if (AdScreen* screen = services.ads->screen()) BuildAdScreen(e, *screen);

    GameObject* analytics = e.CreateObject("AnalyticsManager");
    analytics->AddComponent<AnalyticsManager>();

    // The adapter first: it subscribes and starts its loads before anybody asks it for an ad.
    GameObject* adapterObject = e.CreateObject("MaxAdManager", nullptr, false);
    auto* adapter = adapterObject->AddComponent<MaxAdManager>();
    adapter->bannerAdUnitId = services.settings.bannerAdUnitId;
    adapter->adUnitIdInitial = services.settings.interstitialAdUnitId;
    adapter->adUnitId = services.settings.rewardedAdUnitId;
    adapterObject->SetActive(true);

    GameObject* totalObject = e.CreateObject("AdsTotalManager", nullptr, false);
    totalObject->AddComponent<AdsTotalManager>()->maxAdManager = adapter;
    totalObject->SetActive(true);
}

} // namespace bb
