/*
 * Builds the game's sounds by layering tones and noise into buffers. A recipe sizes its buffer in
 * seconds and adds layers to it, and MakeEffects then passes each result through Finish. Since
 * Finish scales the loudest sample to a common peak, the gains in a recipe set the balance between
 * its layers, not the final loudness.
 */
#include "Effects.h"

namespace sfx {

namespace {

Buffer Btn() { // a soft click
    Buffer b(0.08f);
    Tone(b, 0.0f, 0.08f, 1400.0f, 900.0f, 0.8f, 0.001f, 0.012f);
    // The last argument is the noise seed. Each noise layer here has its own, so no two share the
    // same random sequence.
    Noise(b, 0.0f, 0.02f, 6000.0f, 3000.0f, 0.3f, 0.0005f, 0.004f, 1);
    return b;
}

Buffer Hit() { // a short tick
    Buffer b(0.05f);
    Tone(b, 0.0f, 0.05f, 2200.0f, 1800.0f, 0.7f, 0.0005f, 0.008f, 1);
    return b;
}

Buffer BlockExplosion() { // a bright burst
    Buffer b(0.35f);
    Noise(b, 0.0f, 0.35f, 9000.0f, 600.0f, 1.0f, 0.001f, 0.08f, 2);
    Tone(b, 0.0f, 0.2f, 520.0f, 180.0f, 0.5f, 0.001f, 0.05f);
    return b;
}

Buffer Bomb() { // a low boom
    Buffer b(0.7f);
    Tone(b, 0.0f, 0.7f, 120.0f, 38.0f, 1.0f, 0.002f, 0.22f);
    Noise(b, 0.0f, 0.6f, 1800.0f, 120.0f, 0.8f, 0.001f, 0.15f, 3);
    return b;
}

Buffer Lazer() { // a zap
    Buffer b(0.3f);
    Tone(b, 0.0f, 0.3f, 1800.0f, 220.0f, 0.8f, 0.002f, 0.12f, 2);
    // A quieter sine starts 10 Hz above the first tone and ends 5 Hz above it, so the pair beats,
    // more slowly towards the end.
    Tone(b, 0.0f, 0.3f, 1810.0f, 225.0f, 0.3f, 0.002f, 0.12f, 0);
    return b;
}

Buffer Chime(float root, float third, float fifth, float step) {
    Buffer b(step * 2.0f + 0.45f);
    const float notes[3] = {root, third, fifth};
    for (int i = 0; i < 3; ++i) {
        float at = step * static_cast<float>(i);
        Tone(b, at, 0.45f, notes[i], notes[i], 0.6f, 0.002f, 0.12f);
        Tone(b, at, 0.45f, notes[i] * 2.0f, notes[i] * 2.0f, 0.15f, 0.002f, 0.06f);
    }
    return b;
}

Buffer LoadOpen() { // a whoosh
    Buffer b(0.45f);
    // The attack is longer than the decay, so the level peaks at 0.12 s, before the 0.2 s attack
    // is over, while the cutoff keeps rising.
    Noise(b, 0.0f, 0.45f, 400.0f, 5000.0f, 1.0f, 0.2f, 0.12f, 4);
    return b;
}

Buffer Dead() { // a falling tone
    Buffer b(0.9f);
    Tone(b, 0.0f, 0.9f, 660.0f, 110.0f, 0.8f, 0.005f, 0.45f, 1);
    return b;
}

Buffer Ending() { // a short jingle
    Buffer b(1.0f);
    const float notes[5] = {523.25f, 659.25f, 783.99f, 659.25f, 1046.5f};
    for (int i = 0; i < 5; ++i) {
        float at = 0.11f * static_cast<float>(i);
        // The last note starts at 0.44 and ends at 0.99, just inside the one-second buffer.
        // Earlier notes last longer than the 0.11 step and overlap.
        float len = i == 4 ? 0.55f : 0.2f;
        Tone(b, at, len, notes[i], notes[i], 0.6f, 0.003f, i == 4 ? 0.2f : 0.07f, 1);
    }
    return b;
}

} // namespace

// The names are keys, odd spelling and case included: the upgrade test counts plays of "gettBall".
std::vector<Effect> MakeEffects() {
    std::vector<Effect> effects;
    effects.reserve(10);
    effects.push_back({"btn", Btn()});
    effects.push_back({"hit", Hit()});
    effects.push_back({"blockexplosion", BlockExplosion()});
    effects.push_back({"bomb", Bomb()});
    effects.push_back({"lazer", Lazer()});
    effects.push_back({"gettBall", Chime(659.25f, 830.61f, 987.77f, 0.07f)});
    effects.push_back({"coincollect", Chime(987.77f, 1318.5f, 1567.98f, 0.05f)});
    effects.push_back({"loadopen", LoadOpen()});
    effects.push_back({"Dead", Dead()});
    effects.push_back({"Ending", Ending()});
    for (Effect& e : effects)
        Finish(e.sound, 0.7f);
    return effects;
}

} // namespace sfx
