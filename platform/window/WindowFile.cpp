/*
 * Loads and saves the window's size and full-screen flag as one small JSON object. Reading accepts
 * the object only as a whole: one bad field discards the others too. Both directions put the
 * reason for a failure in `problem` and leave it untouched otherwise, so a caller can tell a
 * missing file from a damaged one by that text alone.
 */
#include "platform/window/WindowFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

namespace bb {

namespace {
// Larger than any screen; a bigger number is damage, not a window.
constexpr int kMaxSide = 16384;
} // namespace

WindowPlacement WindowFile::Read(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string damaged = "The window file " + path + " is damaged (";
    const std::string fallback = "); the window opens at its first size";
    // With exceptions turned off by the last argument, bad text, an empty file included, comes
    // back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = damaged + "not a JSON object" + fallback;
        return {};
    }
    // Changes `out` only on success. The number is range-checked as a long long before it is
    // narrowed to int; 405.0 is refused, since JSON holds it as a floating-point number.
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
    // The order matters: `full` is compared with end() before it is dereferenced.
    if (!side("width", p.width) || !side("height", p.height) || full == doc.end() || !full->is_boolean()) {
        problem = damaged + "width and height must be whole numbers from 1 to " + std::to_string(kMaxSide) +
                  ", fullscreen true or false" + fallback;
        return {};
    }
    p.fullscreen = full->get<bool>();
    return p;
}

bool WindowFile::Write(const std::string& path, const WindowPlacement& placement, std::string& problem) {
    namespace fs = std::filesystem;
    nlohmann::ordered_json doc = {
        {"width", placement.width}, {"height", placement.height}, {"fullscreen", placement.fullscreen}};
    const fs::path target(path);
    std::error_code ec;
    // An error here is not tested, because opening the temporary file then fails and is reported
    // below.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const fs::path temp = target.string() + ".tmp";
    {
        // The inner block closes the stream before the rename; some systems refuse to rename an
        // open file.
        std::ofstream out(temp, std::ios::trunc);
        out << doc.dump() << "\n";
        // A failed open or an earlier failed write also leaves the stream in error, so this one
        // test covers all three.
        if (!out.flush()) {
            problem = "Cannot write the window file " + path;
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        problem = "Cannot write the window file " + path;
        return false;
    }
    return true;
}

} // namespace bb
