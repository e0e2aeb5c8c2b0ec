// Whether a window manager answers the window's full-screen requests. On X11 without one (a bare
// X server, a kiosk, the test display) nobody acts on the request: SDL waits a tenth of a second for
// an answer that never comes, on every change, and the window stays as it was. There the window is
// made full screen by hand (no border, over the whole display), which takes a millisecond.
#pragma once

struct SDL_Window;

namespace bb {

/// True unless the window is on X11 and no window manager of the usual desktop kind (one that
/// announces itself on the root window) is running.
bool WindowManagerAnswersFullscreen(SDL_Window* window);

} // namespace bb
