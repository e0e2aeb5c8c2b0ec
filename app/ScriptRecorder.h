// Writes a game's inputs as an ordinary script while it plays: every input line in the frame it was
// given, the frames between as waits. Played back with the same seed and saved data, the script
// repeats the game frame for frame.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace bb {

class ScriptRecorder {
public:
    /// Opens the file and writes `header` as its first comment lines, checked on the disk at once:
    /// false with the reason when the file cannot be written (a missing or locked folder, a full
    /// disk), before anything is played.
    bool Open(const std::string& path, const std::vector<std::string>& header, std::string& why);
    bool isOpen() const { return out_.is_open(); }

    void Comment(const std::string& text);
    /// An input line that takes the next frame (click, press, drag, release).
    void Input(const std::string& line);
    /// A line that takes no frame (dump).
    void Instant(const std::string& line);
    /// Called after every frame: a frame no input took is written as part of a wait.
    void FrameDone();
    /// Writes the waits still pending and closes the file; false when a write failed.
    bool Close();

private:
    void FlushWait();

    std::ofstream out_;
    bool frameTaken_ = false;
    long long idleFrames_ = 0;
};

} // namespace bb
