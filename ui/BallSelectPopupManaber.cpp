#include "ui/BallSelectPopupManaber.h"

namespace bb {

void BallSelectPopupManaber::OpenPopup() {
    // The offers and the popup's looks come with the reward screens; the run already waits on it.
    isOpened = true;
}

} // namespace bb
