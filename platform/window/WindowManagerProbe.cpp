#include "platform/window/WindowManagerProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace bb {

bool WindowManagerAnswersFullscreen(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    // SDL has loaded the X library already; the game takes its two functions from there rather
    // than linking to it, so a build without X11 still runs.
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return true;
    auto internAtom = reinterpret_cast<decltype(&XInternAtom)>(SDL_LoadFunction(x11, "XInternAtom"));
    auto getProperty =
        reinterpret_cast<decltype(&XGetWindowProperty)>(SDL_LoadFunction(x11, "XGetWindowProperty"));
    auto xfree = reinterpret_cast<decltype(&XFree)>(SDL_LoadFunction(x11, "XFree"));
    bool answers = true;
    if (internAtom && getProperty && xfree) {
        Display* display = info.info.x11.display;
        // A desktop window manager puts the id of a window of its own on the root window.
        Atom check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        answers = check != None &&
                  getProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                              &format, &items, &after, &data) == Success &&
                  items == 1;
        if (data) xfree(data);
    }
    SDL_UnloadObject(x11);
    return answers;
#else
    (void)window;
    return true;
#endif
}

} // namespace bb
