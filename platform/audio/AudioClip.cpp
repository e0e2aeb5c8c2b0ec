/*
 * Reads the WAV files of one folder into mono 16-bit clips. LoadAllClips lists and sorts the
 * files, reads each whole into memory and passes the bytes to ParseWav, which walks the chunks
 * until it has the sample data. A file that fails is logged and left out, and the rest still load.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/DebugLog.h"

namespace bb {

namespace {

uint32_t ReadU32(const unsigned char* p) {
    // Little-endian. Each byte is widened to unsigned first, as shifting a high byte by 24 in a
    // signed int would overflow.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

/// 16-bit PCM WAV, mono or stereo (mixed down). False on anything else.
bool ParseWav(const std::vector<unsigned char>& bytes, AudioClip& clip) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0;
    int bits = 0;
    size_t pos = 12;
    // Each chunk starts with a four-byte tag and a four-byte size; fewer than 8 bytes left ends
    // the walk.
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        uint32_t size = ReadU32(chunk + 4);
        size_t body = pos + 8;
        // A chunk claiming more bytes than the file holds fails the whole parse, so the reads
        // below stay inside the buffer.
        if (body + size > bytes.size()) return false;
        // The last field read sits at offset 22, which is bytes 14 and 15 of the body, hence at
        // least 16.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16) {
            if (ReadU16(chunk + 8) != 1) return false; // PCM only
            channels = ReadU16(chunk + 10);
            clip.sampleRate = static_cast<int>(ReadU32(chunk + 12));
            bits = ReadU16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format chunk must come before the data; otherwise bits is still 0 and the file
            // is refused.
            if (bits != 16 || channels < 1 || channels > 2 || clip.sampleRate <= 0) return false;
            // Rounds down, dropping an incomplete last frame: 10 bytes of stereo give 2 frames.
            size_t frames = size / (2u * static_cast<unsigned>(channels));
            clip.samples.resize(frames);
            for (size_t f = 0; f < frames; ++f) {
                int sum = 0;
                for (int c = 0; c < channels; ++c) {
                    size_t at = body + (f * static_cast<size_t>(channels) + static_cast<size_t>(c)) * 2;
                    // The cast restores the sign: 0xFFFF is -1, not 65535.
                    sum += static_cast<int16_t>(ReadU16(bytes.data() + at));
                }
                clip.samples[f] = static_cast<int16_t>(sum / channels);
            }
            clip.lengthSeconds = static_cast<float>(frames) / static_cast<float>(clip.sampleRate);
            return true;
        }
        // Chunks are padded to an even length, so a body of 5 bytes is followed by one byte to
        // skip.
        pos = body + size + (size & 1u);
    }
    return false;
}

} // namespace

std::vector<AudioClip> LoadAllClips(const std::string& resourceRoot, const std::string& folder,
                                    DebugLog& log) {
    namespace fs = std::filesystem;
    std::vector<AudioClip> clips;
    std::error_code ec;
    fs::path dir = fs::path(resourceRoot) / folder;
    if (!fs::is_directory(dir, ec)) return clips;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        // The match is case-sensitive, so a name ending in ".WAV" is passed over.
        if (entry.is_regular_file() && entry.path().extension() == ".wav") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting makes the clip order repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        AudioClip clip;
        clip.name = file.stem().string();
        // A file that failed to open has its fail bit set without end-of-file.
        if (!in.good() && !in.eof()) {
            log.Error("Sound clip cannot be read: " + file.string());
            continue;
        }
        if (!ParseWav(bytes, clip)) {
            log.Error("Sound clip is not 16-bit PCM WAV: " + file.string());
            continue;
        }
        clips.push_back(std::move(clip));
    }
    return clips;
}

} // namespace bb
