/*
 * Synthesizes the game's sound effects in code, from layered tones and noise, without any recorded
 * sound. Each maker sizes a Buffer by its duration and adds its layers to it; two of them share
 * one three-note chime. A table ties each effect's name to its maker and its length in samples, so
 * the length is known without making the sound. Make runs one maker and then the finishing step,
 * and MakeEffects does so for the whole table in order.
 */
#include "Effects.h"

namespace sfx {

namespace {

// Sizes both the buffer and the table's sample count, which keeps the two equal. The layers have
// lengths of their own, so they need changing along with it.
constexpr float kBtn = 0.08f;
Buffer Btn() { // a soft click
    Buffer b(kBtn);
    Tone(b, 0.0f, 0.08f, 1400.0f, 900.0f, 0.8f, 0.001f, 0.012f);
    Noise(b, 0.0f, 0.02f, 6000.0f, 3000.0f, 0.3f, 0.0005f, 0.004f, 1);
    return b;
}

constexpr float kHit = 0.05f;
Buffer Hit() { // a short tick
    Buffer b(kHit);
    Tone(b, 0.0f, 0.05f, 2200.0f, 1800.0f, 0.7f, 0.0005f, 0.008f, 1);
    return b;
}

constexpr float kBlockExplosion = 0.35f;
Buffer BlockExplosion() { // a bright burst
    Buffer b(kBlockExplosion);
    Noise(b, 0.0f, 0.35f, 9000.0f, 600.0f, 1.0f, 0.001f, 0.08f, 2);
    Tone(b, 0.0f, 0.2f, 520.0f, 180.0f, 0.5f, 0.001f, 0.05f);
    return b;
}

constexpr float kBomb = 0.7f;
Buffer Bomb() { // a low boom
    Buffer b(kBomb);
    Tone(b, 0.0f, 0.7f, 120.0f, 38.0f, 1.0f, 0.002f, 0.22f);
    Noise(b, 0.0f, 0.6f, 1800.0f, 120.0f, 0.8f, 0.001f, 0.15f, 3);
    return b;
}

constexpr float kLazer = 0.3f;
Buffer Lazer() { // a zap
    Buffer b(kLazer);
    Tone(b, 0.0f, 0.3f, 1800.0f, 220.0f, 0.8f, 0.002f, 0.12f, 2);
    // Lies slightly above the first tone, by 10 at the start and 5 at the end, so the pair beats
    // against each other.
    Tone(b, 0.0f, 0.3f, 1810.0f, 225.0f, 0.3f, 0.002f, 0.12f, 0);
    return b;
}

// The third note starts after two steps and lasts 0.45 seconds: a step of 0.07 gives 0.59 seconds,
// 0.05 gives 0.55.
float ChimeSeconds(float step) {
    return step * 2.0f + 0.45f;
}

Buffer Chime(float root, float third, float fifth, float step) {
    Buffer b(ChimeSeconds(step));
    const float notes[3] = {root, third, fifth};
    for (int i = 0; i < 3; ++i) {
        float at = step * static_cast<float>(i);
        Tone(b, at, 0.45f, notes[i], notes[i], 0.6f, 0.002f, 0.12f);
        // The octave above, at a quarter of the note's level.
        Tone(b, at, 0.45f, notes[i] * 2.0f, notes[i] * 2.0f, 0.15f, 0.002f, 0.06f);
    }
    return b;
}

constexpr float kLoadOpen = 0.45f;
Buffer LoadOpen() { // a whoosh
    Buffer b(kLoadOpen);
    Noise(b, 0.0f, 0.45f, 400.0f, 5000.0f, 1.0f, 0.2f, 0.12f, 4);
    return b;
}

constexpr float kDead = 0.9f;
Buffer Dead() { // a falling tone
    Buffer b(kDead);
    Tone(b, 0.0f, 0.9f, 660.0f, 110.0f, 0.8f, 0.005f, 0.45f, 1);
    return b;
}

constexpr float kEnding = 1.0f;
Buffer Ending() { // a short jingle
    Buffer b(kEnding);
    const float notes[5] = {523.25f, 659.25f, 783.99f, 659.25f, 1046.5f};
    for (int i = 0; i < 5; ++i) {
        // The last note starts at 4 * 0.11 = 0.44 and runs 0.55 seconds, ending at 0.99, just
        // inside the buffer.
        float at = 0.11f * static_cast<float>(i);
        float len = i == 4 ? 0.55f : 0.2f;
        Tone(b, at, len, notes[i], notes[i], 0.6f, 0.003f, i == 4 ? 0.2f : 0.07f, 1);
    }
    return b;
}

constexpr float kGettBallStep = 0.07f, kCoinCollectStep = 0.05f;
Buffer GettBall() {
    return Chime(659.25f, 830.61f, 987.77f, kGettBallStep);
}

Buffer CoinCollect() {
    return Chime(987.77f, 1318.5f, 1567.98f, kCoinCollectStep);
}

// As Buffer counts its samples.
size_t Samples(float seconds) {
    // The cast drops any fraction of a sample. Rounding here while Buffer truncates would make the
    // table disagree with the sound.
    return static_cast<size_t>(seconds * kRate);
}

} // namespace

const std::vector<Recipe>& Recipes() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<Recipe> recipes = {
        {"btn", Samples(kBtn), Btn},
        {"hit", Samples(kHit), Hit},
        {"blockexplosion", Samples(kBlockExplosion), BlockExplosion},
        {"bomb", Samples(kBomb), Bomb},
        {"lazer", Samples(kLazer), Lazer},
        {"gettBall", Samples(ChimeSeconds(kGettBallStep)), GettBall},
        {"coincollect", Samples(ChimeSeconds(kCoinCollectStep)), CoinCollect},
        {"loadopen", Samples(kLoadOpen), LoadOpen},
        {"Dead", Samples(kDead), Dead},
        {"Ending", Samples(kEnding), Ending},
    };
    return recipes;
}

Buffer Make(const Recipe& recipe) {
    Buffer b = recipe.make();
    // Runs once over the summed layers, with the same 0.7 for each effect.
    Finish(b, 0.7f);
    return b;
}

std::vector<Effect> MakeEffects() {
    std::vector<Effect> effects;
    effects.reserve(Recipes().size());
    for (const Recipe& r : Recipes())
        effects.push_back({r.name, Make(r)});
    return effects;
}

} // namespace sfx
