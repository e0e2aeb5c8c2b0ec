// Draws the local ad service: advances its clock once per frame (so its events come on the main
// thread, in the update phase) and shows what it shows: the banner strip, and the full-screen ad
// with its countdown and a close button that works once the countdown has run out.
#pragma once

#include "platform/Behaviour.h"

namespace bb {

class AdScreen;
class Button;
class Text;

class LocalAdView : public Behaviour {
public:
    explicit LocalAdView(GameObject& owner) : Behaviour(owner) {}

    AdScreen* screen = nullptr;
    GameObject* go_adBanner = nullptr;
    GameObject* go_adOverlay = nullptr;
    Text* tmp_adTitle = nullptr;
    Text* tmp_adCountdown = nullptr;
    Button* btn_adClose = nullptr;

    void Update() override;
    void GetBtnAdClose();

private:
    void Sync();

    int shownSeconds_ = -1;
    int shownFormat_ = -1;
};

} // namespace bb
