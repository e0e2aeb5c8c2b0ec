#include "shell/Loader.h"

#include "platform/GameObject.h"

namespace bb {

void Loader::OnEnable() {
    StartCoroutine(LoadingON());
}

Routine Loader::LoadingON() {
    // Counted anew at every step: children added meanwhile are started too.
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        gameObject().GetChild(i)->SetActive(true);
        if (i + 1 == gameObject().childCount() && onLoaded) onLoaded();
        co_await WaitForEndOfFrame();
    }
}

} // namespace bb
