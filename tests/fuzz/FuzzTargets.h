// What each fuzz target feeds an input to, and what must hold afterwards. Shared by the libFuzzer
// executables (fuzz/, -DBOXBURST_FUZZ=ON) and the bounded seeded fuzz test of the normal suite.
//
// A target returns an empty text when every property held, else what broke; crashes, hangs and
// undefined behaviour are caught by the run itself (the sanitizers, libFuzzer).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bb::test {

class FuzzTargets {
public:
    /// The script parser: a rejected script names its line and keeps no action; an accepted one holds
    /// only actions that the runner can carry out without wrapping or running away.
    static std::string Script(const uint8_t* data, size_t size);
    /// The settings file reader: every value is its default or of the form the key asks for, and no
    /// log line holds the ad service key.
    static std::string Settings(const uint8_t* data, size_t size);
    /// The preference store opened on the input as its file: it opens (or sets the file aside, bytes
    /// unchanged), answers every key, and keeps a value written after the open.
    static std::string PrefsStore(const uint8_t* data, size_t size);
};

} // namespace bb::test
