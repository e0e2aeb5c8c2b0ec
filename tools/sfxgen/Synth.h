// Small synthesis kit for the game's sound effects: oscillators, noise, envelopes, mixed into a
// mono float buffer and written as 16-bit PCM WAV. Everything is seeded, so the build makes the
// same files every time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfx {

constexpr int kRate = 44100;

struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}
};

/// Tone from f0 to f1 Hz (exponential glide), starting at `at` seconds, for `len` seconds, with an
/// attack then exponential decay. `shape`: 0 sine, 1 triangle, 2 square (soft).
void Tone(Buffer& b, float at, float len, float f0, float f1, float gain, float attack, float decay,
          int shape = 0);
/// White noise through a one-pole low-pass whose cutoff glides from c0 to c1 Hz.
void Noise(Buffer& b, float at, float len, float c0, float c1, float gain, float attack, float decay,
           uint32_t seed);
/// Scales to `peak`, with short fades at both ends so no clip starts or ends with a click.
void Finish(Buffer& b, float peak);
bool WriteWav(const std::string& path, const Buffer& b);
/// One sample as 16-bit PCM, as the WAV file holds it.
int16_t Sample(float v);

} // namespace sfx
