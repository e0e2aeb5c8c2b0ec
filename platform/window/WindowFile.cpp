#include "platform/window/WindowFile.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "platform/FileIo.h"

namespace bb {

namespace {
// Larger than any screen; a bigger number is damage, not a window.
constexpr int kMaxSide = 16384;
} // namespace

WindowPlacement WindowFile::Read(const std::string& path, std::string& problem) {
    std::string text, why;
    const std::string fallback = "); the window opens at its first size";
    switch (FileIo::ReadAll(path, text, why)) {
    case FileIo::Read::Missing:
        return {};
    case FileIo::Read::Failed:
        problem = "The window file " + path + " cannot be read (" + why + fallback;
        return {};
    case FileIo::Read::Ok:
        break;
    }
    const std::string damaged = "The window file " + path + " is damaged (";
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = damaged + "not a JSON object" + fallback;
        return {};
    }
    auto side = [&](const char* key, int& out) {
        auto it = doc.find(key);
        if (it == doc.end() || !it->is_number_integer()) return false;
        long long v = it->get<long long>();
        if (v < 1 || v > kMaxSide) return false;
        out = static_cast<int>(v);
        return true;
    };
    WindowPlacement p;
    auto full = doc.find("fullscreen");
    if (!side("width", p.width) || !side("height", p.height) || full == doc.end() || !full->is_boolean()) {
        problem = damaged + "width and height must be whole numbers from 1 to " + std::to_string(kMaxSide) +
                  ", fullscreen true or false" + fallback;
        return {};
    }
    p.fullscreen = full->get<bool>();
    return p;
}

bool WindowFile::Write(const std::string& path, const WindowPlacement& placement, std::string& problem) {
    nlohmann::ordered_json doc = {
        {"width", placement.width}, {"height", placement.height}, {"fullscreen", placement.fullscreen}};
    // Through a fresh owner-only temporary file and a rename: a link planted under any name is
    // never followed, and a failed write leaves the old file.
    std::string why;
    // A name the game cannot read as its file (a named pipe, a link to a device, a huge file, no
    // permission) is someone else's: it is left as it is, and the reading has said so already.
    if (FileIo::Inspect(path, FileIo::kMaxDataFile, why) == FileIo::Read::Failed) return false;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if ((!folder.empty() && !FileIo::MakeFolders(folder, why)) ||
        !FileIo::Replace(path, doc.dump() + "\n", why)) {
        problem = "Cannot write the window file " + path + " (" + why + ")";
        return false;
    }
    return true;
}

} // namespace bb
