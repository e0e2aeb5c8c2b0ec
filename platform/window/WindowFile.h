// The player's last window, kept in the data folder (window.json) between launches:
//
//   { "width": 405, "height": 720, "fullscreen": false }
//
// A missing file means no window kept yet. A damaged one, or a value of the wrong form, gives one
// line for the log and no window kept (the first-window size), never a crash; so does a file that
// cannot be read (a folder, a named pipe, a device, more than a megabyte), which is left as it is
// and never written over. Written whole to a fresh owner-only temporary file and renamed,
// so a failed write leaves the old file and no link is followed.
#pragma once

#include <string>

#include "platform/window/WindowPlacement.h"

namespace bb {

class WindowFile {
public:
    static constexpr const char* kFileName = "window.json";

    /// The kept window, or 0 x 0 when there is none; `problem` gets one line when the file is damaged.
    static WindowPlacement Read(const std::string& path, std::string& problem);
    /// False, with `problem` set, when it cannot be written; false with `problem` empty when the
    /// name is not a file Read can read, which is left as it is.
    static bool Write(const std::string& path, const WindowPlacement& placement, std::string& problem);
};

} // namespace bb
