/*
 * Synthesises mono sound in float buffers and writes it as 16-bit WAV. Tone and Noise add to what
 * a buffer already holds, so layers can be mixed in any order. Finish has to come after them,
 * because it measures the whole mix before scaling and fading it. WriteWav converts each value
 * through Sample.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sfx {

namespace {
constexpr float kTwoPi = 6.28318530718f;

// The decay runs from time zero, not from the end of the attack, and the two are multiplied; an
// attack longer than the decay therefore never reaches full level. The lower limit on decay
// prevents a division by zero.
float Envelope(float t, float attack, float decay) {
    float a = attack > 0.0f ? std::min(t / attack, 1.0f) : 1.0f;
    return a * std::exp(-t / std::max(decay, 1e-4f));
}

// The phase counts cycles, not radians. Shape 1 is a triangle that starts at its top: phase 0
// gives 1, 0.25 gives 0 and 0.5 gives -1. Shape 2 is a sine flattened by tanh, close to a square.
float Wave(float phase, int shape) {
    switch (shape) {
    case 1:
        return 1.0f - 4.0f * std::fabs(phase - std::floor(phase + 0.5f));
    case 2:
        return std::tanh(4.0f * std::sin(kTwoPi * phase));
    default:
        return std::sin(kTwoPi * phase);
    }
}
} // namespace

// The pitch glides by equal ratios, so 1400 to 900 passes about 1122 halfway. Both frequencies
// must be above zero. Samples past the end of the buffer are dropped.
void Tone(Buffer& b, float at, float len, float f0, float f1, float gain, float attack, float decay,
          int shape) {
    size_t start = static_cast<size_t>(at * kRate);
    size_t n = static_cast<size_t>(len * kRate);
    double phase = 0.0;
    for (size_t i = 0; i < n && start + i < b.s.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = f0 * std::pow(f1 / f0, t / len);
        // Summing the phase step by step keeps the wave continuous while the frequency changes;
        // multiplying the current frequency by the time would bend the pitch.
        phase += static_cast<double>(f) / kRate;
        float p = static_cast<float>(phase - std::floor(phase));
        b.s[start + i] += gain * Envelope(t, attack, decay) * Wave(p, shape);
    }
}

void Noise(Buffer& b, float at, float len, float c0, float c1, float gain, float attack, float decay,
           uint32_t seed) {
    size_t start = static_cast<size_t>(at * kRate);
    size_t n = static_cast<size_t>(len * kRate);
    // The generator below stays at zero once it is there, so the added 1 keeps seed 0 usable.
    // Equal seeds give equal noise.
    uint32_t x = seed * 2654435761u + 1u;
    float y = 0.0f;
    for (size_t i = 0; i < n && start + i < b.s.size(); ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // The low 24 bits are mapped to the range from -1 up to, but not including, 1.
        float white = static_cast<float>(x & 0xFFFFFFu) / 8388608.0f - 1.0f;
        float t = static_cast<float>(i) / kRate;
        float cutoff = c0 * std::pow(c1 / c0, t / len);
        // The smoothing factor of a one-pole low-pass, recomputed for each sample because the
        // cutoff glides. A higher cutoff brings k nearer 1 and lets y follow the noise more
        // closely.
        float k = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
        y += k * (white - y);
        b.s[start + i] += gain * Envelope(t, attack, decay) * y;
    }
}

void Finish(Buffer& b, float peak) {
    float m = 0.0f;
    for (float v : b.s)
        m = std::max(m, std::fabs(v));
    // A silent buffer has no peak to divide by and stays silent.
    float scale = m > 0.0f ? peak / m : 0.0f;
    // Limited to half the buffer so that the two fades cannot overlap. They bring the first and
    // last samples to zero, which avoids clicks.
    size_t fade = std::min<size_t>(b.s.size() / 2, kRate / 500); // 2 ms
    for (size_t i = 0; i < b.s.size(); ++i) {
        float g = scale;
        if (i < fade) g *= static_cast<float>(i) / static_cast<float>(fade);
        if (b.s.size() - 1 - i < fade) g *= static_cast<float>(b.s.size() - 1 - i) / static_cast<float>(fade);
        b.s[i] *= g;
    }
}

bool WriteWav(const std::string& path, const Buffer& b) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Bytes are split off by shifting, so the file is little-endian, as WAV requires, whatever the
    // host's byte order.
    auto u32 = [f](uint32_t v) {
        unsigned char c[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(c, 1, 4, f);
    };
    auto u16 = [f](uint16_t v) {
        unsigned char c[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(c, 1, 2, f);
    };
    uint32_t dataBytes = static_cast<uint32_t>(b.s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // This size leaves out the first 8 bytes of the file: 100 samples make 200 data bytes, a value
    // of 236 here and a file of 244 bytes.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (float v : b.s)
        u16(static_cast<uint16_t>(Sample(v)));
    return std::fclose(f) == 0;
}

// Values beyond full scale are clamped instead of wrapping round. The scale is symmetric: 1
// becomes 32767, -1 becomes -32767 and 0.7 becomes 22937.
int16_t Sample(float v) {
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace sfx
