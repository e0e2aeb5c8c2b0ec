// A burst of particles on an object. Play() starts it; it stops by itself after `duration` seconds of
// game time unless it loops. The drawing backend draws the particles; the game only asks whether the
// system has stopped (pooled effects switch themselves off then).
#pragma once

#include "platform/Behaviour.h"
#include "platform/Color.h"

namespace bb {

class ParticleSystem : public Behaviour {
public:
    explicit ParticleSystem(GameObject& owner) : Behaviour(owner) {}

    float duration = 0.5f;
    bool loop = false;
    /// Starts again every time the object is activated.
    bool playOnAwake = true;
    Color color = Color::White();
    int count = 16;
    float speed = 2.0f;
    float size = 0.08f;
    /// Drawn with the world's sprites by this order (higher on top).
    int sortingOrder = 20;

    void Play();
    void Stop();
    bool isStopped() const { return !playing_; }
    /// Seconds since Play().
    float elapsed() const { return elapsed_; }

    void OnEnable() override;
    void Update() override;

private:
    bool playing_ = false;
    float elapsed_ = 0.0f;
};

} // namespace bb
