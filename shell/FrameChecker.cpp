#include "shell/FrameChecker.h"

#include <cmath>
#include <cstdio>

#include "platform/Engine.h"

namespace bb {

void FrameChecker::Start() {
    if (fFont_Size == 0) fFont_Size = 50;
    gameObject().DontDestroyOnLoad();
}

void FrameChecker::Update() {
    // Closes a tenth of the gap per frame, on real time so a paused game still reads true.
    deltaTime += (Time().unscaledDeltaTime - deltaTime) * 0.1f;
}

void FrameChecker::FormatLabel(float smoothedSeconds, std::string& out) {
    char buf[64];
    double ms = static_cast<double>(smoothedSeconds) * 1000.0;
    // "0." rounds half away from zero, which printf does not promise.
    double fps = smoothedSeconds > 0.0f ? std::round(1.0 / static_cast<double>(smoothedSeconds)) : INFINITY;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", ms, fps);
    out.assign(buf);
}

int FrameChecker::FontPixels(int screenHeight) const {
    int divisor = fFont_Size != 0 ? fFont_Size : 50;
    return (2 * screenHeight) / divisor;
}

void FrameChecker::OnGUI() {
    FrameDrawer* drawer = engine().drawer();
    if (!drawer || !isShown) return;
    Vec2 screen = drawer->ScreenSize();
    FormatLabel(deltaTime, label_);
    Rect box{0.0f, 0.0f, screen.x, screen.y * 0.02f};
    drawer->DrawOverlayLabel(box, label_, FontPixels(static_cast<int>(screen.y)),
                             Color{Red, Green, Blue, 1.0f});
}

} // namespace bb
